/*
 * Checks what objective triggers do to a running battle. The fixture sets up a session with one
 * active player and one objective, and the tests invoke actions by hand with made-up progress
 * steps instead of playing an objective through. Delayed actions are followed by stepping the
 * clock and reading the player's progression component; spawn actions are followed by reading the
 * director's queues. The last test needs no session, as it only asks a static function which steps
 * fire which trigger state.
 */
#include <gtest/gtest.h>

#include "battle/factories/TriggerActionFactory.h"
#include "battle/model/Components.h"
#include "battle/model/StatsCache.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

class TriggerActionTest : public BattleFixture {
protected:
    TriggerActionTest() {
        CreateSession();
        player = registry->Resolve<IEntityManager>()->CreateEntity();
        player.Add(ProgressionStateComponent{});
        player.Add(PlacementComponent{});
        registry->Resolve<IPlayerLookup>()->SetActivePlayer(player);
        objective = tables.Add<ObjectiveDefinition>(1, "Altar");
        // The waiting tests step around these two seconds: 1.5 falls short of them, 2.5 goes past,
        // and 1 leaves the action still pending.
        objective->DelayAfterCompletion = 2;
    }

    Ref<ObjectiveConditionalTriggerAction> AbilityOnStart() {
        return registry->Resolve<ITriggerActionFactory>()->CreateConditionalDelayedObjectiveTriggerAction(
            *objective, Make<TriggerAbilityUp>(), 0);
    }
    // A step that begins at 0 is what counts as a start. The same state with a step from 0.1 to
    // 0.2 does nothing, as the first test shows.
    void Start(const ObjectiveConditionalTriggerAction& action) {
        action.Invoke(player, {}, ObjectiveTriggerState::OnStarted, {.OldProgress = 0, .NewProgress = 0.1f});
    }

    Entity player;
    Ref<ObjectiveDefinition> objective;
};

TEST_F(TriggerActionTest, ADelayedActionRunsAfterTheObjectivesDelay) {
    const auto action = AbilityOnStart();
    Start(*action);
    StepSeconds(1.5f);
    EXPECT_EQ(player.Get<ProgressionStateComponent>().eliteAbilitiesToAdd, 0);
    StepSeconds(1);
    EXPECT_EQ(player.Get<ProgressionStateComponent>().eliteAbilitiesToAdd, 1);

    // Only the step that starts the objective counts.
    action->Invoke(player, {}, ObjectiveTriggerState::OnStarted, {.OldProgress = 0.1f, .NewProgress = 0.2f});
    // Longer than the whole delay, so a second action wrongly set going would have raised the
    // count by now.
    StepSeconds(3);
    EXPECT_EQ(player.Get<ProgressionStateComponent>().eliteAbilitiesToAdd, 1);
}

TEST_F(TriggerActionTest, AWaitingActionEndsWithTheBattle) {
    Start(*AbilityOnStart());
    StepSeconds(1);
    // One second into a delay of two the action is still waiting, and the two seconds stepped
    // below carry the clock past its time.
    registry->Dispose();
    registry = nullptr;
    StepSeconds(2);
    EXPECT_TRUE(TakeErrors().empty()) << "It must not reach the battle's services once they are gone.";
}

TEST_F(TriggerActionTest, SpawnsAreQueuedPlainOrInTheirStyle) {
    tables.Add<EnemyArchetypeDefinition>(1, "ImpKind");
    const auto imp = tables.Add<EnemyDefinition>(1, "Imp");
    imp->Archetype = 1;
    registry->Resolve<IStatsCache>()->InitEnemy(*imp);
    configuration->Enemies = Make<StageEnemiesDefinition>();
    // The two multipliers differ from 1 and from each other, so the checks can tell a plain spawn
    // from a scaled one, and attack from health.
    configuration->Enemies->GlobalAttackScalingMultiplier = 2;
    configuration->Enemies->GlobalHealthScalingMultiplier = 3;

    const auto spawn = Make<TriggerSpawnEnemy>();
    TriggeredEnemySpawn three;
    three.Enemy = 1;
    three.Count = 3;
    // Its count is left at the default. The queues hold 3 entries and not more, so this one adds
    // nothing.
    TriggeredEnemySpawn none;
    none.Enemy = 1;
    spawn->Enemies = {three, none};
    auto& factory = *registry->Resolve<ITriggerActionFactory>();
    const auto& director = registry->Resolve<IGameDirectorLookup>()->State();
    factory.CreateObjectiveTriggerAction(spawn)(player, {});
    ASSERT_EQ(director.spawnerEnemiesToSpawn.size(), 3u);
    EXPECT_EQ(director.spawnerEnemiesToSpawn.front().AttackMul, 1);
    EXPECT_EQ(director.spawnerEnemiesToSpawn.front().HealthMul, 1);

    // The same action with a style fills the other queue, and its entries carry the stage's
    // multipliers, 2 and 3, where the plain ones carried 1 and 1.
    spawn->OptionalSpawnStyle = Make<SpawnStyleStandard>();
    factory.CreateObjectiveTriggerAction(spawn)(player, {});
    ASSERT_EQ(director.enemiesFromEliteSpawn.size(), 3u);
    EXPECT_EQ(director.enemiesFromEliteSpawn.front().AttackMul, 2);
    EXPECT_EQ(director.enemiesFromEliteSpawn.front().HealthMul, 3);
}

TEST(ObjectiveTriggerConditionsTest, EachStateFiresOnItsOwnStep) {
    using enum ObjectiveState;
    struct Case {
        ObjectiveTriggerState state;
        ObjectiveChange change;
        float param;
        bool fires;
    };
    // Progress is a fraction but the parameter is a percentage: 0.45 to 0.55 crosses 50 and fires,
    // while 0.55 to 0.65 began beyond it. A parameter of 0 does not fire even on a step from 0 to
    // 0.5. Finishing and interruption fire on the change of state, not while the state stays the
    // same.
    const std::vector<Case> cases = {
        {ObjectiveTriggerState::OnProgressReached, {0.45f, 0.55f, Available, Available}, 50, true},
        {ObjectiveTriggerState::OnProgressReached, {0.55f, 0.65f, Available, Available}, 50, false},
        {ObjectiveTriggerState::OnProgressReached, {0, 0.5f, Available, Available}, 0, false},
        {ObjectiveTriggerState::OnFinished, {0.9f, 1, Completing, Completed}, 0, true},
        {ObjectiveTriggerState::OnFinished, {1, 1, Completed, Completed}, 0, false},
        {ObjectiveTriggerState::OnInterrupted, {0.5f, 0.4f, Available, Decaying}, 0, true},
        {ObjectiveTriggerState::OnInterrupted, {0.5f, 0.4f, Decaying, Decaying}, 0, false},
        {ObjectiveTriggerState::OnSpawned, {0, 0, Spawning, Completed}, 0, true},
    };
    for (const auto& [state, change, param, fires] : cases) {
        EXPECT_EQ(TriggerActionFactory::ObjectiveFulfilsConditionsForAction(state, change, param), fires)
            << EnumName(state) << " " << change.OldProgress << " to " << change.NewProgress;
    }
}

}  // namespace
}  // namespace Tarnwick
