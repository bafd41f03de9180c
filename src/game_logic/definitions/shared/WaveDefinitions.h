// How a stage fields its enemies: an ordered list of waves, whose class decides what the director does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct AStageWaveDefinition : SerializableObject {
    float Duration = 0;  // Seconds of battle time.

    static void Describe(TypeBuilder<AStageWaveDefinition> type);
};

struct ISpawningWave : AStageWaveDefinition {
    float SpawnSpeed = 0;  // Seconds between batches: more is slower.
    int32_t MinEnemies = 0;
    std::vector<EnemyWaveSpawn> Enemies;
    std::vector<Ref<EliteSpawn>> EliteEnemies;  // In time order.
    std::vector<Ref<IAnnouncement>> Announcements;

    static void Describe(TypeBuilder<ISpawningWave> type);
};

struct RegularWaveDefinition : ISpawningWave {};

struct BossWaveDefinition : ISpawningWave {
    EnemyWaveSpawn Boss{};

    static void Describe(TypeBuilder<BossWaveDefinition> type);
};

struct GoldRushWaveDefinition : ISpawningWave {
    std::vector<DropType> AllowedDrops;

    static void Describe(TypeBuilder<GoldRushWaveDefinition> type);
};

struct WaveDefinitionPause : AStageWaveDefinition {};

struct KillAllWaveDefinition : ISpawningWave {
    int64_t KillAmount = 0;

    static void Describe(TypeBuilder<KillAllWaveDefinition> type);
};

struct HeistWaveDefinition : ISpawningWave {
    int32_t NumberOfSafes = 0;
    Selection<IDestructibleDefinition> SafeDefinition;
    float SafeHealthMultiplier = 0;

    static void Describe(TypeBuilder<HeistWaveDefinition> type);
};

struct ObjectiveWaveDefinition : ISpawningWave {
    std::vector<Ref<ITriggerAction>> SpawnObjectiveAction;  // Run at the start.
    std::vector<Ref<ITriggerAction>> TriggerAction;         // Run when all objectives are finished.
    bool IsTimeLimited = false;
    std::vector<EnemyWaveSpawn> GuardianEnemies;  // Come when the time runs out.

    static void Describe(TypeBuilder<ObjectiveWaveDefinition> type);
};

/// Only marks a minigame in the list of waves.
struct MinigameWaveDefinition : AStageWaveDefinition {
    std::string MinigameId;

    static void Describe(TypeBuilder<MinigameWaveDefinition> type);
};

/// The hero's head start in the stage minigame.
struct StageMinigameWaveDefinition : AStageWaveDefinition {
    int32_t InitialLevel = 0;
    int32_t InitialEvolutionsCount = 0;
    int32_t InitialPassivesCount = 0;

    static void Describe(TypeBuilder<StageMinigameWaveDefinition> type);
};

/// Obsolete: no definition refers to it.
struct EnemyWave {
    float Time = 0;
    float SpawnSpeed = 0;
    int32_t MinEnemies = 0;
    EnemyWaveSpawn Boss{};
    std::vector<EnemyWaveSpawn> Enemies;

    static void Describe(TypeBuilder<EnemyWave> type);
};

struct StageEnemiesDefinition : VersionContentDefinition {
    float SpawnDistance = 35;
    float MinSpawnDistance = 6;
    int32_t MaxEnemies = 300;
    float GlobalAttackScalingMultiplier = 1;
    float GlobalHealthScalingMultiplier = 1;
    std::optional<int32_t> StagePowerLevelOverride;
    bool Endless = false;  // The waves start again, each time multiplied by the three scales.
    float EndlessAttackScale = 1;
    float EndlessHealthScale = 1;
    float EndlessSpawnSpeedMultiplier = 1;
    std::vector<Ref<IStageWave>> StageWaves;

    static void Describe(TypeBuilder<StageEnemiesDefinition> type);
};

enum class EnemyWaveType { Regular, Boss, GoldRush, Pause, KillAll, Heist, Objective, Minigame };
ENUM_NAMES(EnemyWaveType, Regular, Boss, GoldRush, Pause, KillAll, Heist, Objective, Minigame);

namespace EnemyWaveTypeExtension {
/// Throws the out-of-range error for none, and for the stage minigame's head start, which has no kind.
EnemyWaveType ToWaveType(const Ref<IStageWave>& stageWave);
}  // namespace EnemyWaveTypeExtension

namespace ObjectiveWaveDefinitionExtensions {
/// The first objective of each spawning action, where it resolves.
std::vector<Ref<IObjectiveDefinition>> GetInitialObjectives(const ObjectiveWaveDefinition& wave,
                                                            IVersionContent& content);
Ref<IObjectiveDefinition> GetFirstObjectiveDefinition(const ObjectiveWaveDefinition& wave, IVersionContent& content);
/// Localized; empty when the wave has no objective.
std::string GetDescription(const ObjectiveWaveDefinition& wave, IVersionContent& content);
}  // namespace ObjectiveWaveDefinitionExtensions

void RegisterWaveDefinitions();

}  // namespace Tarnwick
