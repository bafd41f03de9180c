/*
 * Runs tweens against a small lamp and a scene object, stepping the fixture's clock by hand and
 * comparing what the tweens wrote with values worked out beforehand. Callbacks append words to one
 * shared string, so a single comparison checks both which callbacks ran and in what order. Alpha
 * is sampled every quarter second and printed to two decimals. The fixture registers the tweens in
 * its constructor, before a test body starts one.
 */
#include "platform/tween/Module.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "support/allocations/AllocationCount.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

struct Lamp : Object {
    float GetAlpha() const { return Alpha; }
    void SetAlpha(float value) { Alpha = value; }

    float Alpha = 0;
    Color Glow;
};

class Tweening : public SceneFixture {
protected:
    Tweening() { RegisterTweens(); }

    std::function<void()> Note(std::string text) {
        return [this, text] { notes += text + " "; };
    }
    // Linear easing makes alpha proportional to time, so a fade from 0 to 1 over one second reads
    // 0.25 after one quarter.
    Tween FadeTo(float alpha, float seconds) { return Tweens::Fade(lamp, alpha, seconds).Eased(Ease::Linear); }
    /// The lamp's alpha after each of that many quarter seconds.
    std::string Watch(int quarters) {
        std::string seen;
        for (int i = 0; i < quarters; ++i) {
            StepSeconds(0.25f);
            seen += Format("{0:0.##} ", lamp->Alpha);
        }
        return seen;
    }

    Ref<Lamp> lamp = Make<Lamp>();
    Ref<SceneObject> box = SceneObject::Create("Box");
    Ref<Transform> pose = box->GetTransform();
    std::string notes;
};

TEST(Eases, JoinTheirEndsAndHaveTheirKnownShapes) {
    for (const Ease ease : EnumValues<Ease>()) {
        EXPECT_NEAR(Evaluate(ease, 1e-5f), 0, 0.01f) << ToString(ease);
        EXPECT_NEAR(Evaluate(ease, 1 - 1e-5f), 1, 0.01f) << ToString(ease);
    }
    // The default ease matches 1 - (1 - t)^2, as 1 - 0.75^2 = 0.4375. InBack is below zero here
    // because it first pulls back past its start.
    const std::pair<Ease, float> atOneQuarter[] = {
        {Ease::Default, 0.4375f}, {Ease::InSine, 0.0761f},    {Ease::InOutCubic, 0.0625f}, {Ease::InExpo, 0.0055f},
        {Ease::InBack, -0.0641f}, {Ease::OutBounce, 0.4727f}, {Ease::OutQuint, 0.7627f}};
    for (const auto& [ease, value] : atOneQuarter) EXPECT_NEAR(Evaluate(ease, 0.25f), value, 1e-3f) << ToString(ease);
}

TEST_F(Tweening, FromAppliesBeforeTheDelayAndTheEndIsExact) {
    const Tween tween = Tweens::Fade(lamp, 0.1f, 0.5f)
                            .From(0.9f)
                            .Eased(Ease::Linear)
                            .Delayed(0.25f)
                            .OnStart(Note("start"))
                            .OnComplete(Note("replaced"))
                            .OnComplete(Note("complete"))
                            .OnKill(Note("kill"));
    // No frame has run yet, so From writes its value at once. The delay then takes the first
    // quarter, and halfway through the fade alpha is (0.9 + 0.1) / 2 = 0.5.
    EXPECT_EQ(lamp->Alpha, 0.9f);
    EXPECT_EQ(Watch(3), "0.9 0.5 0.1 ");
    EXPECT_EQ(lamp->Alpha, 0.1f);
    tween.Kill();
    // A second OnComplete takes the place of the first, and the kill note appears once even after
    // an explicit Kill.
    EXPECT_EQ(notes, "start complete kill ");
}

TEST_F(Tweening, LoopsRestartReturnOrAddUp) {
    const std::pair<LoopStyle, std::string> cases[] = {{LoopStyle::Restart, "0.63 0.25 0.88 1 "},
                                                       {LoopStyle::Yoyo, "0.63 0.75 0.12 0 "},
                                                       {LoopStyle::Incremental, "0.63 1.25 1.88 2 "}};
    for (const auto& [style, expected] : cases) {
        lamp->Alpha = 0;
        // At 0.5 s the second loop is 0.1005 / 0.3995 = 0.25 through: Restart shows 0.25, Yoyo 1 -
        // 0.25 and Incremental 1 + 0.25. A length of exactly 0.4 would put 0.625 and 0.875 on a
        // rounding tie.
        FadeTo(1, 0.3995f).Looped(2, style);
        EXPECT_EQ(Watch(4), expected);
    }
}

TEST_F(Tweening, KillingLeavesTheValueAndEndsTheWait) {
    const Task<> wait = FadeTo(1, 1).Named("glow").OnComplete(Note("complete")).OnKill(Note("kill")).ToTask();
    Watch(1);
    Tweens::KillNamed("glow");
    // A kill completes the task without an error, so code awaiting the tween goes on although
    // OnComplete never ran.
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_EQ(Watch(1), "0.25 ");
    EXPECT_EQ(notes, "kill ");

    Tweens::Scale(pose, 2, 1);
    // The tween was started on the transform, yet killing by its scene object ends it too.
    Tweens::Kill(box);
    EXPECT_FALSE(Tweens::IsTweening(pose));
}

TEST_F(Tweening, ADestroyedTargetEndsItsTweensAndSequencesQuietly) {
    const Task<> wait = Tweens::Move(box, Vector3::One, 1).OnKill(Note("kill")).ToTask();
    Tweens::NewSequence().AppendInterval(0.5f).AppendCallback(Note("callback")).Append(Tweens::Scale(box, 2, 1));
    // This destroys the box from inside an update, while the other tweens on it are still running,
    // and this tween is itself owned by the box.
    Tweens::Field(lamp, &Lamp::Glow, Color::Red, 0.1f).OnUpdate([&] { DestroyNow(box); }).OwnedBy(box);
    StepSeconds(2);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_EQ(notes, "");
    EXPECT_FALSE(Tweens::Scale(box, 2, 1).IsAlive());
}

TEST_F(Tweening, ASequenceStartsEachTweenFromWhereTheLastEnded) {
    Tweens::NewSequence()
        .Append(FadeTo(1, 0.5f).OnComplete(Note("up")))
        .Join(Tweens::LocalMove(box, Axis::Y, 4, 0.25f))
        .AppendCallback(Note("top"))
        .AppendInterval(0.25f)
        .Append(FadeTo(0.5f, 0.5f))
        .Looped(2)
        .OnComplete(Note("end"));
    // The second fade starts from 1, not from the 0 that alpha held when the sequence was built,
    // hence 0.75 halfway.
    EXPECT_EQ(Watch(4), "0.5 1 1 0.75 ");
    Watch(1);
    // The second loop returns to the first start: 0.5 is halfway from 0 to 1, while starting from
    // the 0.5 just reached would give 0.75.
    EXPECT_EQ(Watch(5), "0.5 1 1 0.75 0.5 ");
    EXPECT_EQ(notes, "up top up top end ");
    EXPECT_EQ(pose->GetLocalPosition().y, 4);
}

TEST_F(Tweening, RewindingWaitsOutTheDelayAgain) {
    const Tween tween = FadeTo(1, 0.5f).Delayed(0.25f);
    Watch(2);
    tween.Rewind();
    EXPECT_EQ(Watch(1), "0 ");
    tween.Play();
    // The leading 0 shows that the rewound tween stood still until Play. Had it run on, the delay
    // would be spent by now and this would begin with 0.5.
    EXPECT_EQ(Watch(3), "0 0.5 1 ");
}

TEST_F(Tweening, OnlyUnscaledAndInstantTweensEndWhileTimeStands) {
    FrameTime::SetScale(0);
    int64_t gold = 0;
    Tweens::After(lamp, 0.1f, Note("scaled"));
    Tweens::After(lamp, 0.1f, Note("unscaled")).Unscaled();
    // A negative duration ends the tween at its first step. The end value has no exact double, so
    // it must arrive without passing through one.
    Tweens::Value<int64_t>(nullptr, 0, INT64_MAX - 1, -1, [&](int64_t value) { gold = value; });
    Watch(1);
    EXPECT_EQ(notes, "unscaled ");
    EXPECT_EQ(gold, INT64_MAX - 1);
}

TEST_F(Tweening, AFailingCallbackEndsOnlyItsOwnTween) {
    FadeTo(9, 1).OnUpdate([] { throw FormatException(); });
    FadeTo(5, 0.25f);
    FadeTo(1, 0.25f);
    // Had the failing tween lived on, it alone would write in the second quarter and leave 4.5.
    EXPECT_EQ(Watch(2), "1 1 ") << "The newest tween writes last.";
    EXPECT_EQ(TakeErrors().size(), 1u);
}

// The interface runs tweens by the dozen in a battle's frames, with callbacks that hold more than a function keeps
// inside.
TEST_F(Tweening, ACallbackRunsWithoutACopyOfItAndMaySetItselfOrAnotherAnew) {
    // 64 characters make the closure allocate when copied, so a copy per call would show in the
    // count.
    const std::string held(64, 'h');
    int32_t updates = 0;
    FadeTo(1, 10).OnUpdate([held, &updates] { ++updates; });
    StepSeconds(0.25f);
    const int64_t before = AllocationCount();
    StepSeconds(1);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(updates, 1);

    Tween replacing = FadeTo(1, 10);
    replacing.OnUpdate([this, held, &replacing] {
        notes += "first ";
        replacing.OnUpdate(Note("second"));
    });
    Tween leaving = FadeTo(1, 10);
    leaving.OnUpdate([this, held, &leaving] {
        notes += "once ";
        leaving.OnUpdate(nullptr).OnComplete(Note("done"));
    });
    // Setting another callback leaves the one that runs in its place.
    Tween keeping = FadeTo(1, 10);
    keeping.OnUpdate([this, held, &keeping] {
        notes += "kept ";
        keeping.OnComplete(Note("ended"));
    });
    Step(3);
    // In the first frame each old callback finishes its own call, and from the second frame on the
    // replacements apply.
    EXPECT_EQ(notes, "first once kept second kept second kept ");
    notes.clear();
    leaving.Complete();
    keeping.Complete();
    // Completing runs the update callback once more before OnComplete, but the first tween has had
    // its update cleared.
    EXPECT_EQ(notes, "done kept ended ");
}

TEST_F(Tweening, MotionsTakeTheirWayAndComeToRest) {
    pose->SetLocalEulerAngles({0, 0, 350});
    Tweens::LocalRotate(box, {0, 0, 30}, 1).Eased(Ease::Linear);
    Tweens::Jump(box, {2, 0, 0}, 3, 1, 1);
    Tweens::PunchScale(box, Vector3::One, 1);
    Step(6);
    EXPECT_NEAR(pose->GetLocalScale().x, 2, 1e-3f);
    Step(24);
    // From 350 to 30 the short way is 40 degrees through 0, so halfway is 350 + 20 = 370, which
    // reads as 10.
    EXPECT_NEAR(pose->GetLocalEulerAngles().z, 10, 0.01f);
    EXPECT_LT(Vector3::Distance(pose->GetPosition(), {1, 3, 0}), 1e-3f);

    Step(30);
    const Tween shake = Tweens::ShakePosition(box, 0.5f);
    Step(6);
    EXPECT_GT(Vector3::Distance(pose->GetPosition(), {2, 0, 0}), 5);
    shake.Complete();
    EXPECT_TRUE(Vector3::Approximately(pose->GetPosition(), {2, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(pose->GetLocalScale(), Vector3::One));
}

}  // namespace
}  // namespace Quorvel
