// Places that the hero must reach, hold or feed, and the actions that their progress triggers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct ATriggerAction : SerializableObject {
    static void Describe(TypeBuilder<ATriggerAction> type);
};

/// Has no effect in battle.
struct MultipleActions : ATriggerAction {
    std::vector<Ref<ITriggerAction>> Effects;

    static void Describe(TypeBuilder<MultipleActions> type);
};

/// Grants one elite ability pick. The chances are not consulted.
struct TriggerAbilityUp : ATriggerAction {
    float CommonChance = 0;
    float UncommonChance = 0;
    float RareChance = 0;
    float EpicChance = 0;
    float LegendaryChance = 0;

    static void Describe(TypeBuilder<TriggerAbilityUp> type);
};

struct TriggerAddReactionToEnemies : ATriggerAction {
    ReactionEvent ReactionEvent{};
    Ref<IUnitEventReactionDefinition> Reaction;

    static void Describe(TypeBuilder<TriggerAddReactionToEnemies> type);
};

struct TriggerDrop : ATriggerAction {
    std::vector<DropMappedItem> Drop;
    float DropGoldMin = 0;
    float DropGoldMax = 0;
    bool SingleDrop = false;  // The list is resolved at once; otherwise entry after entry.
    float LootsplosionDelay = 0;

    static void Describe(TypeBuilder<TriggerDrop> type);
};

struct TriggerForgetReactionFromEnemies : ATriggerAction {
    ReactionEvent ReactionEvent{};
    std::string TagToDelete;

    static void Describe(TypeBuilder<TriggerForgetReactionFromEnemies> type);
};

struct TriggeredEnemySpawn {
    Selection<IEnemyDefinition> Enemy;
    int32_t Count = 0;
    float SpawnDistance = 0;  // From the hero; 0 places it by its rank.

    static void Describe(TypeBuilder<TriggeredEnemySpawn> type);
};

struct TriggerSpawnEnemy : ATriggerAction {
    using Spawn = TriggeredEnemySpawn;

    Ref<IEliteSpawnStyle> OptionalSpawnStyle;
    std::vector<TriggeredEnemySpawn> Enemies;

    static void Describe(TypeBuilder<TriggerSpawnEnemy> type);
};

enum class ObjectiveSpawnType { EnemyPosition, ClosestPosition, RandomPosition, ObjectivePresetPosition };
ENUM_NAMES(ObjectiveSpawnType, EnemyPosition, ClosestPosition, RandomPosition, ObjectivePresetPosition);

struct TriggeredObjectiveSpawn {
    Selection<IObjectiveDefinition> Objective;
    float SpawnTime = 0;  // Not consulted.
    ObjectiveSpawnType SpawnType{};
    int32_t Count = 1;

    static void Describe(TypeBuilder<TriggeredObjectiveSpawn> type);
};

struct TriggerSpawnObjective : ATriggerAction {
    using Spawn = TriggeredObjectiveSpawn;

    std::vector<TriggeredObjectiveSpawn> Objectives;

    static void Describe(TypeBuilder<TriggerSpawnObjective> type);
};

enum class ObjectiveTriggerState { OnStarted, OnInterrupted, OnProgressReached, OnFinished, OnSpawned };
ENUM_NAMES(ObjectiveTriggerState, OnStarted, OnInterrupted, OnProgressReached, OnFinished, OnSpawned);

struct ObjectiveTrigger {
    ObjectiveTriggerState TriggerState{};
    float TriggerParam = 0;  // The percentage of OnProgressReached.
    Ref<ITriggerAction> Action;

    static void Describe(TypeBuilder<ObjectiveTrigger> type);
};

struct AAreaShape : SerializableObject {
    static void Describe(TypeBuilder<AAreaShape> type);
};

struct CircleShape : AAreaShape {
    float Radius = 0;

    static void Describe(TypeBuilder<CircleShape> type);
};

struct AObjectiveCondition : SerializableObject {
    static void Describe(TypeBuilder<AObjectiveCondition> type);
};

struct CollectingObjectiveCondition : AObjectiveCondition {
    Selection<IDropDefinition> Drop;
    int32_t RequiredCount = 0;
    Ref<IDropTransferAnimationDefinition> TransferAnimationDefinition;

    static void Describe(TypeBuilder<CollectingObjectiveCondition> type);
};

struct ReachObjectiveCondition : AObjectiveCondition {
    float TimeLimit = 0;  // 0 means none.

    static void Describe(TypeBuilder<ReachObjectiveCondition> type);
};

/// Fills in `Duration` seconds of presence, and empties `DecayMultiplier` times as slowly.
struct TimedObjectiveCondition : AObjectiveCondition {
    float Duration = 0;
    float DecayMultiplier = 0;

    static void Describe(TypeBuilder<TimedObjectiveCondition> type);
};

enum class ObjectiveLifetime { Permanent, Wave };
ENUM_NAMES(ObjectiveLifetime, Permanent, Wave);

enum class ObjectiveSizeTag { Small, Medium, Large };
ENUM_NAMES(ObjectiveSizeTag, Small, Medium, Large);

struct ObjectiveDefinition : VersionContentDefinition {
    using LifetimeType = ObjectiveLifetime;

    Asset3DKeyDefinition AssetPrefab;
    ObjectiveLifetime Lifetime{};  // Not consulted.
    Ref<IAreaShape> TriggerArea;   // Radius 5 when absent.
    Ref<IAreaShape> ActiveArea;
    Ref<IObjectiveCondition> Condition;
    std::vector<ObjectiveTrigger> Triggers;  // At most one for each state.
    float DelayAfterCompletion = 0;
    float DelayBeforeDespawn = 0;
    ObjectiveSizeTag SizeTag{};                                   // Not consulted.
    Asset3DKeyDefinition AssetSpecialObjectPrefab;                // Obsolete.
    std::vector<Asset3DKeyDefinition> AssetSpecialObjectPrefabs;  // One is chosen at random.
    bool HideInHUD = false;
    std::string WaveDescription;
    Asset2DKeyDefinition IconKey;
    Asset2DKeyDefinition FinishedIconKey;

    static void Describe(TypeBuilder<ObjectiveDefinition> type);
};

/// How many of an objective drop the hero can carry.
struct ObjectiveDropLimit {
    Selection<IDropDefinition> Drop;
    int32_t MaxAmount = 0;

    static void Describe(TypeBuilder<ObjectiveDropLimit> type);
};

/// Part of the format, with no reader.
struct StageObjective {
    Selection<IObjectiveDefinition> Objective;
    float SpawnTime = 0;

    static void Describe(TypeBuilder<StageObjective> type);
};

/// Part of the format, with no table and no reader.
struct ObjectiveWaveSettingsDefinition : VersionContentDefinition {
    std::vector<Ref<ITriggerAction>> Triggers;

    static void Describe(TypeBuilder<ObjectiveWaveSettingsDefinition> type);
};

void RegisterObjectiveDefinitions();

}  // namespace Tarnwick
