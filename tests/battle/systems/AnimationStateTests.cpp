/*
 * Checks which calls reach the animators of units when changes are queued, when the battle pauses
 * and when it ends. Queued changes are played by Step(), which runs the added systems, while
 * pause, resume, win and loss come through the shared event controller and act without a Step().
 * The rest of an ending is spread over frames, so those tests also advance SteppedWorld::Step,
 * which the fixture's own Step hides and which must therefore be named in full.
 */
#include "BattleFixture.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/visuals/AnimatorModules.h"
#include "runtime/Waits.h"

namespace Tarnwick::BattleTests {
namespace {

class AnimationState : public BattleFixture {
protected:
    AnimationState() : animations(AddSystem<AnimationStateSystem>()) {}

    // GiveVisual also adds the speeds 2 and 3, which is why a played change shows up as "walk 2"
    // and "attack 3" after its state.
    Entity Unit() {
        const Entity unit = Spawn({});
        GiveVisual(unit);
        return unit;
    }

    AnimationStateSystem& animations;
};

TEST_F(AnimationState, ChangesWaitForTheRunAndAreAllAppliedInTheirOrder) {
    const Entity unit = Unit();
    animations.QueueChange(unit, AnimationStates::WALKING);
    animations.QueueChange(unit, AnimationStates::IDLE);
    EXPECT_THAT(AnimatorOf(unit).Calls, IsEmpty());

    // One change writes three lines, the state and then both speeds, so two changes make the six
    // that are counted again after the second run.
    Step();
    EXPECT_THAT(AnimatorOf(unit).Calls, ElementsAre("state 1", "walk 2", "attack 3", "state 0", "walk 2", "attack 3"));
    Step();
    EXPECT_EQ(AnimatorOf(unit).Calls.size(), 6u) << "The queue is empty after a run.";
}

TEST_F(AnimationState, AUnitThatLostItsVisualOrSpeedsIsPassedOver) {
    const Entity unit = Unit();
    const Entity other = Unit();
    animations.QueueChange(unit, AnimationStates::ATTACK);
    animations.QueueChange(other, AnimationStates::ATTACK);
    // Each unit lacks a different half: this one keeps its animator, the other its speeds. Only
    // this one's calls can be read afterwards, since AnimatorOf needs the visual.
    unit.Remove<AnimationSpeedComponent>();
    other.Remove<AVisualComponent>();

    Step();
    EXPECT_THAT(AnimatorOf(unit).Calls, IsEmpty());
}

TEST_F(AnimationState, AChangeForADeletedUnitDoesNotReachTheUnitInItsSlot) {
    const Entity dead = Unit();
    animations.QueueChange(dead, AnimationStates::DIE);
    manager.DeleteEntity(dead);
    const Entity heir = Unit();
    ASSERT_EQ(heir.id, dead.id) << "The freed slot is the next one handed out.";
    // Both changes now wait under the same id. If the dead unit's were matched by id alone, the
    // heir would record three more calls ahead of these.
    animations.QueueChange(heir, AnimationStates::WALKING);

    Step();
    EXPECT_THAT(AnimatorOf(heir).Calls, ElementsAre("state 1", "walk 2", "attack 3"));
}

TEST_F(AnimationState, AStunnedUnitStaysPausedWhenTheBattleResumes) {
    const Entity free = Unit();
    const Entity stunned = Unit();
    stunned.Add(StunComponent{});

    events->Pause();
    events->Unpause();
    EXPECT_THAT(AnimatorOf(free).Calls, ElementsAre("pause", "unpause"));
    EXPECT_THAT(AnimatorOf(stunned).Calls, ElementsAre("pause"));
}

TEST_F(AnimationState, AWinStopsTheMinionsAndTurnsTheHeroToTheCamera) {
    const Entity player = SpawnPlayer({});
    const Ref<AVisualComponent> visual = GiveVisual(player);
    const auto module = visual->GetSceneObject()->AddComponent<AnimatedPlayerVisualModule>();
    // This replaces the recording animator, so AnimatorOf, which casts to that class, must not be
    // used on the hero from here on.
    visual->Animated = module;
    player.Add(MovementComponent({1, 0, 0}, 1));
    const Entity minion = SpawnMinion({}, MinionKind());
    GiveVisual(minion);
    minion.Add(MovementComponent({1, 0, 0}, 1));

    events->PlayerWin();
    EXPECT_FALSE(minion.Has<MovementComponent>());
    EXPECT_THAT(AnimatorOf(minion).Calls, ElementsAre("state 102", "unpause"));
    SteppedWorld::Step(3);

    EXPECT_FALSE(player.Has<MovementComponent>());
    EXPECT_NEAR(module->GetTransform()->GetLocalEulerAngles().y, 180, 1e-3f);
}

TEST_F(AnimationState, TheEndingPassesOverAUnitThatTookTheSlotOfAMinionDeletedMeanwhile) {
    const Entity player = SpawnPlayer({});
    player.Add(MovementComponent({1, 0, 0}, 1));
    const Entity first = SpawnMinion({}, MinionKind());
    GiveVisual(first);
    const Entity second = SpawnMinion({}, MinionKind());
    GiveVisual(second);

    events->PlayerWin();  // The first minion's ending waits a frame for the walking hero to stand.
    manager.DeleteEntity(second);
    const Entity heir = Unit();
    ASSERT_EQ(heir.id, second.id);
    // Gives the heir something to lose: an ending that went by id alone would take this movement
    // away, as it does for a minion.
    heir.Add(MovementComponent({1, 0, 0}, 1));
    SteppedWorld::Step(3);

    EXPECT_THAT(AnimatorOf(first).Calls, testing::Contains("state 102"));
    EXPECT_TRUE(heir.Has<MovementComponent>());
    EXPECT_THAT(AnimatorOf(heir).Calls, testing::Not(testing::Contains("state 102")));
}

TEST_F(AnimationState, ALossKeepsTheHeroTurnedAsItWas) {
    const Entity player = SpawnPlayer({});
    const Ref<AVisualComponent> visual = GiveVisual(player);
    const auto module = visual->GetSceneObject()->AddComponent<AnimatedPlayerVisualModule>();
    visual->Animated = module;
    // 30 differs from both 0 and the 180 of a win, so a reset would fail the test as surely as a
    // turn.
    module->GetTransform()->SetLocalEulerAngles({0, 30, 0});

    events->PlayerLose();
    SteppedWorld::Step(3);
    EXPECT_NEAR(module->GetTransform()->GetLocalEulerAngles().y, 30, 1e-3f);
}

}  // namespace
}  // namespace Tarnwick::BattleTests
