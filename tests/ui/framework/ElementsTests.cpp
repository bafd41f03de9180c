/*
 * Exercises the shared interface pieces on small scenes written as YAML: buttons and their lock,
 * dialogs, images, bars, the wheel, playables, tweens, scrolling, pools and registers. A test
 * builds its scene, acts through taps or direct calls, moves the clock by steps or by awaiting a
 * task, and then reads the objects back. Durations are taken from the frame clock, so they follow
 * the stepped time. Where a call hands back a task, the tests also check how it ended, since a
 * cancelled playable finishes normally while a cancelled tween wait does not.
 */
#include "data/assets/AssetManager.h"
#include "platform/tween/Tweens.h"
#include "support/allocations/AllocationCount.h"
#include "support/ui/UiTest.h"
#include "ui/elements/Dialogs.h"
#include "ui/elements/IconButtons.h"
#include "ui/elements/ProgressBars.h"
#include "ui/elements/Widgets.h"
#include "ui/extension/CommonListRegister.h"
#include "ui/extension/DictionaryParameters.h"
#include "ui/extension/Pooler.h"
#include "ui/extension/Scrolling.h"
#include "ui/extension/playables/SimpleWheelOfFortune.h"

namespace Quorvel {
namespace {

using Elements = UiTest;

// Binds the confirm button at each showing, because a hidden dialog is used again with new data.
// The confirm action runs without hiding the dialog, so a test can tap it more than once.
struct QuestionDialog : ADialog<ADialogData> {
    Task<> OnShow(Ref<ADialogData> data) override {
        cancel->SetLabel("Abandon");
        const auto ok = GetTransform()->FindDescendant("OkButton")->GetComponent<UIButton>();
        ok->SetLabel("Yes");
        ok->AddEventTrigger(data->OnConfirmAction);
        co_return;
    }
};

/// Loads end when the test says so.
struct SlowAssets : AssetManager {
    // Holds a load until the test completes the entry of its key. Indexing creates a missing
    // entry, so the test and the load may come to it in either order.
    Task<Ref<Object>> Load(AssetKind kind, std::string key) override {
        co_await Pending[key].GetTask();
        co_return co_await AssetManager::Load(kind, key);
    }
    // Records the key and releases nothing, so the order of releases can be compared afterwards.
    void ReleaseAsset(const Ref<Object>& asset) override { Released.push_back(As<Asset>(asset)->GetKey()); }

    std::map<std::string, TaskCompletionSource<>> Pending;
    std::vector<std::string> Released;
};

TEST_F(Elements, TheLockSparesChosenKeysAndRestoresEachButtonsState) {
    ShowYaml(R"(
Three(Column):
  /Free(Button): {UIButton: {key: free}}
  /Late(Button): {UIButton: {isNewStateFunctionality: true}}
  /Dull(Button): {}
)");
    const auto actions = CommonLocator::Get<IActionRegister>();
    std::string clicks;
    const auto bind = [&](std::string name) {
        Find<UIButton>(name)->AddEventTrigger([&clicks, name] { clicks += name; });
    };
    // Taps by position, since a locked button must be tappable in order to show that nothing
    // happens. The exchange returns the clicks and empties them for the next round.
    const auto tapAll = [&] {
        for (const char* name : {"Free", "Late", "Dull"}) TapAt(Find(name)->GetPosition().XY());
        return std::exchange(clicks, "");
    };
    // The subscriber writes the key in angle brackets, so the text also shows that it runs before
    // the button's own trigger. The two buttons without a key never appear in brackets.
    actions->OnButtonSubscribe(root, [&](Ref<IUIAction> button) { clicks += "<" + button->Key() + ">"; });
    // Free is bound twice yet each tap adds its name once: a new trigger replaces the earlier one.
    for (const char* name : {"Free", "Free", "Dull"}) bind(name);
    Find<UIButton>("Dull")->SetState(UIButtonState::DisabledWithInteraction);

    actions->DisableButtons({"free"});
    // Late gets its trigger and its state while the lock is on. Neither may open it early, and
    // both must hold once the lock is lifted.
    bind("Late");
    Find<UIButton>("Late")->SetState(ButtonState::Default);
    EXPECT_EQ(tapAll(), "<free>Free");
    actions->EnableButtons();
    EXPECT_EQ(tapAll(), "<free>FreeLateDull");
    EXPECT_TRUE(Find<UIButton>("Dull")->LooksDisabled());

    // Switched off by its owner and not by the lock, so another EnableButtons must leave it off.
    Find<UIButton>("Free")->SetInteractable(false);
    actions->EnableButtons();
    EXPECT_EQ(tapAll(), "LateDull");
}

TEST_F(Elements, EachDialogsCancelHidesItsOwnDialogFirst) {
    RegisterTypes<QuestionDialog>();
    AddTemplates("Question(Dialog): {QuestionDialog: {}}");
    Show("Screen");
    // Puts the screen beneath the dialogs, so that they are drawn over it and get the taps first.
    canvas->SortingOrder = -1;
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    const auto ask = [&](std::function<void()> onCancel) {
        const auto data = Make<ADialogData>();
        data->DialogAssetKey = "Question";
        data->HeaderText = "Your last battle was interrupted. Go back to it?";
        data->OnCancelAction = onCancel;
        return Await(dialogs->Show<QuestionDialog>(data));
    };
    bool wasHiddenByThen = false;
    // The cancel action looks whether the dialog's button still shows. A true value proves that
    // the dialog was hidden before its action ran.
    const auto first = ask([&] { wasHiddenByThen = !IsShowing("Abandon"); });
    const auto second = ask(nullptr);
    EXPECT_TRUE(dialogs->HasOpenThisDialog(second));
    // Hides the latest dialog, the second, so the tap on Abandon below reaches the first one and
    // its action.
    dialogs->Hide();
    StepSeconds(0.5f);
    Screenshot("dialog");
    Tap("Abandon");
    EXPECT_TRUE(wasHiddenByThen);

    // The hidden instance comes back from the pool. Its cancel action is empty this time, and the
    // tap must still hide it.
    EXPECT_EQ(ask(nullptr), second);
    StepSeconds(0.5f);
    Tap("Abandon");
    EXPECT_FALSE(IsShowing("Abandon"));
}

// A stage's buy button opened its dialog, whose confirm lies under the same finger: the second tap of a double tap
// bought the stage with gems before the dialog had even faded in.
TEST_F(Elements, ADialogTakesNoTapWhileItAppearsAndSwallowsIt) {
    RegisterTypes<QuestionDialog>();
    AddTemplates("Question(Dialog): {QuestionDialog: {}}");
    // Under fills the screen, so a tap that slipped past the dialog would be counted there.
    ShowYaml(R"(
Below(Screen):
  /Under(Button): {size: [1080, 1920], UIButton: {}}
)");
    canvas->SortingOrder = -1;
    int under = 0;
    Find<UIButton>("Under")->AddEventTrigger([&under] { ++under; });
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    int confirms = 0;
    Ref<QuestionDialog> dialog;
    const auto show = [&] {
        const auto data = Make<ADialogData>();
        data->DialogAssetKey = "Question";
        data->OnConfirmAction = [&confirms] { ++confirms; };
        dialog = Await(dialogs->Show<QuestionDialog>(data));
    };
    const auto tapYes = [&] { TapAt(dialog->GetTransform()->FindDescendant("OkButton")->GetPosition().XY()); };

    // Taps at once and after 0.1 seconds reach neither the confirm nor the button below; one after
    // the full appearing time counts.
    show();
    tapYes();
    StepSeconds(0.1f);
    tapYes();
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(under, 0);
    StepSeconds(ADialogBase::AppearingSeconds);
    tapYes();
    EXPECT_EQ(confirms, 1);

    // Hidden as it appears and shown again from the pool, it waits anew: the end of its first showing's wait leaves
    // the second's alone.
    dialogs->Hide();
    show();
    StepSeconds(0.2f);
    dialogs->Hide();
    show();
    // This tap comes 0.15 seconds into the new showing but 0.35 seconds after the one before it
    // began. It must be ignored, and 0.2 seconds later the next one is taken.
    StepSeconds(0.15f);
    tapYes();
    EXPECT_EQ(confirms, 1);
    StepSeconds(0.2f);
    tapYes();
    EXPECT_EQ(confirms, 2);
    EXPECT_EQ(under, 0);
}

TEST_F(Elements, OnlyTheLatestImageRequestCounts) {
    const auto assets = NewComponent<SlowAssets>();
    assets->Initialize();
    const auto image = Show("LoadedIcon")->GetComponent<UIAddressableImage>();
    image->SetImage("Coin");
    image->SetImage("Gem");
    // Completes the loads in the wrong order: Coin arrives last, but Gem was asked for last and
    // must stay.
    assets->Pending["Gem"].SetResult();
    assets->Pending["Coin"].SetResult();
    EXPECT_EQ(image->GetSprite()->GetKey(), "Gem");

    image->SetImage("Star");
    image->Clear();
    assets->Pending["Star"].SetResult();
    EXPECT_FALSE(image->IsActiveAndEnabled());
    // Coin is let go although it was never shown, Gem when the image moves on, and Star because
    // the image was cleared before it arrived.
    EXPECT_EQ(assets->Released, (std::vector<std::string>{"Coin", "Gem", "Star"}));
}

TEST_F(Elements, TimesShowTheirTwoLargestParts) {
    // 3930 seconds are 1 hour, 5 minutes and 30 seconds, shown as 01:05, while 330 have no hours
    // and show minutes and seconds. 93900 are a day, 2 hours and 5 minutes, of which the day is
    // left out. Negative time shows as zero.
    const std::pair<int, const char*> cases[] = {{3930, "01:05"}, {330, "05:30"}, {93900, "02:05"}, {-90, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ProgressBar::FormatTime(TimeSpan::FromSeconds(seconds)), text);
}

TEST_F(Elements, WidgetsBarsAndTheWheelShowWhatTheyAreGiven) {
    ShowYaml(R"(
Sheet(Window):
  text: Elements
  /Frame:
    /Buttons(Row): {/Buy(AmountButton): {}, /Dull(GreenButton): {text: Too dear}}
    /Small(Row): {/Switch(SwitchButton): {}, /Off(SwitchButton): {}, /Pick(LoadedIconButton): {}, /Cost(ValueWidget): {}}
    /Progress(TimerBar): {}
    /Timer(TimerBar): {}
    /Wear(SegmentBar): {}
    /Reels(Row):
      /Reel*3(Reel): {/Item/Prize(LoadedIcon): {}}
)");
    Find<UIIconStrokeAmountButton>("Buy")->SetupButton("Buy", "Gem", 80);
    Find<UIButton>("Dull")->SetState(ButtonState::DisabledWithInteraction);
    Find<UIIconButton>("Pick")->SetImage("Energy");
    Find<ValueWidget>("Cost")->LoadIconStrokeImage(0, "Coin");
    Find<ValueWidget>("Cost")->SetupColorAmount(5, 10);
    Find<ProgressBar>("Progress")->ShowProgressLeft(0.6f);
    Find<ProgressBar>("Timer")->IsTimerActive(true);
    Find<ProgressBar>("Timer")->ShowTimeLeft(TimeSpan::FromSeconds(330));
    Find<ProgressBarSegment>("Wear")->Setup(7, 7);
    // A smaller setup follows a full one, so parts left over from the first would spoil the counts
    // of lights and separators below.
    Find<ProgressBarSegment>("Wear")->SetupWearOut(5, 3);
    std::string states;
    Find<UIToggleButton>("Switch")->AddEventTriggerToggle([&](int state) { states += std::to_string(state); });
    for (int tap = 0; tap < 3; ++tap) Tap("Switch");
    // The toggle reports its new state: three taps give on, off, on. It ends switched on, so its
    // knob must stand to the right of the untouched one's.
    EXPECT_EQ(states, "101");

    const auto reels = canvas->FindAllInChildren<WheelPlayable>();
    const auto prize = [&](int reel) { return reels[reel]->FindInChildren<UIAddressableImage>(Inactive::Include); };
    int draws = 0;
    // The first callback puts a picture on a reel and the second supplies the fillers that pass
    // by, Coin and Energy in turn. Counting the draws shows how many fillers a spin asks for.
    const SimpleWheelOfFortune<std::string> wheel(
        reels, [&](int reel, std::string key) { prize(reel)->SetImage(key); },
        [&] { return ++draws % 2 ? "Coin" : "Energy"; });
    const float start = FrameTime::Now();
    const Task<> spin = wheel.Spin({"Gem", "Star", "Gift"}, WheelOfFortuneConfig::ShortSpin());
    StepSeconds(1.5f);
    Screenshot("elements");
    Await(spin);
    EXPECT_NEAR(FrameTime::Now() - start, 2.9f, 0.15f);
    EXPECT_EQ(draws, 6);
    EXPECT_GT(Find("Switch/Knob")->GetLocalPosition().x, Find("Off/Knob")->GetLocalPosition().x);
    EXPECT_TRUE(prize(1)->IsSameAssetKeyLoaded("Star"));
    // The reel must come to rest exactly at its origin, or the prize would stand off centre.
    EXPECT_EQ(reels[1]->GetTransform()->GetLocalPosition().y, 0);
    EXPECT_EQ(Find("Wear")->GetChildCount(), 6);
    EXPECT_EQ(Inspector::FindByName("Wear/Light").size(), 3u);
    EXPECT_EQ(Inspector::FindByName("Wear/Separator").size(), 2u);
    EXPECT_TRUE(OverflowingTexts().empty());
}

TEST_F(Elements, PlayablesTakeTheTimeOfTheirParts) {
    ShowYaml(R"(
Stage:
  /Short: {BumpInPlayable: {duration: 0.5}}
  /Long: {BumpInPlayable: {duration: 1}}
  /Together: {PlayableGroup: {playAtOnce: true, playables: [Short, {Playable: Long, WaitForCompletition: false}]}}
  /InTurn: {PlayableGroup: {playables: [{PlayableName: Short, DelayAfter: 0.5}, Long, {Playable: Long, IsDisabled: true}]}}
  /Steps: {PlayableSequence: {playables: [{Playable: Short, Delay: 1}], nextPlayable: Long}}
  /Blink: {CanvasGroup: {}, FadeInOut: {Loops: 2, cycleDuration: 0.6}}
  /Swap(Text): {TextChangedPlayable: {label: .}}
)");
    // Together ends with Short, as Long is not waited for. InTurn adds 0.5, a pause of 0.5 and 1,
    // and skips the disabled part. Steps adds a delay of 1, then 0.5 and 1 for the next playable.
    // Blink is two cycles of 0.6.
    const std::pair<const char*, float> cases[] = {
        {"Together", 0.5f}, {"InTurn", 2}, {"Steps", 2.5f}, {"Blink", 1.2f}, {"Swap", 0.7f}};
    for (const auto& [name, seconds] : cases) {
        const float start = FrameTime::Now();
        Await(APlayable::GetFirst(name)->Play("New"));
        EXPECT_NEAR(FrameTime::Now() - start, seconds, 0.09f) << name;
    }
    EXPECT_EQ(Find<Label>("Swap")->GetText(), "New");
}

TEST_F(Elements, ACancelledPlayableRewindsAndEndsNormally) {
    const auto object =
        ShowYaml("Card: {PlayableTween: {id: hide, supportCancel: true, config: {tweenType: Scale, duration: 1}}}");
    const Task<> first = APlayable::PlayFirst(Const::Hide, object);
    StepSeconds(0.5f);
    // Hiding plays the same tween again, which cancels the first run: its task ends as a success
    // and the scale is back at 1 before the new run moves it.
    const Task<> second = Extensions::SetActiveAsync(object, false);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(object->GetTransform()->GetLocalScale().x, 1);
    EXPECT_TRUE(object->GetComponent<APlayable>()->IsPlaying());
    // With 0.9 of its 1 second gone the object must still be active. Had the new run gone on from
    // the old one's middle, it would be hidden by now.
    StepSeconds(0.9f);
    EXPECT_TRUE(object->IsActiveSelf());
    Await(second);
    EXPECT_FALSE(object->IsActiveSelf());
}

// The interface waits for its tweens by the dozen in a battle's frames.
TEST_F(Elements, AWaitForATweenEndsWithItTakesNothingFromTheHeapAndIsCancelledByAKillOrItsToken) {
    const auto pose = ShowYaml("Card: {}")->GetTransform();
    // A first wait runs before the count begins, so that whatever is set up once is not charged to
    // the measured one.
    Await(Extensions::ToTask(Tweens::Scale(pose, 2, 0.1f), {}));
    const int64_t before = AllocationCount();
    const Task<> completing = Extensions::ToTask(Tweens::Scale(pose, 3, 0.1f), {});
    StepSeconds(0.2f);
    EXPECT_TRUE(completing.IsCompletedSuccessfully());
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(pose->GetLocalScale().x, 3);

    const Tween killed = Tweens::Scale(pose, 4, 1);
    const Task<> killing = Extensions::ToTask(killed, {});
    // Killed before a frame has passed, so the scale is still 3, which the rewind check further
    // down relies on.
    killed.Kill();
    EXPECT_TRUE(killing.IsCanceled());

    const CancellationTokenSource source;
    const Tween stopped = Tweens::Scale(pose, 5, 1);
    const Task<> stopping = Extensions::ToTask(stopped, source.Token());
    StepSeconds(0.5f);
    source.Cancel();
    EXPECT_TRUE(stopping.IsCanceled());
    EXPECT_FALSE(stopped.IsAlive());
    EXPECT_EQ(pose->GetLocalScale().x, 3) << "A cancelled tween goes back to where it began.";

    // A playable's wait and its caller's on one tween: both end as the tween does.
    const Tween shared = Tweens::Scale(pose, 6, 0.1f);
    const Task<> first = Extensions::ToTask(shared, {});
    const Task<> second = Extensions::ToTask(shared, {});
    StepSeconds(0.2f);
    EXPECT_TRUE(first.IsCompletedSuccessfully()) << "The second wait took the first one's completion.";
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(Elements, ScrollingCentresAChildWithinTheContentsEnds) {
    const auto list =
        ShowYaml("Rows(List): {size: [500, 300], at: [0, 200], gap: 0, pad: 0, /Content/Row*7: {height: 100}}")
            ->GetComponent<ScrollView>();
    // Seven rows of 100 make 700, and a view of 300 leaves 400 to scroll. Row5 has its middle at
    // 450, so the view starts at 300, three quarters down, and the position, counted from the
    // bottom, is 0.25. Row1 would need a start above the top and is held at 1.
    ScrollViewFocusFunctions::FocusOnItem(list, Find("Row5"));
    EXPECT_NEAR(list->GetVerticalPosition(), 0.25f, 1e-3f);
    ScrollRectExtension::ScrollTo(list, Find("Row1"));
    EXPECT_NEAR(list->GetVerticalPosition(), 1, 1e-3f);
    // A second scroll of the same list ends the one still running, or the two would pull it to
    // different rows.
    const Tween replaced = ScrollRectExtension::DOScrollTo(list, Find("Row7"), 1);
    Await(ScrollRectExtension::DOScrollTo(list, Find("Row4"), 0.2f).ToTask());
    EXPECT_FALSE(replaced.IsAlive());
    EXPECT_NEAR(list->GetVerticalPosition(), 0.5f, 1e-3f);

    ScrollRectExtension::LimitToActiveRange(list, 100, 500, 100);
    list->SetVerticalPosition(1);
    Step(2);
    // The top was asked for, but the limit keeps the view 100 down of the 400 that can scroll,
    // hence 0.75.
    EXPECT_NEAR(list->GetVerticalPosition(), 0.75f, 1e-3f);
}

TEST_F(Elements, APoolerHandsOutWhatItAdoptedBeforeItCopies) {
    const auto parent = ShowYaml("Marks: {/Mark*2: {ScrollTag: {}}}")->GetTransform();
    // Both marks already under the parent are adopted, so two can be handed out, and one returned
    // and taken again, without a new child. The third one in use at the same time has to be a
    // copy.
    Pooler<ScrollTag> marks(parent, Find<ScrollTag>("Mark1"), true);
    const auto first = marks.Get();
    marks.Get();
    marks.Return(first);
    EXPECT_EQ(marks.Get(), first);
    EXPECT_EQ(parent->GetChildCount(), 2);
    marks.Get();
    EXPECT_EQ(marks.UsedInstances().size(), 3u);
}

TEST_F(Elements, RegistersAndParametersRefuseDuplicatesAndLogWhatIsMissing) {
    struct Entry : IEntry<int> {
        int Id() const override { return 1; }
    };
    CommonListRegister<Entry, int> entries;
    const auto first = Make<Entry>();
    // Two entries may share an id, but the same object is refused a second time. GetFirst then
    // gives the earliest of those with the id.
    EXPECT_TRUE(entries.RegisterEntry(first) && entries.RegisterEntry(Make<Entry>()));
    EXPECT_FALSE(entries.RegisterEntry(first));
    EXPECT_EQ(entries.GetFirst(1), first);
    EXPECT_TRUE(entries.Unregister(first));

    const auto parameters = DictionaryParameters::Create("count", 3)->Add("entry", first);
    EXPECT_EQ(parameters->Get<Ref<Entry>>("entry"), first);
    // A missing name gives the type's default, here 0, whereas a value of another type throws.
    EXPECT_EQ(parameters->Get<int>("missing"), 0);
    EXPECT_THROW(parameters->Get<std::string>("count"), InvalidCastException);
    EXPECT_ANY_THROW(parameters->Add("count", 4));
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(Elements, AnimatorAndParticlePlayablesEndWithWhatTheyPlay) {
    ShowYaml(R"(
Stage:
  /Flip(SwitchButton): {AnimatorPlayable: {animator: ., stateName: SwitchOn}}
  /Smoke: {ParticleEmitter: {Looping: true}, ParticleSystemPlayable: {particleSystem: ., supportCancel: true}}
)");
    Await(Find<APlayable>("Flip")->Play());
    EXPECT_GT(Find("Flip/Knob")->GetLocalPosition().x, 40);
    // The playable switches the animator off once its state has played, and the knob stays where
    // the animation left it.
    EXPECT_FALSE(Find<Animator>("Flip")->IsEnabled());

    const CancellationTokenSource source;
    const Task<> smoke = Find<APlayable>("Smoke")->Play({}, source.Token());
    StepSeconds(3);
    // A looping emitter has no end of its own, so only the token can finish this task, and it then
    // counts as a success and not as cancelled.
    EXPECT_FALSE(smoke.IsCompleted());
    source.Cancel();
    EXPECT_TRUE(smoke.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace Quorvel
