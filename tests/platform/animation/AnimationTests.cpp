/*
 * Checks how animators, timelines and films move scene objects over time. Most tests share a small
 * house with a door, built from text, which they steer through triggers, parameters, Play or a
 * director. They then advance the frames and read back the state's name and the objects
 * themselves. What a trigger asks for shows only after a step, so one stands between setting it
 * and reading the state.
 */
#include <gmock/gmock.h>

#include "platform/animation/Animator.h"
#include "platform/animation/Module.h"
#include "platform/animation/Timeline.h"
#include "platform/animation/VideoPlayer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Module.h"
#include "support/allocations/AllocationCount.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

// Opening lasts one second, so 0.25 s in, the leaf is at x 1 and its alpha at 0.75. It runs at the
// rate in the parameter Speed, or at the plain rate while that is unset. Close sends it to Shut;
// left alone, it goes on to Ajar, which loops.
constexpr const char* Controllers = R"(
Door:
  Shut: {/Leaf.position: 0 0 0}
  Opening:
    On: Open
    Speed: Speed
    Go: Shut if Close
    Then: Ajar
    Events: [0 Began, .5 Creak loud, 1 Ended]
    /Leaf.position: linear 0 0 0, 4 0 0
    /Lamp.active: step 0, 1 @.5
    /Leaf.ModelRenderer.Tint: linear 1 1 1 1, 1 1 1 0
  Ajar: {Loop: true, Go: Shut if Close, Events: .5 Sway}
)";

class Listener : public Component {
public:
    bool OnMessage(std::string_view name, std::string_view argument) override {
        // Name and argument are joined, so Creak with the argument loud is heard as "Creakloud".
        Heard.push_back(std::string(name) + std::string(argument));
        return true;
    }

    std::vector<std::string> Heard;
};

class Animation : public SceneFixture {
protected:
    Animation() {
        RegisterRender();
        RegisterAnimation();
        // The controller has to be in place before Spawn, since the house's text names it.
        Content::AddFile("animations/test.yaml", Controllers);
        house = Spawn("House: {/Door: {Animator: Door, /Leaf: {ModelRenderer: {}}, /Lamp: {active: false}}}");
        door = house->FindInChildren<Animator>();
    }

    static std::string StateOf(const Ref<Animator>& animator, int layer = 0) {
        return animator->GetCurrentState(layer).Clip->Name;
    }
    Ref<Transform> Part(std::string_view name) const { return house->GetTransform()->FindDescendant(name); }

    Ref<SceneObject> house;
    Ref<Animator> door;
};

TEST_F(Animation, AClipDrivesObjectsAndSendsEachEventOnce) {
    const auto listener = house->AddComponent<Listener>();
    door->SetTrigger("Open");
    StepSeconds(0.25f);
    EXPECT_NEAR(Part("Leaf")->GetLocalPosition().x, 1, 1e-3f);
    EXPECT_NEAR(Part("Leaf")->GetComponent<Renderer>()->Tint.a, 0.75f, 1e-3f);
    EXPECT_FALSE(Part("Lamp")->GetSceneObject()->IsActiveSelf());

    // At 1000 times the rate, the remaining 0.75 s take under a millisecond, so one step passes
    // the marks at 0.5 and 1 together. Neither event may be lost, and the leaf must stop at its
    // last key, 4.
    door->SetFloat("Speed", 1000);
    Step();
    EXPECT_EQ(Part("Leaf")->GetLocalPosition().x, 4);
    EXPECT_TRUE(Part("Lamp")->GetSceneObject()->IsActiveSelf());
    StepSeconds(2);
    EXPECT_THAT(listener->Heard, ElementsAre("Began", "Creakloud", "Ended", "Sway", "Sway"));
    // A looping clip's time goes on counting its turns instead of wrapping to 0.
    EXPECT_NEAR(door->GetCurrentState().NormalizedTime, 2, 1e-3f);
}

TEST_F(Animation, ATriggerWaitsUntilItIsUsedButNotThroughDeactivation) {
    door->SetTrigger("Open");
    // One step takes one transition: Open is used first, and Close stays set until the next step
    // finds it in Opening.
    door->SetTrigger("Close");
    Step();
    EXPECT_EQ(StateOf(door), "Opening");
    Step();
    EXPECT_EQ(StateOf(door), "Shut");

    door->SetTrigger("Open");
    // Both Opens are lost, the one set before the deactivation and the one set during it.
    house->SetActive(false);
    door->SetTrigger("Open");
    house->SetActive(true);
    Step();
    EXPECT_EQ(StateOf(door), "Shut");
}

TEST_F(Animation, AfterStepsThatChangeNothingTheNextChangeIsTakenAtOnce) {
    // Still steps take no transition and are not looked at again; a trigger, a jump or a clip's end then counts.
    Step(10);
    EXPECT_EQ(StateOf(door), "Shut");
    door->SetTrigger("Open");
    Step();
    EXPECT_EQ(StateOf(door), "Opening");
    door->SetFloat("Speed", 1000);
    Step(3);
    EXPECT_EQ(StateOf(door), "Ajar");
    Step(10);
    door->Play("Opening", 0.5f);
    Step();
    EXPECT_EQ(StateOf(door), "Opening");
    door->SetTrigger("Close");
    Step();
    EXPECT_EQ(StateOf(door), "Shut");
}

// A window's reveal fades its parts in by a component's fields, a canvas group's alpha, frame after frame while it
// plays.
TEST_F(Animation, AClipThatDrivesAComponentsFieldStepsWithNothingFromTheHeap) {
    door->SetTrigger("Open");
    // These steps take the transition and begin the clip, so the count covers only a step in its
    // middle. The checks after it show that the clip was still driving the tint; an idle animator
    // would prove nothing.
    Step(2);
    const int64_t before = AllocationCount();
    Step();
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(StateOf(door), "Opening");
    EXPECT_LT(Part("Leaf")->GetComponent<Renderer>()->Tint.a, 1);
}

// A window shown again on its pooled view starts from its first look, on the objects that its clips were bound to.
TEST_F(Animation, StartingOverGoesBackToTheFirstLookWithNothingFromTheHeap) {
    Step();
    door->SetFloat("Speed", 1000);
    door->SetTrigger("Open");
    Step(3);
    ASSERT_EQ(StateOf(door), "Ajar");
    const int64_t before = AllocationCount();
    door->StartOver();
    // No time passes here, so the leaf's return from 4 to 0 is the first state's pose and not the
    // result of playing.
    door->Advance(0);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(StateOf(door), "Shut");
    EXPECT_EQ(Part("Leaf")->GetLocalPosition().x, 0);
    EXPECT_EQ(door->GetFloat("Speed", -1), -1) << "No parameter is left set.";
    door->SetTrigger("Open");
    Step();
    EXPECT_EQ(StateOf(door), "Opening");
}

TEST_F(Animation, DisablingFreezesAndDeactivatingStartsOver) {
    door->SetEnabled(false);
    // Play is accepted while the animator is disabled, but its time then stands still. Once
    // enabled, the leaf is at 4 times 0.5, give or take the one step since.
    door->Play("Opening", 0.5f);
    Step(5);
    EXPECT_EQ(door->GetCurrentState().NormalizedTime, 0.5f);
    door->SetEnabled(true);
    Step();
    EXPECT_NEAR(Part("Leaf")->GetLocalPosition().x, 2, 0.1f);

    door->SetEnabled(false);
    house->SetActive(false);
    Step();
    EXPECT_EQ(StateOf(door), "Shut");
}

TEST_F(Animation, AnEventMayDestroyItsOwnAnimator) {
    // Began sits at time 0, so the house goes while the animator is inside its own step with later
    // events still to send. A reference to a destroyed object then tests false.
    door->ClipEvent.Add([&] { DestroyNow(house); });
    door->SetTrigger("Open");
    door->SetFloat("Speed", 1000);
    Step(2);
    EXPECT_FALSE(door);
}

TEST_F(Animation, EveryRigActsOverItsWalkAndComesBackFromDeath) {
    for (const std::string rig : {"Biped", "Beast", "Floater", "Blob"}) {
        SCOPED_TRACE(rig);
        const auto animator = NewComponent<Animator>();
        animator->SetController(Assets::Load<AnimatorController>(rig));
        animator->SetBool("Walking", true);
        // These acts are ended by a second trigger, sent one step after the first; the others must
        // end by themselves within 1.5 s.
        const std::map<std::string, std::string> endedBy{
            {"ChargeStart", "ChargeStop"}, {"Jump", "Land"}, {"ShieldSlam", "ShieldGetUp"}, {"LaserStart", "LaserEnd"}};
        for (const char* trigger : {"Attack", "Attack2", "DoubleAttack", "TripleAttack", "Shoot", "Shoot2",
                                    "ShootSpecial", "Wave", "SpecialAction1", "SpecialAction2", "SpecialAction3",
                                    "SpecialAction4", "ChargeStart", "Jump", "ShieldSlam", "LaserStart"}) {
            animator->SetTrigger(trigger);
            Step();
            // Acts play on layer 1, over the walk on layer 0. A trigger added to the list needs a
            // clip with bone tracks in all four rigs.
            EXPECT_FALSE(animator->GetCurrentState(1).Clip->BoneTracks.empty()) << trigger;
            if (endedBy.contains(trigger)) animator->SetTrigger(endedBy.at(trigger));
            StepSeconds(1.5f);
            EXPECT_EQ(StateOf(animator) + StateOf(animator, 1), "WalkRest") << trigger;
        }
        animator->SetTrigger("Die");
        StepSeconds(3);
        EXPECT_EQ(StateOf(animator), "Die");
        animator->SetTrigger("Revive");
        StepSeconds(1);
        EXPECT_EQ(StateOf(animator), "Walk");
    }
}

TEST_F(Animation, ASocketFollowsItsBone) {
    const auto hero =
        Spawn("Hero: {at: [10, 0, 0], ModelRenderer: Necromancer, Animator: Biped, /Hand: {BoneSocket: HandR}}");
    const auto hand = hero->GetTransform()->Find("Hand");
    Step();
    const Vector3 atRest = hand->GetPosition();
    // The hero stands at x 10, so the hand is half a unit to its side, where the bone is, and not
    // at the hero's origin.
    EXPECT_NEAR(atRest.x, 10.5f, 0.1f);
    hero->GetComponent<Animator>()->SetTrigger("Shoot");
    StepSeconds(0.2f);
    EXPECT_GT(hand->GetPosition().z, atRest.z + 0.2f);
}

TEST_F(Animation, ATimelineDrivesItsBindingsAndReportsItsEnd) {
    Content::AddFile("assets/test.yaml", R"(
Visit(Timeline):
  Tracks:
    - !AnimationTrack {Name: Door, Clips: [[1, 1, !AnimationContent [Door, Opening]]]}
    - !ActivationTrack {Name: Guest, Clips: [[2, 1]]}
)");
    // With the door's own animator off, only the timeline can move the leaf.
    door->SetEnabled(false);
    const auto guest = SceneObject::Create("Someone");
    const auto director = house->AddComponent<TimelineDirector>();
    int stops = 0;
    director->Stopped.Add([&] { ++stops; });
    director->SetTimeline(Assets::Load<Timeline>("Visit"));
    director->SetBinding(director->GetTimeline()->Tracks[1], guest);
    director->Play();
    StepSeconds(1.5f);
    // Clips give start and length: at 1.5 s the door's clip is half through, and the guest's,
    // starting at 2, has not begun.
    EXPECT_NEAR(Part("Leaf")->GetLocalPosition().x, 2, 0.1f);
    EXPECT_FALSE(guest->IsActiveSelf());
    StepSeconds(3);
    // At 4.5 s both clips are over, and the guest stays active.
    EXPECT_TRUE(guest->IsActiveSelf());
    EXPECT_EQ(stops, 1);
}

TEST_F(Animation, AFilmShowsItsTemplateAndEndsWhileTheGameIsPaused) {
    AddTemplates("Reel: {}");
    Content::AddFile("assets/test.yaml", "Short(VideoClip): {Template: Reel, Length: 2}");
    const auto player = NewComponent<VideoPlayer>();
    int ends = 0;
    player->Ended.Add([&] { ++ends; });
    // The file name without its extension picks the clip, here Short.
    player->SetAddress("https://example.com/films/Short.mp4");
    player->Prepare();
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(SceneObject::Find("Reel(Clone)"));

    // The film must run on time that this scale does not touch: it still shows at 1.9 s and ends
    // once after its 2 s.
    FrameTime::SetScale(0);
    player->Play();
    StepSeconds(1.9f);
    EXPECT_TRUE(SceneObject::Find("Reel(Clone)"));
    EXPECT_EQ(ends, 0);
    StepSeconds(3);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace Quorvel
