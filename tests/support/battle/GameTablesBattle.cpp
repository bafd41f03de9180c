/*
 * Loads the content's tables into the fixture's own content and offers the steps from which a test
 * composes a battle. Row looks up definitions by name in those tables, and the helpers for stage,
 * hero, minion and spawn are built on it, so a name that is missing ends in KeyNotFoundException.
 * The two openers lay the ground before they call CreateSession, and Abandon takes the battle down
 * again before the fixture itself ends.
 */
#include "support/battle/GameTablesBattle.h"

#include "battle/factories/GamePoolManager.h"
#include "battle/hud/Module.h"
#include "battle/visuals/Module.h"
#include "battle/world/NavMeshHelper.h"
#include "data/version_contents/DefinitionTypes.h"
#include "ecs/IConfigurator.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "platform/animation/Module.h"
#include "platform/assets/Tables.h"
#include "platform/audio/Module.h"
#include "platform/navigation/Module.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/particles/Module.h"
#include "platform/physics/Module.h"
#include "platform/render/Module.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Module.h"

namespace Tarnwick {

GameTablesBattle::GameTablesBattle() {
    // The kinds of row are declared once in a process, as the game does at its start.
    static const bool declared = [] {
        // The static initialiser runs for the first fixture only; later ones in the same process
        // skip both the registration and the declarations.
        RegisterGameDefinitions();
        for (const DefinitionType& type : AllowedDefinitionTypes()) Tables::Declare(*type.Row);
        return true;
    }();
    (void)declared;
    for (const auto registerModule :
         {RegisterRender, RegisterToolkit, RegisterAnimation, RegisterParticles, RegisterNavigation, RegisterPhysics,
          RegisterAudio, RegisterBattleVisuals, RegisterBattleHud}) {
        registerModule();
    }
    for (const DefinitionType& type : AllowedDefinitionTypes()) {
        const std::string name = type.TableName();
        try {
            // Each table goes through JSON and is parsed anew, so the rows that a test changes
            // belong to this fixture's content.
            tables.Content->Definitions[name] =
                ISerializableDataTable::FromJsonText(Tables::ToJson(name, Tables::ReadRows(name)), *type.Table);
        } catch (const ContentException&) {
            // The meta game's kinds are not registered here, and a battle reads none of their tables.
        }
    }
}

// The parts are linked by id: the stage holds the id of the waves and of the MainRoad row, not the
// rows themselves. With id 5 and the name Ash, AshWaves, AshStage and AshChapter each have id 5 in
// their own table. The waves stay reachable through Enemies, so a test can fill them before it
// opens the stage.
GameTablesBattle::RoadStage GameTablesBattle::AddRoadStage(int64_t id, std::string_view name) {
    const std::string prefix(name);
    RoadStage road;
    road.Enemies = tables.Add<StageEnemiesDefinition>(id, prefix + "Waves");
    const auto stage = tables.Add<StageDefinition>(id, prefix + "Stage");
    stage->EnemySetup = road.Enemies->Id;
    stage->Configuration = Row<GlobalBattleDefinition>("MainRoad")->Id;
    road.Setup.Stage = stage;
    road.Setup.Chapter = tables.Add<ChapterDefinition>(id, prefix + "Chapter");
    ArmHero(road.Setup.Loadout, "Scythe");
    return road;
}

void GameTablesBattle::ArmHero(BattleLoadout& loadout, std::string_view weapon) const {
    loadout.PlayerDefinition = Row<PlayerDefinition>("Necromancer");
    loadout.PlayerWeaponDefinition = Row<PlayerWeaponDefinition>(weapon);
    loadout.SkinDefinition = Row<SkinDefinition>("Necromancer");
}

Ref<MinionDefinition> GameTablesBattle::Enlist(BattleLoadout& loadout, std::string_view minion) const {
    const auto definition = Row<MinionDefinition>(minion);
    // The family's id is the key, so enlisting a second minion of one family replaces the first.
    loadout.MinionFamilySelections[definition->Family.DefinitionId] = definition;
    return definition;
}

void GameTablesBattle::LayGround(float side) {
    NewComponent<NavigationSurface>()->Size = {side, side};
    Step(2);
}

// The configuration is replaced by a new one made from the setup, so anything a test set on the
// old one beforehand is lost. Changes have to go into the setup instead.
void GameTablesBattle::OpenRoadStage(const BattleSetup& setup) {
    LayGround(40);
    configuration = BattleConfiguration::CreateInstance(setup);
    configuration->SkipPlayerCreation = false;
    CreateSession();
}

size_t GameTablesBattle::SceneObjects() {
    return SceneObject::FindAllAnywhere<Transform>(Inactive::Include).size();
}

void GameTablesBattle::StartOnEmptyGround(std::string_view weapon) {
    configuration->SkipPlayerCreation = false;
    ArmHero(*configuration, weapon);
    // ArmHero has to come first, as it decides which definition gets the health. The row is shared
    // with the fixture's tables, so later lookups of it see 1e6 too.
    configuration->PlayerDefinition->Health = 1e6f;
    LayGround(30);
    configuration->Enemies = Make<StageEnemiesDefinition>();
    // A multiplier of 0 makes the spawns empty, and a duration of 1e6 keeps this wave running far
    // beyond any ordinary test.
    configuration->Enemies->StageWaves = {Wave(1e6f, 1e6f, Spawn("Imp", 0))};
    configuration->MaxEnemyDistance = 30;
    CreateSession();
    session->Start();
    RunFrames(10);
}

EnemyWaveSpawn GameTablesBattle::Spawn(std::string_view enemy, int32_t multiplier) const {
    EnemyWaveSpawn spawn;
    // The spawn keeps the enemy's id, so the enemy must be a row of the tables.
    spawn.Enemy = Row<EnemyDefinition>(enemy)->Id;
    spawn.SpawnMultiplier = multiplier;
    return spawn;
}

Ref<RegularWaveDefinition> GameTablesBattle::Wave(float duration, float spawnSpeed, EnemyWaveSpawn spawn) {
    const auto wave = Make<RegularWaveDefinition>();
    wave->Duration = duration;
    wave->SpawnSpeed = spawnSpeed;
    wave->Enemies = {spawn};
    return wave;
}

void GameTablesBattle::Abandon() {
    Destroy(sfxManager);
    Await(session->Shutdown());
    // The member is null before Dispose runs, so the fixture's destructor does not dispose of the
    // registry a second time. The session pointer is cleared next, and RunFrames cannot be used
    // until CreateSession has made another.
    std::exchange(registry, nullptr)->Dispose();
    session = nullptr;
    // The pool is emptied while its component still exists; its scene object goes after that.
    Await(pools->Clear());
    Destroy(pools->GetSceneObject());
    Destroy(navMesh->GetSceneObject());
    Step(3);
}

}  // namespace Tarnwick
