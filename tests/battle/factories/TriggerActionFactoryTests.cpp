#include <gtest/gtest.h>

#include "battle/factories/TriggerActionFactory.h"
#include "battle/model/Components.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

class TriggerActionTest : public BattleFixture {
protected:
    TriggerActionTest() {
        CreateSession();
        player = registry->Resolve<IEntityManager>()->CreateEntity();
        player.Add(ProgressionStateComponent{});
        registry->Resolve<IPlayerLookup>()->SetActivePlayer(player);
        objective = tables.Add<ObjectiveDefinition>(1, "Altar");
        objective->DelayAfterCompletion = 2;
    }

    Ref<ObjectiveConditionalTriggerAction> AbilityOnStart() {
        return registry->Resolve<ITriggerActionFactory>()->CreateConditionalDelayedObjectiveTriggerAction(
            *objective, Make<TriggerAbilityUp>(), 0);
    }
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
    StepSeconds(3);
    EXPECT_EQ(player.Get<ProgressionStateComponent>().eliteAbilitiesToAdd, 1);
}

TEST_F(TriggerActionTest, AWaitingActionEndsWithTheBattle) {
    Start(*AbilityOnStart());
    StepSeconds(1);
    registry->Dispose();
    registry = nullptr;
    StepSeconds(2);
    EXPECT_TRUE(TakeErrors().empty()) << "It must not reach the battle's services once they are gone.";
}

TEST(ObjectiveTriggerConditionsTest, EachStateFiresOnItsOwnStep) {
    using enum ObjectiveState;
    struct Case {
        ObjectiveTriggerState state;
        ObjectiveChange change;
        float param;
        bool fires;
    };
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
