/*
 * Drives whole scenes one step at a time and checks what their behaviours hear and in what order.
 * Probes and a few smaller behaviours append each callback to one shared string, and a test
 * compares what has gathered there with the expected text, emptying it as it goes. Scenes are
 * built by a helper that makes an object with a probe on it, then moved on by steps, and
 * destruction that is merely asked for shows after the next step. Further tests cover the maths,
 * curves, colours and random numbers, as well as poses, copies, routines, timers, unloading and
 * input.
 */
#include <gmock/gmock.h>

#include <set>

#include "platform/input/Input.h"
#include "platform/math/Curve.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Random.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneInternals.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

std::string trace;

// Hands over the text and leaves the string empty, so the next expectation sees just what was
// recorded since. Tests that read the string directly let it go on growing instead.
std::string TakeTrace() {
    return std::exchange(trace, {});
}

// Accepts a vector within a thousandth of the expected point and prints the actual one for a
// mismatch. It compares plain numbers, so angles must be given in the range they are read back in:
// -30 does not match 330.
MATCHER_P3(IsAt, x, y, z, "") {
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    return Vector3::Distance(arg, Vector3(x, y, z)) < 1e-3f;
}

// The virtual base lets a class that also reaches Object virtually by another way hold a single
// Object rather than two.
class IMarked : public virtual Object {};

// An object that is no component but is held by one. It lets the copying test check that a
// reference lying one object deeper is redirected too.
struct Note : Object {
    static void Describe(TypeBuilder<Note> type) { type.Fields(FIELD(About)); }
    Ref<Transform> About;
};

// Turns callbacks into text and lets a test act from inside any of them. Its described fields are
// the references that the copying test follows.
class Probe : public Behaviour, public IMarked {
public:
    static void Describe(TypeBuilder<Probe> type) {
        type.Base<Behaviour>().Fields(FIELD(Inner), FIELD(Outer), FIELD(Memo));
    }

    // The trace tells how far the routine has come: 1 before its first wait, 2 from the nested
    // routine after one frame, 3 once half a second of scaled time has passed as well.
    Routine Count() {
        trace += "1";
        co_yield Wait::Frame();
        co_yield Nested();
        co_yield Wait::Seconds(0.5f);
        trace += "3";
    }
    Routine Nested() {
        trace += "2";
        co_return;
    }
    // The condition stays false, so this task cannot complete by itself and a test can tell
    // cancelling from finishing.
    Task<> WaitForEver() {
        co_await WaitUntil([] { return false; });
    }

    using Behaviour::Rest;
    using Behaviour::Wake;

    Ref<Probe> Inner;
    Ref<SceneObject> Outer;
    Ref<Note> Memo;
    // Gets the bare name of the callback, such as "update", and runs even while Silent keeps the
    // trace empty.
    std::function<void(std::string_view)> Then;
    bool Silent = false;

private:
    // Writes the entry, such as "a.update ", before it calls Then, because Then may destroy this
    // very probe. Nothing of the probe is touched after that call; keep it last.
    void Record(std::string_view call) {
        if (!Silent) trace += GetName() + "." + std::string(call) + " ";
        if (Then) Then(call);
    }
    void OnCreated() override { Record("created"); }
    void OnEnabled() override { Record("enabled"); }
    void OnStart() override { Record("start"); }
    void OnUpdate() override { Record("update"); }
    void OnLateUpdate() override { Record("late"); }
    void OnDisabled() override { Record("disabled"); }
    void OnDestroyed() override { Record("destroyed"); }
};

/// Leaves the fixed update and the update as the base has them.
class LateOnly : public Behaviour {
public:
    static void Describe(TypeBuilder<LateOnly> type) { type.Base<Behaviour>(); }

private:
    void OnLateUpdate() override { trace += GetName() + ".late "; }
};

/// Takes part in the update as well, where the class it derives from has nothing to do.
class UpdateAndLate final : public LateOnly {
public:
    static void Describe(TypeBuilder<UpdateAndLate> type) { type.Base<LateOnly>(); }

private:
    void OnUpdate() override { trace += GetName() + ".update "; }
};

/// Leaves every frame callback as the base has it; no other test uses it, so that what its class taught is this test's.
class Inert final : public Behaviour {
public:
    static void Describe(TypeBuilder<Inert> type) { type.Base<Behaviour>(); }
};

class SceneTest : public SceneFixture {
protected:
    // The trace is a global and outlives each test, so text left by an earlier one has to go
    // before the first callback is recorded.
    SceneTest() {
        RegisterTypes<Probe, Note, LateOnly, UpdateAndLate, Inert>();
        trace.clear();
    }

    // Sets the activity before it adds the probe. With active false the probe therefore hears
    // nothing yet, and a test can set Then or disable it before the first callback. Without a
    // parent the object becomes a root.
    static Ref<Probe> Add(std::string name, const Ref<Probe>& parent = nullptr, bool active = true) {
        const auto object = SceneObject::Create(std::move(name), parent ? parent->GetTransform() : nullptr);
        object->SetActive(active);
        return object->AddComponent<Probe>();
    }
};

TEST(Math, RotationsFollowTheWorldsAxes) {
    EXPECT_THAT(Quaternion::Euler(0, 90, 0) * Vector3::Forward, IsAt(1, 0, 0));
    // Angles are read back between 0 and 360, so the -30 put in comes out as 330.
    EXPECT_THAT(Quaternion::Euler(20, -30, 40).EulerAngles(), IsAt(20, 330, 40));
    EXPECT_THAT(Quaternion::LookRotation(Vector3::Left).EulerAngles(), IsAt(0, 270, 0));
    EXPECT_THAT(Quaternion::LookRotation(Vector3::Up) * Vector3::Forward, IsAt(0, 1, 0));
    // Opposite directions have a zero cross product, which gives no axis to turn about, yet the
    // result must still be a half turn. The zero direction below has no rotation of its own and
    // yields the identity.
    EXPECT_THAT(Quaternion::FromTo(Vector3::Forward, Vector3::Back) * Vector3::Forward, IsAt(0, 0, -1));
    EXPECT_EQ(Quaternion::LookRotation({}), Quaternion::Identity);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward, Vector3::Right, Vector3::Up), 90);
}

TEST(Math, BoxesCurvesAndColours) {
    // The second vector is the full size, so the box reaches from -1 to 1 on each axis. A ray from
    // z = -5 enters after 4. One from the centre gives -1, as the entry lies behind it, and one
    // that starts beyond the box and points away gives no hit.
    const Bounds box{{}, {2, 2, 2}};
    EXPECT_EQ(box.Raycast({{0, 0, -5}, Vector3::Forward}), 4);
    EXPECT_EQ(box.Raycast({{}, Vector3::Forward}), -1);
    EXPECT_FALSE(box.Raycast({{0, 0, 5}, Vector3::Forward}));
    const Curve line = Curve::Linear(1, 10, 3, 20);
    // 1.5 is a quarter of the way from 1 to 3, so the value is 10 plus a quarter of 10. Outside
    // the two keys the curve holds its end values.
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_EQ(line.Evaluate(-9), 10);
    EXPECT_EQ(line.Evaluate(9), 20);
    EXPECT_EQ(Color::Parse("#c0532C")->ToHex(true), "C0532CFF");
    EXPECT_FALSE(Color::Parse("#12x"));
}

TEST(RandomStream, RepeatsForASeedAndStaysInItsRange) {
    RandomStream first, second;
    std::set<int> seen;
    // Inserting returns the element's place whether or not it was there already, so the
    // dereferenced value is the number just drawn. The upper end is excluded, which leaves -1, 0
    // and 1, while an empty range gives its start.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(*seen.insert(first.Range(-1, 2)).first, second.Range(-1, 2));
    EXPECT_THAT(seen, ElementsAre(-1, 0, 1));
    EXPECT_EQ(first.Range(5, 5), 5);
}

TEST_F(SceneTest, CallbacksRunInOrderFromTheFirstActivation) {
    const auto parent = Add("a", nullptr, false);
    const auto child = Add("b", parent);
    // Disables the component and not its object. Activation then still creates b but does not
    // enable it, which is why b takes part in no pass and is destroyed without a "disabled".
    child->SetEnabled(false);
    EXPECT_EQ(TakeTrace(), "");

    parent->GetSceneObject()->SetActive(true);
    EXPECT_EQ(TakeTrace(), "a.created a.enabled b.created ");
    Step();
    EXPECT_EQ(TakeTrace(), "a.start a.update a.late ");

    // Destroy waits for the step: the reference still holds, and a gets its update and late update
    // once more before it goes. Afterwards the reference tests false and using it throws.
    Destroy(parent->GetSceneObject());
    EXPECT_TRUE(child);
    Step();
    EXPECT_EQ(TakeTrace(), "a.update a.late a.disabled a.destroyed b.destroyed ");
    EXPECT_FALSE(child);
    EXPECT_THROW(child->GetName(), NullReferenceException);
}

TEST_F(SceneTest, EachPassKeepsTheOrderOfEnablingForThoseThatTakePartInIt) {
    const auto first = Add("a");
    SceneObject::Create("l")->AddComponent<LateOnly>();
    const auto second = Add("b");
    EXPECT_EQ(TakeTrace(), "a.created a.enabled b.created b.enabled ");
    Step();
    EXPECT_EQ(TakeTrace(), "a.start b.start a.update b.update a.late l.late b.late ");
    Step();
    EXPECT_EQ(TakeTrace(), "a.update b.update a.late l.late b.late ");

    // Enabled anew, it goes last in each pass; one destroyed leaves no gap.
    first->SetEnabled(false);
    first->SetEnabled(true);
    const auto late = SceneObject::Create("m")->AddComponent<LateOnly>();
    Destroy(second->GetSceneObject());
    Step();
    EXPECT_EQ(TakeTrace(),
              "a.disabled a.enabled b.update a.update l.late b.late a.late m.late b.disabled b.destroyed ");
    late->SetEnabled(false);
    Step();
    EXPECT_EQ(TakeTrace(), "a.update l.late a.late ");
}

TEST_F(SceneTest, AClassThatLeavesAPassAsTheBaseHasItIsAskedOnceForAllItsBehavioursAndNotForItsSubclasses) {
    const auto late = SceneObject::Create("l")->AddComponent<LateOnly>();
    SceneObject::Create("i")->AddComponent<Inert>();
    // The counter runs on across tests, so differences are compared. The limit of 5 below is two
    // passes for LateOnly, the fixed update and the update, and three for Inert, which leaves the
    // late update too.
    uint64_t before = SceneInternals::IdleCallbacks();
    Step();
    // At most once for each pass that each class leaves as it is: none, if an earlier round of the tests taught it.
    EXPECT_LE(SceneInternals::IdleCallbacks() - before, 5u);
    EXPECT_EQ(TakeTrace(), "l.late ");

    // Behaviours of those classes enabled later, and one enabled again, are never asked.
    late->SetEnabled(false);
    late->SetEnabled(true);
    SceneObject::Create("m")->AddComponent<LateOnly>();
    SceneObject::Create("j")->AddComponent<Inert>();
    before = SceneInternals::IdleCallbacks();
    Step();
    Step();
    EXPECT_EQ(SceneInternals::IdleCallbacks(), before);
    EXPECT_EQ(TakeTrace(), "l.late m.late l.late m.late ");

    // A subclass is a class of its own: what its base leaves as it is, it may take part in.
    SceneObject::Create("u")->AddComponent<UpdateAndLate>();
    Step();
    EXPECT_EQ(TakeTrace(), "u.update l.late m.late u.late ");
}

TEST_F(SceneTest, APassThatRestsIsSkippedUntilWokenThroughDisablingAndWakingRejoinsLast) {
    using enum Behaviour::Pass;
    const auto sleeper = Add("s");
    const auto other = Add("o");
    Step();
    TakeTrace();

    // Resting from within its own callback, as a behaviour does once its work is done.
    sleeper->Then = [&](std::string_view call) {
        if (call == "update") sleeper->Rest(Update);
    };
    Step();
    EXPECT_EQ(TakeTrace(), "s.update o.update s.late o.late ");
    // Without this the probe would put itself to rest again at its next update, and the waking
    // below could not be told from it.
    sleeper->Then = nullptr;
    sleeper->SetEnabled(false);
    sleeper->SetEnabled(true);
    Step();
    EXPECT_EQ(TakeTrace(), "s.disabled s.enabled o.update o.late s.late ");

    // Waking twice joins the pass once: a single s.update follows. It comes after o.update because
    // waking, like enabling, puts the behaviour last.
    sleeper->Wake(Update);
    sleeper->Wake(Update);
    Step();
    EXPECT_EQ(TakeTrace(), "o.update s.update o.late s.late ");

    // Woken while disabled, it waits for its enabling.
    sleeper->Rest(Update);
    sleeper->SetEnabled(false);
    sleeper->Wake(Update);
    Step();
    sleeper->SetEnabled(true);
    Step();
    EXPECT_EQ(TakeTrace(), "s.disabled o.update o.late s.enabled o.update s.update o.late s.late ");
}

TEST_F(SceneTest, ACallbackMayDeactivateOrDestroyItsOwnTree) {
    const auto shy = Add("shy", nullptr, false);
    // Runs in "created", the first callback, and switches the object off there. Neither "enabled"
    // nor "disabled" may follow, as the probe was not yet enabled.
    shy->Then = [&](auto) { shy->GetSceneObject()->SetActive(false); };
    shy->GetSceneObject()->SetActive(true);
    EXPECT_EQ(TakeTrace(), "shy.created ");
    DestroyNow(shy);

    for (const std::string_view moment : {"created", "enabled", "update", "disabled", "destroyed"}) {
        const Ref<SceneObject> root = Add("root", nullptr, false)->GetSceneObject();
        const auto child = Add("child", root->GetComponent<Probe>());
        // Both branches have type void, so a single expression either destroys the tree, the
        // calling child included, or does nothing.
        child->Then = [&](auto call) { call == moment ? DestroyNow(root) : void(); };
        root->SetActive(true);
        Step();
        // "disabled" and "destroyed" do not come up in the step, so this brings them about. For
        // the earlier moments the tree is gone by now and the child reference is false.
        if (child) DestroyNow(child->GetSceneObject());
        EXPECT_FALSE(root || child) << moment;
    }

    // Components that an earlier one destroys while the pass that switches them on runs hear nothing of it, beside it
    // or below it.
    TakeTrace();
    const auto first = Add("first", nullptr, false);
    const auto beside = first->GetSceneObject()->AddComponent<Probe>();
    const auto below = Add("below", first);
    first->Then = [&](auto call) {
        if (call != "enabled") return;
        DestroyNow(beside);
        DestroyNow(below);
    };
    first->GetSceneObject()->SetActive(true);
    EXPECT_EQ(TakeTrace(), "first.created first.enabled ");
    EXPECT_FALSE(beside || below);
}

TEST_F(SceneTest, AskingAheadForASwitchChangesNothingAndPassesOverWhatWasDestroyed) {
    const auto root = Add("root");
    const auto child = Add("child", root);
    Add("grandchild", Add("inner", child));
    const auto gone = Add("gone", child);
    // Keeps a reference to the destroyed probe, so that the loop can hand over the object still
    // behind it.
    const Ref<Probe> held = gone;
    DestroyNow(gone->GetSceneObject());
    TakeTrace();
    // Runs two steps past the declared number, so a step out of range must do nothing as well.
    for (int step = 0; step < SwitchAheadSteps + 2; ++step) {
        AskAheadForSwitch(*root, step);
        AskAheadForSwitch(*held.GetEvenIfDestroyed(), step);
    }
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_TRUE(child->IsActiveAndEnabled());
}

TEST_F(SceneTest, AFailingCallbackIsLoggedAndTheOthersRun) {
    // The probe that throws comes first in the pass, so b.update shows that the pass went on after
    // the failure.
    Add("a")->Then = [](auto call) { call == "update" ? throw InvalidOperationException("boom") : void(); };
    Add("b");
    Step();
    EXPECT_THAT(trace, testing::HasSubstr("b.update"));
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("boom")));
}

TEST_F(SceneTest, SearchesFindInterfacesAndRespectActivity) {
    const auto root = Add("root");
    const auto hidden = Add("hidden", root, false);
    const auto deep = Add("deep", Add("shown", root));
    // Root, shown and deep count; hidden is inactive. Included, it stands at index 1, straight
    // after root, because it is root's first child.
    EXPECT_EQ(root->FindAllInChildren<IMarked>().size(), 3u);
    EXPECT_EQ(root->FindAllInChildren<IMarked>(Inactive::Include)[1], hidden);
    EXPECT_EQ(deep->FindAllInParents<Probe>().back(), root);
    // A path may begin below a root object, but a leading slash ties it to the roots, so "/shown"
    // finds nothing. Inactive objects are passed over here, whereas the transform's own search
    // finds them.
    EXPECT_EQ(SceneObject::Find("shown/deep"), deep->GetSceneObject());
    EXPECT_FALSE(SceneObject::Find("/shown") || SceneObject::Find("root/hidden"));
    EXPECT_TRUE(root->GetTransform()->Find("hidden"));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
    const auto parent = Add("parent")->GetTransform();
    const auto child = Add("child")->GetTransform();
    parent->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetPosition({12, 0, 0});
    child->SetParent(parent);
    // The child stands 2 along the world's x axis from the parent, which is the parent's forward
    // after its quarter turn. Divided by the parent's scale of 2 this gives 1 along local z.
    EXPECT_THAT(child->GetLocalPosition(), IsAt(0, 0, 1));
    EXPECT_THAT(child->GetWorldScale(), IsAt(1, 1, 1));
    EXPECT_THAT(child->GetForward(), IsAt(0, 0, 1));
    parent->SetLocalPosition({});
    // The parent moved to the origin, and the child keeps its offset of 2 along world x. The
    // parent cannot then be put under its own child, as that would close a loop.
    EXPECT_THAT(child->GetPosition(), IsAt(2, 0, 0));
    EXPECT_THROW(parent->SetParent(child), InvalidOperationException);
}

TEST_F(SceneTest, APartFollowsEveryMoveAboveItWhicheverPartsWereReadBetween) {
    // Each case reads some of root, arm and hand, moves one of them, and so on; the hand must stand where its chain
    // puts it, however little of the chain was read since the last move.
    const std::vector<std::string> cases{"H R", "H R R", "A R R", "H A R", "A H A R", "H R A R", "R A H R A"};
    for (const std::string& steps : cases) {
        const auto rootProbe = Add("root");
        const auto armProbe = Add("arm", rootProbe);
        const auto root = rootProbe->GetTransform();
        const auto arm = armProbe->GetTransform();
        const auto hand = Add("hand", armProbe)->GetTransform();
        arm->SetLocalPosition({0, 1, 0});
        hand->SetLocalPosition({0, 0, 1});
        // These two follow the moves and give the expected place. For "H A R" they end at 2 and 2,
        // so the hand must stand at (2, 2, 1).
        float rootX = 0;
        float armY = 1;
        for (const char step : steps) {
            // A letter reads that part's world pose, then moves it.
            if (step == 'R') {
                root->GetPosition();
                root->SetLocalPosition({rootX += 2, 0, 0});
            } else if (step == 'A') {
                arm->GetPosition();
                arm->SetLocalPosition({0, armY += 1, 0});
            } else if (step == 'H') {
                hand->GetPosition();
            }
        }
        EXPECT_THAT(hand->GetPosition(), IsAt(rootX, armY, 1)) << steps;
        EXPECT_THAT(arm->GetPosition(), IsAt(rootX, armY, 0)) << steps;
        // Clears the tree before the next case builds one with the same names.
        Destroy(root->GetSceneObject());
        Step();
    }
}

TEST_F(SceneTest, CopiesRemapInnerReferencesAndLeaveNoMemoryBehind) {
    const auto outside = SceneObject::Create("outside");
    // Counted once the outside object exists, as that one lives on to the end of the test. The
    // block below drops its own references before the final count, or they would keep objects
    // alive.
    const int64_t objectsBefore = Object::LiveObjectCount();
    {
        const auto original = Add("a");
        original->Inner = Add("b", original);
        // Closes a loop between a and b. Counting references alone would not free such a pair, so
        // the final count also shows that destroying them lets go of what they hold.
        original->Inner->Inner = original;
        original->Outer = outside;
        original->Memo = Make<Note>();
        original->Memo->About = original->GetTransform();

        const auto copy = Instantiate(original, {1, 2, 3}, {});
        EXPECT_EQ(copy->GetName(), "a(Clone)");
        EXPECT_THAT(copy->Inner->GetTransform()->GetPosition(), IsAt(1, 2, 3));
        EXPECT_EQ(copy->Inner->Inner, copy);
        EXPECT_EQ(copy->Outer, outside);
        EXPECT_EQ(copy->Memo->About, copy->GetTransform());
        Destroy(original->GetSceneObject());
        Destroy(copy->GetSceneObject());
    }
    Step();
    EXPECT_EQ(Object::LiveObjectCount(), objectsBefore);
}

TEST_F(SceneTest, RoutinesFollowScaledTimeAndStopWithTheirObjectWhileTasksLastUntilDestruction) {
    const auto probe = Add("a");
    probe->Silent = true;
    trace.clear();
    probe->StartRoutine(probe->Count());
    EXPECT_EQ(trace, "1");
    FrameTime::SetScale(0.5f);
    // A step is a sixtieth of a second, halved by the scale. The first step ends the frame wait
    // and begins the half second; the other 59 bring 59/120, just short of it, and the next step
    // completes it.
    Step(60);
    EXPECT_EQ(trace, "12");
    Step();
    EXPECT_EQ(TakeTrace(), "123");

    probe->StartRoutine(probe->Count());
    const Task<> task = probe->WaitForEver();
    // Deactivating stops the routine for good at 1 but leaves the task pending. Destroying the
    // probe is what cancels it.
    probe->GetSceneObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(trace, "1");
    EXPECT_FALSE(task.IsCompleted());
    DestroyNow(probe);
    EXPECT_TRUE(task.IsCanceled());
}

// A driver that times its steps runs the timers between them, as a window's run has them on other threads.
TEST_F(SceneTest, TheNextStepsTimeBeginsAheadWithItsTimersAndTheStepGoesOnFromIt) {
    std::vector<int> rang;
    Timer timer([&] { rang.push_back(FrameTime::FrameCount()); });
    // Steps last about 16.7 milliseconds, so the first ends before the timer is due and the
    // second, at about 33.3, rings it.
    timer.Change(TimeSpan::FromMilliseconds(20));
    const int frame = FrameTime::FrameCount();
    const TimeSpan start = Clock::Elapsed();
    Step();
    EXPECT_TRUE(rang.empty());

    FrameLoop::AdvanceToNextStep();
    // The second call changes nothing, as the next step has begun already. The Step that follows
    // uses up that beginning without moving the time or the frame count; the one after it moves on
    // as usual.
    FrameLoop::AdvanceToNextStep();
    EXPECT_THAT(rang, ElementsAre(frame + 2));
    EXPECT_EQ(FrameTime::FrameCount(), frame + 2);
    const TimeSpan begun = Clock::Elapsed();
    Step();
    EXPECT_EQ(FrameTime::FrameCount(), frame + 2);
    EXPECT_EQ(Clock::Elapsed(), begun);
    Step();
    EXPECT_EQ(FrameTime::FrameCount(), frame + 3);
    EXPECT_EQ(Clock::Elapsed() - start, TimeSpan::FromMilliseconds(50));
}

TEST_F(SceneTest, UnloadingASceneSparesWhatWasKept) {
    const auto lost = Add("lost");
    const auto kept = Add("kept");
    kept->GetSceneObject()->KeepAcrossScenes();
    Scene::GetActive()->Unload();
    EXPECT_FALSE(lost);
    EXPECT_EQ(SceneNode::FindAnywhere<Probe>(), kept);
}

TEST_F(SceneTest, ATapShorterThanAStepIsSeenDownThenUp) {
    Input::FeedPointer(PointerEvent::Kind::Down, {5, 6});
    Input::FeedPointer(PointerEvent::Kind::Up, {5, 6});
    // W is not released, so it counts as pressed in the first step alone, while the movement axis
    // still points up in the second.
    Input::FeedKey(InputKey::W, true);
    Step();
    EXPECT_TRUE(Input::WasPointerPressed() && Input::TouchCount() == 1 && Input::WasKeyPressed(InputKey::W));
    Step();
    EXPECT_TRUE(Input::WasPointerReleased() && Input::TouchCount() == 0 && !Input::WasKeyPressed(InputKey::W));
    EXPECT_EQ(Input::MoveAxis(), Vector2::Up);
}

}  // namespace
}  // namespace Quorvel
