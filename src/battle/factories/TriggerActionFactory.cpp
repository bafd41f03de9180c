/*
 * Turns trigger definitions into callables and carries them out when an objective's progress or
 * state changes. A conditional action first tests the change, then runs its callable at once or
 * after the definition's delay. Depending on the kind of trigger, that resolves drops, queues
 * enemies on the game director's state, creates objectives through the entity factory, or edits
 * the reactions in the cached enemy stats. The battle's services are resolved from the world at
 * the moment of use.
 */
#include "battle/factories/TriggerActionFactory.h"

#include "battle/combat/DropResolver.h"
#include "battle/director/SpawnPlacementGenerator.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitReactions.h"
#include "battle/world/NavMeshHelper.h"
#include "battle/world/Targeting.h"
#include "ecs/IConfigurator.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/scene/Random.h"
#include "runtime/Numeric.h"
#include "runtime/Waits.h"
#include "services/geometry/SmoothWeightedOrderGenerator.h"

namespace Tarnwick {

namespace {

// Stands in for a trigger of unknown kind, so that the caller still gets something it can invoke.
void DoNothing(Entity, const TriggerPlacements&) {}

// The free-place searches need a radius; an area that gives no circle counts as 0.
float ObjectiveRadius(const IObjectiveDefinition& objective) {
    const auto circle = Cast<CircleShape>(objective.TriggerArea);
    return circle ? circle->Radius : 0;
}

}  // namespace

// The condition is judged here, on the change itself, before any delay begins. A delayed action
// therefore still runs if the objective's progress moves on during the wait.
void ObjectiveConditionalTriggerAction::Invoke(Entity objective, const TriggerPlacements& placements,
                                               ObjectiveTriggerState triggerState,
                                               const ObjectiveChange& change) const {
    if (!TriggerActionFactory::ObjectiveFulfilsConditionsForAction(triggerState, change, triggerParam)) return;
    action(objective, placements);
}

// Each progress case compares the old value with the new one, so it holds for the one change that
// crosses the line and not for later changes beyond it. Nothing here remembers an earlier firing:
// progress that falls back and crosses again fulfils the condition again.
bool TriggerActionFactory::ObjectiveFulfilsConditionsForAction(ObjectiveTriggerState triggerState,
                                                               const ObjectiveChange& change, float triggerParam) {
    switch (triggerState) {
        case ObjectiveTriggerState::OnStarted: return change.OldProgress == 0 && change.NewProgress > 0;
        case ObjectiveTriggerState::OnInterrupted:
            // Three things must coincide: there was progress, it fell, and this change is the one
            // that entered Decaying. Further steps of the same decay already have Decaying as
            // their old state and don't count.
            return change.OldProgress > 0 && change.NewProgress < change.OldProgress &&
                   change.OldState != ObjectiveState::Decaying && change.NewState == ObjectiveState::Decaying;
        case ObjectiveTriggerState::OnProgressReached: {
            // The parameter is a percentage, while progress runs up to 1. With 50 the threshold is
            // about 0.5: a change from 0.4 to 0.6 fires, one from 0.6 to 0.7 doesn't. A parameter
            // of 0 or less never fires.
            const float threshold = triggerParam * 0.01f;
            return threshold > 0 && change.NewProgress >= threshold && change.OldProgress < threshold;
        }
        // Compares with exactly 1, so progress has to land on 1 for this to hold.
        case ObjectiveTriggerState::OnFinished: return change.NewProgress == 1 && change.OldProgress < 1;
        // Only the old state counts; progress plays no part.
        case ObjectiveTriggerState::OnSpawned: return change.OldState == ObjectiveState::Spawning;
    }
    return false;
}

TriggerActionFactory::TriggerActionFactory(IConfigurator& world) : world(world) {}

// Picks the callable by the trigger's concrete type and throws on null. Each callable keeps what
// it needs of the definition alive through its own reference.
ObjectiveTriggerAction TriggerActionFactory::CreateObjectiveTriggerAction(const Ref<ITriggerAction>& triggerAction) {
    if (!triggerAction) throw ArgumentNullException("triggerAction");
    // The drop and spawn callables lock this before use, so one that outlives the factory does
    // nothing.
    const Weak<TriggerActionFactory> self(this);

    if (As<TriggerAbilityUp>(triggerAction)) {
        return [this](Entity, const TriggerPlacements&) {
            ++world.Resolve<IPlayerLookup>()->Progression().eliteAbilitiesToAdd;
        };
    }
    if (const auto drop = As<TriggerDrop>(triggerAction)) {
        return [self, drop](Entity objective, const TriggerPlacements& placements) {
            if (const auto factory = self.Lock()) factory->Drop(drop, objective, placements.Drop);
        };
    }
    if (const auto spawn = As<TriggerSpawnEnemy>(triggerAction)) {
        return [self, spawn](Entity, const TriggerPlacements& placements) {
            // Passing the definition by reference is enough because SpawnEnemies finishes before
            // it returns. Drop and SpawnObjectives are coroutines and take a counted reference
            // instead.
            if (const auto factory = self.Lock()) factory->SpawnEnemies(*spawn, placements.Spawn);
        };
    }
    if (const auto spawn = As<TriggerSpawnObjective>(triggerAction)) {
        return [self, spawn](Entity, const TriggerPlacements& placements) {
            if (const auto factory = self.Lock()) factory->SpawnObjectives(spawn, placements.Spawn, placements.Reward);
        };
    }
    if (const auto add = As<TriggerAddReactionToEnemies>(triggerAction)) {
        return [this, add](Entity, const TriggerPlacements&) { AddReactionToEnemies(*add); };
    }
    if (const auto forget = As<TriggerForgetReactionFromEnemies>(triggerAction)) {
        return [this, forget](Entity, const TriggerPlacements&) { ForgetReactionFromEnemies(*forget); };
    }
    // Bound to a reference first, so that typeid names the concrete type rather than the
    // interface.
    const ITriggerAction& action = *triggerAction;
    Log::Error("No matching case for " + Detail::ShortNameOf(typeid(action)));
    return &DoNothing;
}

// The delay comes from the objective's definition, in seconds: 1.5 becomes 1500 ms. With none, the
// action is wrapped as it is and runs within Invoke.
Ref<ObjectiveConditionalTriggerAction> TriggerActionFactory::CreateConditionalDelayedObjectiveTriggerAction(
    const IObjectiveDefinition& definition, const Ref<ITriggerAction>& triggerAction, float triggerParam) {
    ObjectiveTriggerAction action = CreateObjectiveTriggerAction(triggerAction);
    const int32_t delayMs = Numeric::ToInt(definition.DelayAfterCompletion * 1000);
    if (delayMs <= 0) return Make<ObjectiveConditionalTriggerAction>(std::move(action), triggerParam);

    const Weak<TriggerActionFactory> self(this);
    return Make<ObjectiveConditionalTriggerAction>(
        [self, action = std::move(action), delayMs](Entity objective, const TriggerPlacements& placements) {
            // The factory must still exist when the wait starts.
            if (const auto factory = self.Lock()) factory->RunDelayed(action, delayMs, objective, placements);
        },
        triggerParam);
}

// The parameters are taken by value because the coroutine still needs them after the wait, when
// the caller's own are gone.
Task<> TriggerActionFactory::RunDelayed(ObjectiveTriggerAction action, int32_t delayMs, Entity objective,
                                        TriggerPlacements placements) {
    // The wait belongs to the battle: a battle that ends meanwhile drops the action.
    co_await RealtimeDelayMs(delayMs);
    action(objective, placements);
}

// Gold is rolled once per trigger. A single drop hands all items and the gold over in one call;
// otherwise each item gets its own call, and each call carries the full roll.
Task<> TriggerActionFactory::Drop(Ref<TriggerDrop> drop, Entity objective, Placement dropPlacement) {
    if (objective.IsNone()) {
        Log::Error("Entity triggering this action is none");
        co_return;
    }
    auto& random = *world.Resolve<IRandomProvider>();
    auto& dropResolver = *world.Resolve<IDropResolver>();
    const float gold = random.NextFloat(drop->DropGoldMin, drop->DropGoldMax);
    if (drop->SingleDrop) {
        std::vector<DropItemStats> items;
        for (const auto& item : drop->Drop) items.emplace_back(item);
        co_await dropResolver.ResolveDrops(dropPlacement, objective, 0, gold, std::move(items));
    } else {
        const int32_t delayMs = Numeric::ToInt(drop->LootsplosionDelay * 1000);
        for (const auto& item : drop->Drop) {
            co_await dropResolver.ResolveDrops(dropPlacement, objective, 0, gold, DropItemStats(item));
            // The pause follows each item, the last one included, so the flag below is set only
            // after it.
            co_await RealtimeDelayMs(delayMs);
        }
    }
    // Raised once, after all items have been resolved; the early return for a missing objective
    // leaves it untouched.
    world.Resolve<TargetingMatrix>()->IsChangeInCollectables = true;
}

// Throws rather than returning null, so callers can use the result unchecked.
const IStageEnemiesDefinition& TriggerActionFactory::EnemySetup() const {
    const auto& enemies = world.Resolve<IBattleConfiguration>()->Enemies;
    if (!enemies) throw InvalidOperationException("The battle has no enemy set-up.");
    return *enemies;
}

// Picks a random point around the given position and moves it to the nearest point of the
// navigation mesh.
Vector3 TriggerActionFactory::GetEnemySpawnPosition(float spawnDistance, Vector3 spawnPosition) const {
    const Vector3 direction = GlobalRandom.OnUnitSphere();
    // The sphere's x and y become the ground's x and z, and its z is dropped, so spawnDistance is
    // the upper limit and not a fixed distance. For a distance of 10, (0.6, 0.8, 0) lands 10 away,
    // but (0.6, 0, 0.8) only 6.
    const Vector3 position = spawnPosition + Vector3(direction.x * spawnDistance, 0, direction.y * spawnDistance);
    return world.Resolve<INavMeshLocator>()->GetNearestNavMeshPosition(position);
}

Vector3 TriggerActionFactory::GetEnemySpawnPosition(const IEnemyDefinition& enemyDefinition) const {
    // A kind without cached stats counts as bound to the navigation mesh.
    const auto stats = world.Resolve<IStatsCache>()->Enemies.GetOr(enemyDefinition.Id);
    const auto& setup = EnemySetup();
    Vector3 position;
    world.Resolve<INavMeshLocator>()->TryGetEnemySpawnPosition(world.Resolve<IPlayerLookup>()->Position(),
                                                               setup.SpawnDistance, setup.MinSpawnDistance,
                                                               stats && stats->CanMoveOffNavmesh, position);
    return position;
}

// Plans places for the whole group at once, then queues the entries one by one. Unlike the plain
// spawn, these enemies carry the set-up's global attack and health multipliers and go into the
// director's elite queue.
void TriggerActionFactory::SpawnEnemiesInStyle(const TriggerSpawnEnemy& spawn, Placement spawnPlacement) {
    auto& director = world.Resolve<IGameDirectorLookup>()->State();
    const auto& enemyStats = world.Resolve<IStatsCache>()->Enemies;
    const auto canMoveOffNavmesh = [&](const TriggeredEnemySpawn& entry) {
        const auto stats = enemyStats.GetOr(entry.Enemy.DefinitionId);
        return stats && stats->CanMoveOffNavmesh;
    };
    int32_t total = 0;
    bool anyOffNavmesh = false;
    for (const auto& entry : spawn.Enemies) {
        total += entry.Count;
        // The generator takes one answer for the group, so a single kind that can leave the mesh
        // sets it; each draw below then passes the answer for its own kind.
        anyOffNavmesh = anyOffNavmesh || canMoveOffNavmesh(entry);
    }
    // Created on first use and kept for later spawns.
    if (!spawnPlacementGenerator) spawnPlacementGenerator = world.Create<SpawnPlacementGenerator>();
    const auto placements = spawnPlacementGenerator->GetSpawnPlacement(spawn.OptionalSpawnStyle, total, anyOffNavmesh,
                                                                       spawnPlacement.position);
    const auto& setup = EnemySetup();
    SmoothWeightedOrderGenerator order;
    // The counts serve as weights for the order in which the kinds take their places.
    for (const auto& entry : order.GetSequence(spawn.Enemies, &TriggeredEnemySpawn::Count)) {
        const auto [skip, placement] = placements(canMoveOffNavmesh(entry));
        // A skipped draw queues nothing, so fewer enemies than the total may appear.
        if (skip) continue;
        QueuedEnemySpawn queued;
        queued.EnemyId = entry.Enemy.DefinitionId;
        queued.AttackMul = setup.GlobalAttackScalingMultiplier;
        queued.HealthMul = setup.GlobalHealthScalingMultiplier;
        queued.OptionalPlacement = placement;
        director.enemiesFromEliteSpawn.push_back(std::move(queued));
    }
}

// Queues each enemy with its own position and with multipliers of 1. A spawn style sends the whole
// trigger the other way instead.
void TriggerActionFactory::SpawnEnemies(const TriggerSpawnEnemy& spawn, Placement spawnPlacement) {
    if (spawn.OptionalSpawnStyle) return SpawnEnemiesInStyle(spawn, spawnPlacement);
    auto& director = world.Resolve<IGameDirectorLookup>()->State();
    const auto& setup = EnemySetup();
    auto& navMesh = *world.Resolve<INavMeshLocator>();
    const Vector3 playerPosition = world.Resolve<IPlayerLookup>()->Position();
    const Vector3 forward(0, 0, 1);

    for (const auto& entry : spawn.Enemies) {
        if (entry.Count <= 0) continue;
        const auto enemy = entry.Enemy.Get();
        for (int32_t index = 0; index < entry.Count; ++index) {
            // Stays in force only when the entry has no spawn distance and its type is none of
            // those below.
            Vector3 position = spawnPlacement.position;
            if (entry.SpawnDistance > 0) {
                // An entry's own distance outranks the enemy's type and is measured around the
                // player, not around the trigger's placement. A count of 3 with distance 8 gives
                // three separate random points, each within 8 of the player before the move onto
                // the mesh.
                position = GetEnemySpawnPosition(entry.SpawnDistance, playerPosition);
            } else if (enemy->Type == EnemyType::Enemy) {
                position = GetEnemySpawnPosition(*enemy);
            } else if (enemy->Type == EnemyType::Elite) {
                position = navMesh.GetEliteSpawnPosition(playerPosition, setup.MinSpawnDistance);
            } else if (enemy->Type == EnemyType::Boss) {
                position = navMesh.GetBossSpawnPosition(playerPosition, setup.MinSpawnDistance);
            }
            QueuedEnemySpawn queued;
            queued.EnemyId = enemy->Id;
            queued.AttackMul = 1;
            queued.HealthMul = 1;
            queued.OptionalPlacement = Placement{position, forward};
            director.spawnerEnemiesToSpawn.push_back(std::move(queued));
        }
    }
}

// Creates the objectives strictly one after another: each creation is awaited before the next
// position is sought, so a search for a free place runs after the earlier ones were made.
Task<> TriggerActionFactory::SpawnObjectives(Ref<TriggerSpawnObjective> spawn, Placement spawnPlacement,
                                             Placement rewardPlacement) {
    auto& navMesh = *world.Resolve<INavMeshLocator>();
    auto& entities = *world.Resolve<IEntityManager>();
    auto& entityFactory = *world.Resolve<IEntityFactory>();
    for (const auto& entry : spawn->Objectives) {
        for (int32_t index = 0; index < entry.Count; ++index) {
            const auto objective = entry.Objective.Get();
            const float radius = ObjectiveRadius(*objective);
            Vector3 position;
            switch (entry.SpawnType) {
                case ObjectiveSpawnType::EnemyPosition: {
                    const auto& setup = EnemySetup();
                    // Objectives use the enemies' distances from the player but may not be placed
                    // off the navigation mesh, hence the false. If no place is found, the origin
                    // is used.
                    if (!navMesh.TryGetEnemySpawnPosition(world.Resolve<IPlayerLookup>()->Position(),
                                                          setup.SpawnDistance, setup.MinSpawnDistance, false,
                                                          position)) {
                        position = Vector3::Zero;
                    }
                    break;
                }
                case ObjectiveSpawnType::ClosestPosition:
                    // The search always answers with the best place it tried.
                    position = navMesh.GetNearestFreePosition(spawnPlacement.position, entities, radius / 2, radius);
                    break;
                case ObjectiveSpawnType::RandomPosition: position = navMesh.GetFreePosition(entities, radius); break;
                case ObjectiveSpawnType::ObjectivePresetPosition:
                    // Without a usable preset, any free place that fits the radius will do.
                    if (!navMesh.TryGetObjectiveSpawnPosition(position)) {
                        position = navMesh.GetFreePosition(entities, radius);
                    }
                    break;
                // Other spawn types stay as near to the trigger's placement as the navigation mesh
                // allows.
                default: position = navMesh.GetNearestNavMeshPosition(spawnPlacement.position); break;
            }
            co_await entityFactory.CreateObjective(objective, {position, spawnPlacement.orientation}, this,
                                                   {false, rewardPlacement.position});
        }
    }
}

// Works on the cached stats of each enemy kind, not on single enemies.
void TriggerActionFactory::AddReactionToEnemies(const TriggerAddReactionToEnemies& trigger) {
    auto& reactions = *world.Resolve<IUnitEventReactionFactory>();
    for (const auto& stats : world.Resolve<IStatsCache>()->Enemies.Values()) {
        // Created inside the loop, so that each kind gets its own reaction and none is shared; a
        // reaction that can't be created is passed over.
        if (auto reaction = reactions.Create(trigger.Reaction)) {
            UnitReactions::AddReaction(*stats, trigger.ReactionEvent, std::move(reaction));
        }
    }
}

// Removes reactions from the list of one event only, for each cached kind. A kind without such a
// list is logged and skipped, and the rest are still handled.
void TriggerActionFactory::ForgetReactionFromEnemies(const TriggerForgetReactionFromEnemies& trigger) {
    for (const auto& stats : world.Resolve<IStatsCache>()->Enemies.Values()) {
        ReactionList* list = stats->GetEventList(trigger.ReactionEvent);
        if (!list) {
            Log::Error("TriggerActionFactory - Failed to match a reaction list.");
            continue;
        }
        std::erase_if(*list, [&](const Ref<IUnitEventReaction>& reaction) {
            // Matches the tag anywhere within the reaction's tag: deleting "fire" also removes a
            // reaction tagged "wildfire".
            return reaction->Tag.find(trigger.TagToDelete) != std::string::npos;
        });
    }
}

}  // namespace Tarnwick
