// The server's tables of the stage feature: each player's runs and results, and the definitions of the battle, which
// the server holds as the client does.
#pragma once

#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/stage/shared/StageMessages.h"

namespace Tarnwick {

/// The player's best result on each stage played.
class StageDataRepository final : public PlayerTable<Stage> {
public:
    StageDataRepository() : PlayerTable("StageTable") {}

    // A stage that the player has never finished has no record here, since FinishStage adds one at
    // the first finish, won or lost. LoadStages hands the whole list to the client.
    Records GetAllStages(int64_t userId) const { return AllOfUser(userId); }
    // The reference is empty when the player has no record of the stage, and FinishStage reads
    // that as a first finish and adds one. That lookup before the add is what keeps one record for
    // each player and stage: code that adds a Stage without it could leave two, of which only the
    // first found would be updated.
    Ref<Stage> GetStageByDefinitionId(int64_t userId, int64_t definitionId) const {
        return FirstOfUser(userId, &Stage::Definition, definitionId);
    }
};
using IStageRepository = StageDataRepository;

/// The run in progress, at most one for each player.
class ActiveStageDataRepository final : public PlayerTable<ActiveStage> {
public:
    ActiveStageDataRepository() : PlayerTable("ActiveStageTable") {}

    // Takes the player's first row with no further condition, so it relies on there being one at
    // most. LoadStages keeps to that by adding a row only when this finds none, and later actions
    // reset the row instead of removing it. A row is therefore no sign of a battle: between
    // battles it stays, with its Stage cleared. Callers change the returned row in place and then
    // call Save.
    Ref<ActiveStage> GetActiveStage(int64_t userId) const { return FirstOfUser(userId); }
};
using IActiveStageRepository = ActiveStageDataRepository;

// This class and the definition repositories below add no members: each fixes the definition type
// and inherits the base's constructors. They are separate classes so that the registry can tell
// them apart by type. The alias after each one names the same type, not an interface, so Get
// through either name asks for the same repository. A new one also needs its line in
// RegisterStageRepositories.
class AbilityDefinitionsRepository final : public ADefinitionRepository<AbilityDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IAbilityDefinitionRepository = AbilityDefinitionsRepository;

class AbilityTreeDefinitionsRepository final : public ADefinitionRepository<AbilityTreeDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IAbilityTreeDefinitionRepository = AbilityTreeDefinitionsRepository;

// Class names vary between DefinitionRepository and DefinitionsRepository, while the aliases are
// all in the singular; either spelling reaches the same class, so code that uses the alias need
// not remember which form the class has.
class AoeDefinitionRepository final : public ADefinitionRepository<AoeDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IAoeDefinitionRepository = AoeDefinitionRepository;

class AuraDefinitionRepository final : public ADefinitionRepository<AuraDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IAuraDefinitionRepository = AuraDefinitionRepository;

class ChapterDefinitionsRepository final : public ADefinitionRepository<ChapterDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IChapterDefinitionRepository = ChapterDefinitionsRepository;

class ChapterProgressionDefinitionsRepository final : public ADefinitionRepository<ChapterProgressionDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IChapterProgressionDefinitionRepository = ChapterProgressionDefinitionsRepository;

class DestructibleDefinitionsRepository final : public ADefinitionRepository<DestructibleDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IDestructibleDefinitionRepository = DestructibleDefinitionsRepository;

class DropDefinitionsRepository final : public ADefinitionRepository<DropDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IDropDefinitionRepository = DropDefinitionsRepository;

// Archetypes and enemies are separate definition types with a repository each, so an id must be
// looked up in the repository of its own type.
class EnemyArchetypeDefinitionsRepository final : public ADefinitionRepository<EnemyArchetypeDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IEnemyArchetypeDefinitionRepository = EnemyArchetypeDefinitionsRepository;

class EnemyDefinitionsRepository final : public ADefinitionRepository<EnemyDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IEnemyDefinitionRepository = EnemyDefinitionsRepository;

class GlobalBattleDefinitionsRepository final : public ADefinitionRepository<GlobalBattleDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IGlobalBattleDefinitionRepository = GlobalBattleDefinitionsRepository;

class HexDefinitionRepository final : public ADefinitionRepository<HexDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IHexDefinitionRepository = HexDefinitionRepository;

class LootsplosionDefinitionRepository final : public ADefinitionRepository<LootsplosionDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using ILootsplosionDefinitionRepository = LootsplosionDefinitionRepository;

class MinionDefinitionsRepository final : public ADefinitionRepository<MinionDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IMinionDefinitionRepository = MinionDefinitionsRepository;

class ObjectiveDefinitionRepository final : public ADefinitionRepository<ObjectiveDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IObjectiveDefinitionRepository = ObjectiveDefinitionRepository;

class PlayerDefinitionsRepository final : public ADefinitionRepository<PlayerDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IPlayerDefinitionRepository = PlayerDefinitionsRepository;

class PlayerWeaponDefinitionRepository final : public ADefinitionRepository<PlayerWeaponDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IPlayerWeaponDefinitionRepository = PlayerWeaponDefinitionRepository;

class ProjectileDefinitionsRepository final : public ADefinitionRepository<ProjectileDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IProjectileDefinitionRepository = ProjectileDefinitionsRepository;

class SkinDefinitionRepository final : public ADefinitionRepository<SkinDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using ISkinDefinitionRepository = SkinDefinitionRepository;

// StageService::FindStage reads this one for every action that needs the stage's definition, and
// answers an id without a stage by a failure that names the id.
class StageDefinitionsRepository final : public ADefinitionRepository<StageDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IStageDefinitionRepository = StageDefinitionsRepository;

class StageEnemiesDefinitionsRepository final : public ADefinitionRepository<StageEnemiesDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IStageEnemiesDefinitionRepository = StageEnemiesDefinitionsRepository;

class StageXpDefinitionsRepository final : public ADefinitionRepository<StageXpDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IStageXpDefinitionRepository = StageXpDefinitionsRepository;

/// Enters the tables and definition repositories of the stage feature.
void RegisterStageRepositories(ServerRegistry& server);

}  // namespace Tarnwick
