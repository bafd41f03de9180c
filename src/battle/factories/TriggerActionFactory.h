// Turns the trigger actions of objectives and objective waves into things that can be run. An action may run any number
// of times; its errors are logged and end only that run.
#pragma once

#include <functional>

#include "battle/model/Placement.h"
#include "battle/model/stats/LootStats.h"
#include "battle/world/Fwd.h"
#include "ecs/Entity.h"
#include "ecs/IECSService.h"
#include "runtime/Task.h"

namespace Tarnwick {

class SpawnPlacementGenerator;
struct TriggerAddReactionToEnemies;
struct TriggerDrop;
struct TriggerForgetReactionFromEnemies;
struct TriggerSpawnEnemy;
struct TriggerSpawnObjective;

/// Where an action leaves its drops, spawns and rewards.
struct TriggerPlacements {
    Placement Drop{};
    Placement Spawn{};
    Placement Reward{};
};

/// What one update did to an objective. Progress runs from 0 to 1.
struct ObjectiveChange {
    float OldProgress = 0;
    float NewProgress = 0;
    ObjectiveState OldState{};
    ObjectiveState NewState{};
};

using ObjectiveTriggerAction = std::function<void(Entity objective, const TriggerPlacements& placements)>;

/// Is told of every update of its objective, and fires on the one that it waits for.
class ObjectiveConditionalTriggerAction final : public Object {
public:
    ObjectiveConditionalTriggerAction(ObjectiveTriggerAction action, float triggerParam)
        : action(std::move(action)), triggerParam(triggerParam) {}

    void Invoke(Entity objective, const TriggerPlacements& placements, ObjectiveTriggerState triggerState,
                const ObjectiveChange& change) const;

private:
    ObjectiveTriggerAction action;
    float triggerParam;
};

class TriggerActionFactory final : public virtual IECSService, public WorldMember {
public:
    explicit TriggerActionFactory(IConfigurator& world);

    /// A kind that has no action is logged, and gives one that does nothing.
    ObjectiveTriggerAction CreateObjectiveTriggerAction(const Ref<ITriggerAction>& triggerAction);
    /// The action runs the definition's DelayAfterCompletion after its condition held, in real time.
    Ref<ObjectiveConditionalTriggerAction> CreateConditionalDelayedObjectiveTriggerAction(
        const IObjectiveDefinition& definition, const Ref<ITriggerAction>& triggerAction, float triggerParam);

    /// `triggerParam` is the percentage of OnProgressReached.
    static bool ObjectiveFulfilsConditionsForAction(ObjectiveTriggerState triggerState, const ObjectiveChange& change,
                                                    float triggerParam);

    /// On the mesh, at most `spawnDistance` from `spawnPosition` across the ground.
    Vector3 GetEnemySpawnPosition(float spawnDistance, Vector3 spawnPosition) const;
    /// Round the hero, as the enemy set-up asks.
    Vector3 GetEnemySpawnPosition(const IEnemyDefinition& enemyDefinition) const;

private:
    const IStageEnemiesDefinition& EnemySetup() const;
    // What the actions do. Those that wait end with the battle.
    Task<> RunDelayed(ObjectiveTriggerAction action, int32_t delayMs, Entity objective, TriggerPlacements placements);
    Task<> Drop(Ref<TriggerDrop> drop, Entity objective, Placement dropPlacement);
    void SpawnEnemies(const TriggerSpawnEnemy& spawn, Placement spawnPlacement);
    /// In the shape that the spawn style asks for, in a smooth mix of the kinds.
    void SpawnEnemiesInStyle(const TriggerSpawnEnemy& spawn, Placement spawnPlacement);
    Task<> SpawnObjectives(Ref<TriggerSpawnObjective> spawn, Placement spawnPlacement, Placement rewardPlacement);
    void AddReactionToEnemies(const TriggerAddReactionToEnemies& trigger);
    void ForgetReactionFromEnemies(const TriggerForgetReactionFromEnemies& trigger);

    IConfigurator& world;
    Ref<SpawnPlacementGenerator> spawnPlacementGenerator;  // Made on first use.
};

}  // namespace Tarnwick
