#include <gmock/gmock.h>

#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "platform/toolkit/StandsClearOfPanels.h"
#include "runtime/Format.h"
#include "runtime/JsonValue.h"
#include "services/framerate/FramerateManager.h"
#include "services/performance/PerformanceTracker.h"
#include "services/performance/ReportHooks.h"
#include "services/reports/Reports.h"
#include "services/toasts/ToastManager.h"
#include "services/toasts/ToastMessageController.h"
#include "services/updates/UpdateManager.h"
#include "services/vibration/Vibration.h"
#include "support/app_services/AppServices.h"
#include "support/framework/HttpRecorder.h"
#include "support/toolkit/InterfaceTest.h"

namespace Quorvel {
namespace {

class Managers : public InterfaceTest {
protected:
    AppServices services;
};

// Each kind of update numbers its actions from 0 on its own, so the late action and a both hold 0.
TEST_F(Managers, FreedIdsAreReusedAndAnActionMayLeaveDuringItsPass) {
    const auto updates = CommonLocator::Get<IUpdateManager>();
    std::string calls;
    const auto add = [&](char name) { return updates->RegisterUpdateMethod([&calls, name] { calls += name; }); };
    EXPECT_EQ(updates->RegisterLateUpdateMethod([&] {
        // The action removes itself while it runs and then still uses what it captured, so its
        // function must live until it returns.
        updates->UnregisterLateUpdateMethod(0);
        calls += 'l';
    }),
              0);
    for (const char name : {'a', 'b', 'c'}) add(name);
    updates->UnregisterUpdateMethod(1);
    // Freeing an id twice must not list it twice as free: d then takes 1, and e must get the new
    // id 3 and not 1 again.
    updates->UnregisterUpdateMethod(1);
    EXPECT_EQ(add('d'), 1);
    EXPECT_EQ(add('e'), 3);
    Step(2);
    // The first step gives a, d, c, e and the late l; the second gives just the first four. The d
    // stands in the place of b, so the order follows the ids and not the time of registration.
    EXPECT_EQ(calls, "adceladce");
    // An id that was never given out throws, unlike the repeated removal above.
    EXPECT_THROW(updates->UnregisterFixedUpdateMethod(0), ArgumentOutOfRangeException);
}

TEST_F(Managers, AToastSendsTheLastAwayAndLeavesByItself) {
    const auto toasts = CommonLocator::Get<IToastManager>();
    const auto showing = [] { return SceneNode::FindAllAnywhere<ToastMessage>().size(); };
    for (const bool simple : {true, false}) {
        for (const ToastType type : EnumValues<ToastType>()) {
            toasts->ShowToast("Not enough gems to open this chest right now", type, simple);
            // Longer than the last toast needs to leave but shorter than the new one stays, so
            // exactly one is found.
            StepSeconds(0.5f);
            EXPECT_EQ(showing(), 1u);
        }
    }
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("toast");
    // With the half second of the loop, the last toast has had 3 seconds and must be gone without
    // a tap.
    StepSeconds(2.5f);
    EXPECT_EQ(showing(), 0u);

    // With the time scale at 0 the game stands still, yet the toast must show and leave on the
    // same schedule.
    FrameTime::SetScale(0);
    toasts->ShowToast("Paused");
    StepSeconds(1);
    EXPECT_TRUE(IsShowing("Paused"));
    StepSeconds(2);
    EXPECT_EQ(showing(), 0u);
}

TEST_F(Managers, ATappedToastFadesAndGoesBackToThePoolAndFadesInAgainWhenReused) {
    const auto toasts = CommonLocator::Get<IToastManager>();
    const auto showing = [] { return SceneNode::FindAllAnywhere<ToastMessage>().size(); };
    toasts->ShowToast("Tap me");
    StepSeconds(0.5f);
    ASSERT_EQ(showing(), 1u);
    Tap("Close");
    StepSeconds(0.1f);
    EXPECT_EQ(showing(), 1u) << "It fades out first";
    StepSeconds(0.1f);
    // A tapped toast is gone within 0.2 seconds, with a fade that is still running after 0.1.
    EXPECT_EQ(showing(), 0u);

    toasts->ShowToast("Again");
    Step();
    const auto plate = SceneNode::FindAnywhere<ToastMessageController>();
    ASSERT_TRUE(plate);
    // A plate from the pool must start its fade again from low opacity: one step after showing it
    // is still under half, and full 0.3 seconds later.
    EXPECT_LT(plate->GetSceneObject()->GetComponent<CanvasGroup>()->GetAlpha(), 0.5f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(plate->GetSceneObject()->GetComponent<CanvasGroup>()->GetAlpha(), 1);
}

// A toast stands clear of the window under it, whole on the screen: beside its panel, below it or above it, whichever
// is nearer the toast's own place; where no room is left beside the panel but over the window's buttons, over the panel
// and clear of them; and in its own place where no panel stands there.
TEST_F(Managers, AToastStandsClearOfTheWindowUnderIt) {
    const auto toasts = CommonLocator::Get<IToastManager>();
    struct Case {
        const char* window;
        // False marks the case where the toast has to lie over the panel, as there is no room
        // beside it that is clear of the buttons.
        bool besideThePanel;
        const char* where;
    };
    const Case cases[] = {
        {"/Frame: {anchor: Center, size: [900, 900]}", true, "a window in the middle"},
        {"/Frame: {anchor: Top, size: [900, 1100], at: [0, -60]}", true, "a window at the top, room only below"},
        {"/Frame: {anchor: Bottom, size: [900, 1600], at: [0, 30]}", true, "a tall window, room only above"},
        {"/Frame: {anchor: Bottom, size: [900, 300], at: [0, 30]}", true, "a window away from the toast"},
        {"/Frame: {anchor: Bottom, size: [900, 1600], at: [0, 30], /Act: {anchor: Top, size: [600, 150], at: [0, "
         "-150], "
         "Button: {}}}, /Bar: {anchor: Top, size: [1080, 200], Button: {}}",
         false, "a tall window under a bar of buttons, with a button where the toast would stand"},
    };
    const Rect screen = RectTransform::Of(*canvas)->GetScreenRect();
    // Gives nothing for a path the window lacks, since only the last layout has the two buttons.
    const auto rect = [](const Ref<SceneObject>& window, std::string_view path) {
        const auto found = window->GetTransform()->Find(path);
        return found ? std::optional(RectTransform::Of(*found)->GetScreenRect()) : std::nullopt;
    };
    int probes = 0;
    for (const auto& [layout, besideThePanel, where] : cases) {
        // Doubled braces stand for literal ones, so the first text reads Probe1: {/Frame: ...}.
        // The counter gives each window its own name.
        const auto window = ShowYaml(Format("Probe{0}: {{{1}}}", ++probes, layout));
        // Marks the frame as a panel to keep clear of, and has to be there before the toast is
        // shown.
        window->GetTransform()->Find("Frame")->GetSceneObject()->AddComponent<NoticesStandClear>();
        toasts->ShowToast("Not enough gems to open this chest right now");
        StepSeconds(0.5f);
        const auto plate = SceneNode::FindAnywhere<ToastMessageController>();
        ASSERT_TRUE(plate) << where;
        const Rect toast = RectTransform::Of(*plate)->GetScreenRect();
        EXPECT_EQ(toast.Overlaps(*rect(window, "Frame")), !besideThePanel) << where;
        for (const auto* control : {"Frame/Act", "Bar"}) {
            if (const auto button = rect(window, control)) EXPECT_FALSE(toast.Overlaps(*button)) << where;
        }
        // The part of the toast on the screen equals the whole toast, so nothing sticks out.
        EXPECT_EQ(screen.Intersection(toast), toast) << where;
        DestroyNow(window);
        // Lets the toast leave by itself, so that the next case finds its own plate and not this
        // one.
        StepSeconds(3);
    }
}

TEST_F(Managers, TheSmoothRateHoldsWhileAnybodyAsksAndSurvivesARestart) {
    const auto rates = CommonLocator::Get<IFramerateManager>();
    EXPECT_EQ(FrameTime::GetTargetFrameRate(), 60);
    // The first number is the smooth rate and the second the ordinary one.
    rates->SetFramerate(90, 30);
    rates->RequestSmoothMode(canvas.Get());
    rates->RequestSmoothMode(rates.Get());
    rates->ReleaseSmoothMode(canvas.Get());
    // One of the two askers has let go, and the other still holds the smooth rate.
    EXPECT_EQ(FrameTime::GetTargetFrameRate(), 90);
    NewComponent<FramerateManager>()->Initialize();
    // The new manager reads the saved rates but none of the requests, so it starts at the ordinary
    // 30.
    EXPECT_EQ(FrameTime::GetTargetFrameRate(), 30);
}

TEST_F(Managers, VibrationCanBeSwitchedOffForGood) {
    struct Vibrator : Platform::IVibrator {
        bool Vibrate(Platform::VibrationPattern pattern) override {
            Played.push_back(pattern);
            return true;
        }
        std::vector<Platform::VibrationPattern> Played;
    };
    const auto vibrator = Make<Vibrator>();
    Platform::Services().Vibrator = vibrator;

    // The vibrator is already installed, because this object vibrates as soon as it is enabled.
    // That is the one pattern expected at the end.
    const auto buzzer = Spawn("Buzzer: {VibrationTrigger: {vibrationType: Nope, vibrateOnEnabled: true}}");
    CommonLocator::Get<IVibrationManager>()->SetEnabled(false);
    buzzer->SendMessage("Vibrate");
    // A new manager must find the switch still off in what was saved.
    NewComponent<VibrationManager>()->Vibrate();
    EXPECT_EQ(vibrator->Played, std::vector{Platform::VibrationPattern::Nope});
}

TEST_F(Managers, PerformanceReportsReachTheMailWithTheirTextIntactAndAFailedPostIsAWarning) {
    std::vector<std::string> opened;
    Device::SetDesktop({.OpenAddress = [&](const std::string& address) { opened.push_back(address); }});
    NewComponent<OpenMailHook>()->TrackingFinished("FPS 59 & 60 #2\nMemory=30%");
    // Drops the opener, which refers to a local of this test.
    Device::SetDesktop({});
    // Not even the ampersand, the hash or the line break can cut the body short or add a field.
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:?subject=PerformanceTracker%20from%20Tarnwick"
                                               "&body=FPS%2059%20%26%2060%20%232%0AMemory%3D30%25"});

    // Half of 255 is 127.5, cut to 127, which is 7F. The two lines differ in alpha alone and give
    // the same text, so alpha is left out.
    EXPECT_EQ(SlackAttachment::GetHex({1, 0.5f, 0, 0}), "#FF7F00");
    EXPECT_EQ(SlackAttachment::GetHex({1, 0.5f, 0, 1}), "#FF7F00");

    HttpRecorder peer({404});
    const auto post = Slack::Send({.text = "report"}, peer.Address());
    // At most 100 steps, so a post that never completes fails the test and doesn't hang it.
    for (int step = 0; step < 100 && !post.IsCompleted(); step++) Step();
    ASSERT_TRUE(post.IsCompleted());
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(JsonValue::Parse(peer.Requests()[0].Body)["text"].AsString(), "report");
    EXPECT_THAT(diagnostics.Warnings(), testing::Contains(testing::StartsWith("Slack API Error: ")));
}

class SampleCounter final : public IFpsListener {
public:
    void OnFpsCounterUpdate(FpsCounterUpdateData) override {
        // Counted before the hook runs, so the sample in which a listener stops itself is
        // included.
        ++samples;
        if (onSample) onSample();
    }
    void OnTrackingFinished() override { finished = true; }
    std::string GetResult() const override { return {}; }

    std::function<void()> onSample;
    int samples = 0;
    bool finished = false;
};

TEST_F(Managers, AFrameRateListenerMayStopItsOwnTrackingOrStartAnotherWhileItIsTold) {
    const auto module = NewComponent<FpsTrackingModule>();
    const auto first = Make<SampleCounter>();
    const auto second = Make<SampleCounter>();
    const auto third = Make<SampleCounter>();
    module->StartTracking("first", first);
    module->StartTracking("second", second);
    // Runs inside the module's round of notifications, so the list of listeners loses one and
    // gains one while it is being told. As first stops itself here, the hook runs once.
    first->onSample = [&] {
        module->StopTracking("first");
        module->StartTracking("third", third);
    };
    // Frames are stepped until second has three samples, with a limit so that missing samples
    // can't loop for ever.
    for (int frame = 0; frame < 1000 && second->samples < 3; ++frame) {
        Step();
        module->ManualUpdate();
    }
    EXPECT_EQ(first->samples, 1);
    EXPECT_TRUE(first->finished);
    EXPECT_EQ(second->samples, 3);
    // Started during the first of the three samples, third hears the second and the third.
    EXPECT_EQ(third->samples, 2) << "A listener started during a sample hears from the next one on.";
}

}  // namespace
}  // namespace Quorvel
