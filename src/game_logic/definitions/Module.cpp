/*
 * Gathers the registration of all the battle and stage definitions behind one call, so that a
 * caller needs only this module's header. Each included header supplies one register function, and
 * RegisterGameDefinitions calls them one after another. It returns nothing and keeps no state of
 * its own.
 */
#include "game_logic/definitions/Module.h"

#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/definitions/shared/DefinitionChecks.h"
#include "game_logic/definitions/shared/DinoBonuses.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/LichLordBonuses.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/ShadowBonuses.h"
#include "game_logic/definitions/shared/ShamanBonuses.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/definitions/shared/VampireBonuses.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/definitions/shared/WinterBonuses.h"

namespace Tarnwick {

// Including a header does not run its register function, so a new group of definitions needs both
// its include above and its call here. The calls follow the alphabet, as the includes do, which
// makes a forgotten one easy to spot by comparing the two lists.
void RegisterGameDefinitions() {
    RegisterAbilityDefinitions();
    RegisterAbilityOperations();
    RegisterAreaDefinitions();
    RegisterBuildingDefinitions();
    RegisterDinoBonuses();
    RegisterDropDefinitions();
    RegisterEnemyDefinitions();
    RegisterGearBonus();
    RegisterGlobalBattleDefinition();
    RegisterLichLordBonuses();
    RegisterMinigameSettings();
    RegisterMinionDefinitions();
    RegisterObjectiveDefinitions();
    RegisterPlayerDefinitions();
    RegisterProjectileDefinitions();
    RegisterReactionDefinitions();
    RegisterShadowBonuses();
    RegisterShamanBonuses();
    RegisterSpawnDefinitions();
    RegisterSpecialActionDefinitions();
    RegisterStageDefinitions();
    RegisterStatusDefinitions();
    RegisterUnlockables();
    RegisterVampireBonuses();
    RegisterWaveDefinitions();
    RegisterWinterBonuses();
    // The one call outside the alphabetical order: it comes after all the registrations of
    // definitions, bonuses and settings above, so by then every one of them has run.
    RegisterDefinitionChecks();
}

}  // namespace Tarnwick
