/*
 * Sends touches, wheel turns, keys and typed text to views built from YAML and checks which
 * control answers. The first tests ask the hit test directly; later ones go through whole taps and
 * drags, and through the rule that guards what a double tap's second touch may do. The rest cover
 * scrolling lists, lists that reuse their rows, and input fields. Time matters throughout: a touch
 * soon after a tap counts as its second touch, so tests that want a fresh tap first let a second
 * go by. Fed input is acted on in a step, which has to follow it.
 */
#include <functional>
#include <map>

#include "ToolkitTest.h"
#include "platform/assets/Assets.h"
#include "platform/input/Input.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/ScrollView.h"
#include "support/allocations/AllocationCount.h"

namespace Quorvel {
namespace {

// The centre of the 540 by 960 display in pixels, which is (540, 960) in canvas units. A button
// with no other anchor lies under it.
constexpr Vector2 Middle{270, 480};

class Touch : public ToolkitTest {
protected:
    // All the buttons passed here share one counter, so a test with several learns how many clicks
    // there were but not whose they were.
    void CountClicks(std::string_view name) {
        Find<Button>(name)->Clicked.Add([this] { ++clicks; });
    }

    // An empty name stands for a touch that hits nothing, so that case can be compared like the
    // others.
    std::string HitName(Vector2 point = Middle) const {
        const auto hit = Pointers::HitTest(point);
        return hit ? hit->GetName() : "";
    }

    int clicks = 0;
};

// Added beside a catcher, it turns down a touch at whatever point it lands.
struct Refuser : Component, IHitFilter {
    bool AcceptsHit(Vector2) const override { return false; }
};

TEST_F(Touch, TheTopmostCatcherWinsUnlessSomethingLetsTheTouchThrough) {
    ShowYaml(R"(
View:
  /Back: {Image: {Sprite: Solid, Alpha: 0, RaycastTarget: true}}
  /Lifted: {size: 100, Canvas: {SortingOrder: 1, OverrideSorting: true}, HitArea: {}}
  /Filtered: {HitArea: {}}
  /Group: {CanvasGroup: {}, /Inside: {HitArea: {}}}
  /Window: {anchor: Top, height: 100, Mask: {}, /Cut: {anchor: Top, height: 1900, HitArea: {}}}
  /Ornament: {Image: Solid}
  /Veil: {size: 100, Canvas: {SortingOrder: 2, OverrideSorting: true}, HitArea: {}}
)");
    // This point is 1900 units up, inside the window's top 100. Cut itself reaches down past the
    // middle of the display, but the window's mask cuts it off there, so it is not a candidate in
    // the checks that follow.
    EXPECT_EQ(HitName({270, 950}), "Cut");
    EXPECT_EQ(HitName(), "Veil");
    // A layer whose only catcher refuses lets the touch through to the layers below it.
    Find("Veil")->GetSceneObject()->AddComponent<Refuser>();
    // The next canvas in sorting order is asked, before anything in the view's own layer.
    EXPECT_EQ(HitName(), "Lifted");
    Find<Canvas>("Lifted")->ReceivesInput = false;
    // With the lifted canvas deaf, the view's own layer is searched from its last child back.
    // Ornament has a picture but is no raycast target, and Cut is masked here, so Inside is the
    // first to catch.
    EXPECT_EQ(HitName(), "Inside");
    Find<CanvasGroup>("Group")->BlocksRaycasts = false;
    Find("Filtered")->GetSceneObject()->AddComponent<Refuser>();
    // Back is wholly transparent and still catches, because being a target does not depend on its
    // alpha.
    EXPECT_EQ(HitName(), "Back");
    // A scale of zero leaves no area to hit, and nothing else is left to catch the touch.
    Find("Back")->SetLocalScale({});
    EXPECT_EQ(HitName(), "");
}

TEST_F(Touch, ATouchOnAStillInterfaceFindsItsTargetWithoutTheHeap) {
    ShowYaml(R"(
View:
  /Back: {Image: {Sprite: Solid, Alpha: 0, RaycastTarget: true}}
  /Lifted: {size: 100, Canvas: {SortingOrder: 1, OverrideSorting: true}, /Go(Button): {text: Go}}
  /Other: {size: 100, Canvas: {SortingOrder: 2, OverrideSorting: true}, anchor: Top}
)");
    // The first search comes before the count, so that whatever it sets up once is not charged to
    // the searches measured.
    EXPECT_EQ(HitName(), "Go");
    const int64_t before = AllocationCount();
    const auto hit = Pointers::HitTest(Middle);
    const auto target = Pointers::PressTarget(Middle);
    // The names are compared only after this, since building strings may itself use the heap.
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(hit->GetName(), "Go");
    EXPECT_EQ(target, hit);
    // Other's canvas lies on top at this point but holds no catcher, so the touch goes on to the
    // layer below.
    EXPECT_EQ(HitName({270, 950}), "Back");
}

TEST_F(Touch, ATapOnAButtonWithinGroupsTakesNothingFromTheHeap) {
    ShowYaml(R"(
View:
  CanvasGroup: {}
  /Panel: {CanvasGroup: {}, /Go(Button): {text: Go}}
)");
    CountClicks("Go");
    // A first tap before counting, for the same reason as a first search: only the repeated tap
    // must do without the heap.
    TapAt(Middle);
    const int64_t before = AllocationCount();
    TapAt(Middle);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(clicks, 2);

    // The nearer group alone refuses the tap, and a group switched off refuses nothing.
    Find<CanvasGroup>("Panel")->Interactable = false;
    TapAt(Middle);
    EXPECT_EQ(clicks, 2);
    // Its Interactable is still false. Switching the component off takes the whole group out of
    // the decision.
    Find<CanvasGroup>("Panel")->SetEnabled(false);
    TapAt(Middle);
    EXPECT_EQ(clicks, 3);
}

TEST_F(Touch, AButtonClicksOnlyWhenReleasedOverItAndAllowedTo) {
    const auto view = ShowYaml("View: {CanvasGroup: {}, /Go(Button): {text: <b>Go</b> on}}");
    CountClicks("Go");
    EXPECT_TRUE(Inspector::TakesAnyTap());
    EXPECT_EQ(Inspector::TapTargets().size(), 1u);
    // The filter is asked about the target's rectangle, and refusing the only button leaves an
    // empty list.
    EXPECT_TRUE(Inspector::TapTargets([](const RectTransform& rect) { return rect.GetName() != "Go"; }).empty());
    // The caption is matched without its markup and whatever the case of its letters: "<b>Go</b>
    // on" is found as "go ON".
    Tap("go ON");
    EXPECT_EQ(clicks, 1);

    // None of the next three attempts may click: one is released off the button, one meets a
    // disabled button and one a group that is not interactable. The count stays at 1.
    Drag("Go", {0, 200});
    Find<Button>("Go")->SetInteractable(false);
    TapAt(Middle);
    Find<Button>("Go")->SetInteractable(true);
    view->GetComponent<CanvasGroup>()->Interactable = false;
    TapAt(Middle);
    EXPECT_TRUE(Inspector::TapTargets().empty());
    EXPECT_FALSE(Inspector::TakesAnyTap());
    EXPECT_EQ(clicks, 1);

    view->GetComponent<CanvasGroup>()->Interactable = true;
    // The counter was added first, so the tap is counted before the view goes. The button is
    // destroyed while its own click is being handled, and the next tap finds nothing to press.
    Find<Button>("Go")->Clicked.Add([&] { DestroyNow(view); });
    TapAt(Middle);
    TapAt(Middle);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Touch, OnlyButtonsThatATouchReachesAreTapTargets) {
    ShowYaml(R"(
View:
  /Open(Button): {text: Open}
  /Through: {CanvasGroup: {BlocksRaycasts: false}, /Passed(Button): {text: Passed}}
  /Deaf: {Canvas: {ReceivesInput: false}, /Unheard(Button): {text: Unheard}}
)");
    const auto targets = Inspector::TapTargets();
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].Target->GetName(), "Open");
    EXPECT_TRUE(Inspector::TakesAnyTap());

    Find<Button>("Open")->SetInteractable(false);
    EXPECT_TRUE(Inspector::TapTargets().empty());
    EXPECT_FALSE(Inspector::TakesAnyTap());
    // Open stays disabled, so Passed, now reachable, has to be the only target.
    Find<CanvasGroup>("Through")->BlocksRaycasts = true;
    ASSERT_EQ(Inspector::TapTargets().size(), 1u);
    EXPECT_EQ(Inspector::TapTargets()[0].Target->GetName(), "Passed");
}

// The second touch of a double tap comes some 0.1 s after the first, where the first landed: whatever the first tap
// closed, moved or brought under the finger, it acts only on the control that the first tap acted on.
TEST_F(Touch, TheSecondTouchOfADoubleTapActsOnlyOnWhatTheFirstTapActedOn) {
    using Finder = std::function<Ref<RectTransform>(std::string_view)>;
    // The defaults describe the usual case: a second touch 0.1 s later in the same place that acts
    // on nothing, which leaves Act with the one click of the first tap.
    struct Case {
        const char* Name;
        /// What the first tap on "Act" does besides counting, to the objects that it finds by name.
        std::function<void(const Finder&)> FirstTapDoes;
        /// Where the second touch lands, from where the first did, and how long after it.
        Vector2 Offset;
        float After = 0.1f;
        int Acts = 1;
        /// What the second touch reaches, if anything: the stage card beneath everything, the button beside the
        /// row, or what the first tap revealed in its place.
        int Beneath = 0, Beside = 0, Revealed = 0;
    };
    const auto hide = [](const Finder& find) { find("Dialog")->GetSceneObject()->SetActive(false); };
    const auto stays = [](const Finder&) {};
    const std::vector<Case> cases = {
        {"a dialog's button closes its dialog over a stage card", hide},
        {"a dialog closes, and the second touch misses the first by a little", hide, {30, -30}},
        {"a row moves down and the next one's button slides under the finger",
         [](const Finder& find) {
             find("Dialog")->SetAnchoredPosition({0, -400});
             find("Beside")->SetAnchoredPosition({0, 0});
         }},
        {"a claim reveals, in its place, what opens details",
         [](const Finder& find) {
             find("Act")->GetSceneObject()->SetActive(false);
             find("Reveal")->GetSceneObject()->SetActive(true);
         }},
        {"the button is destroyed with its dialog",
         [](const Finder& find) { DestroyNow(find("Dialog")->GetSceneObject()); }},
        {"the button takes no more taps",
         [](const Finder& find) { find("Act")->GetComponent<Button>()->SetInteractable(false); }},
        {"the button stays: a double tap on it acts twice", stays, {}, 0.1f, 2},
        {"a touch far from the tap acts as ever", stays, {0, -400}, 0.1f, 1, 0, 1},
        {"a touch after the double tap's time acts as ever", hide, {}, 0.35f, 1, 1},
    };
    // One copy of the view for each case.
    DestroyNow(ShowYaml(R"(
View:
  /Beneath(Button): {size: [1080, 1920]}
  /Dialog: {anchor: Center, size: [600, 200], CanvasGroup: {}, /Act(Button): {size: [600, 200]},
            /Reveal(Button): {size: [600, 200], active: false}}
  /Beside(Button): {anchor: Center, size: [600, 200], at: [0, -400]}
)"));
    // The view shown above was destroyed at once, but its description stays loaded and can be
    // shown again by name.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const auto view = Show("View");
        std::map<std::string, int> counts;
        for (const char* name : {"Act", "Beneath", "Beside", "Reveal"})
            Find<Button>(name)->Clicked.Add([&counts, name] { ++counts[name]; });
        const Finder find = [this](std::string_view name) { return Find(name); };
        // The counting listener was added earlier and runs first, so the count is 1 exactly during
        // the first tap. A double tap that acts twice therefore does not repeat the change.
        Find<Button>("Act")->Clicked.Add([&counts, &test, &find] {
            if (counts["Act"] == 1) test.FirstTapDoes(find);
        });

        TapAt(Middle);
        StepSeconds(test.After);
        // Offsets are in canvas units and touches in pixels. At a scale of a half, {0, -400} lands
        // 200 pixels lower, on the middle of Beside, and {30, -30} is a miss of 15 pixels each
        // way.
        const Vector2 second = Middle + test.Offset * canvas->GetScaleFactor();
        // A script that taps as a player does asks beforehand whether its touch would reach nothing, and the finger
        // knows it while it is down.
        const bool reachesNothing = test.Acts == 1 && test.Beneath + test.Beside + test.Revealed == 0;
        // Asked before the finger goes down, by place alone. The same answer must then hold while
        // it is down and must be gone once it has lifted.
        EXPECT_EQ(Pointers::IsSecondTouchAt(second), reachesNothing);
        Input::FeedPointer(PointerEvent::Kind::Down, second);
        Step();
        EXPECT_EQ(Pointers::IsSecondTouch(), reachesNothing);
        Input::FeedPointer(PointerEvent::Kind::Up, second);
        Step();
        EXPECT_FALSE(Pointers::IsSecondTouch());
        EXPECT_EQ(counts["Act"], test.Acts);
        EXPECT_EQ(counts["Beneath"], test.Beneath);
        EXPECT_EQ(counts["Beside"], test.Beside);
        EXPECT_EQ(counts["Reveal"], test.Revealed);
        // The listeners refer to this round's counts and finder, so the view has to go before they
        // do. The second that follows keeps the next case's first tap from being taken for a
        // second touch.
        DestroyNow(view);
        StepSeconds(1);
    }
}

// A control that comes to stand for something else while a finger is down on it, as a claim that the server answers
// between the second touch of a double tap and its lift, lets go of that finger when it says so: the lift acts on
// nothing, as a second touch that reaches no control. Saying only that it stands for something else leaves the press
// to act when it lifts, as the touches to come are the ones that it guards. A tap of its own afterwards acts as ever.
TEST_F(Touch, AControlThatLetsGoOfAFingerDownOnItTakesNothingFromItsLift) {
    const auto view = ShowYaml(R"(
View:
  /Act(Button): {anchor: Center, size: [600, 200]}
)");
    CountClicks("Act");
    // A step after each event lets the press be handled before the test repurposes the control or
    // lifts the finger.
    const auto press = [](PointerEvent::Kind kind) {
        Input::FeedPointer(kind, Middle);
        Step();
    };
    struct Case {
        const char* Name;
        float After;
        bool LetsGo;
    };
    const Case cases[] = {
        {"the second touch of a double tap", 0.1f, true},
        {"a press of its own, held", 1.0f, true},
        {"the second touch, on a control that only says that it stands for something else", 0.1f, false},
    };
    int expected = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        TapAt(Middle);
        StepSeconds(test.After);
        press(PointerEvent::Kind::Down);
        EXPECT_FALSE(Pointers::IsSecondTouch()) << "The control still stands for what it stood for";
        // Called while the finger is down. By itself it leaves this press alone, as the third case
        // shows.
        Pointers::Repurposed(*Find<Button>("Act"));
        if (test.LetsGo) Pointers::LetGoOf(*view);
        EXPECT_EQ(Pointers::IsSecondTouch(), test.LetsGo) << "The finger now reaches no control";
        press(PointerEvent::Kind::Up);
        // The opening tap clicks once in each case, and the press adds a click only where the
        // control kept the finger. The running total is 1, then 2, then 4, and the tap at the end
        // makes it 5.
        expected += test.LetsGo ? 1 : 2;
        EXPECT_EQ(clicks, expected);
        EXPECT_FALSE(Pointers::IsSecondTouch());
        // Lets the double tap's time run out, so the tap that opens the next case, and the one
        // after the loop, stand alone.
        StepSeconds(1);
    }
    TapAt(Middle);
    EXPECT_EQ(clicks, expected + 1) << "A tap of its own";
}

TEST_F(Touch, TheSecondTouchOfADoubleTapStillScrollsAListButMovesNoOtherControl) {
    ShowYaml(R"(
View:
  /List(List): {height: 1000, gap: 0, pad: 0, /Content/Item*30(Button): {height: 100}}
  /Volume(Slider): {anchor: Bottom, at: [0, 200], size: [800, 100]}
)");
    const auto list = Find<ScrollView>("List");
    CountClicks("Item4");
    CountClicks("Item5");
    Tap("Item4");
    StepSeconds(0.1f);
    Drag("Item5", {0, 100});
    // The one click is Item4's own. Item5 is dragged as part of the list and does not click.
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(list->GetVerticalPosition(), 0.95);

    const auto slider = Find<Slider>("Volume");
    const float before = slider->GetValue();
    // Back at the top, where the position is 1, Item4 is in its first place again. The pause makes
    // the next tap a first one.
    list->SetVerticalPosition(1);
    StepSeconds(1);
    Tap("Item4");
    StepSeconds(0.1f);
    // The first tap opened something under the finger: the slider, which neither jumps nor slides.
    Find("Volume")->SetPosition(Find("Item4")->GetPosition());
    Drag("Volume", {100, 0});
    EXPECT_EQ(slider->GetValue(), before);
    // One more click for the second tap on Item4, and none from the drag.
    EXPECT_EQ(clicks, 2);
}

TEST_F(Touch, AListTakesOverADragCoastsAndSpringsBackFromItsEnd) {
    ShowYaml("View: {/List(List): {height: 1000, gap: 0, pad: 0, /Content/Item*30(Button): {height: 100}}}");
    const auto list = Find<ScrollView>("List");
    CountClicks("Item8");
    // Starts at a value that the list would not report in ordinary scrolling, so a listener never
    // called shows up in the comparison below.
    float reported = -1;
    list->ValueChanged.Add([&](Vector2 position) { reported = position.y; });
    EXPECT_NEAR(list->GetVerticalPosition(), 1, 1e-4);

    Drag("Item8", {0, 100});
    EXPECT_EQ(clicks, 0);
    // Thirty rows of 100 in a view of 1000 leave 2000 units to scroll. The drag's 100 pixels are
    // 200 units, a tenth of that, and the position counts down from 1 at the top.
    EXPECT_NEAR(list->GetVerticalPosition(), 0.9, 0.02);
    StepSeconds(4);
    EXPECT_LT(list->GetVerticalPosition(), 0.75);
    // Coasting has to come to a full stop, not merely a slow one, and the last position reported
    // has to be the one where the list rests.
    EXPECT_EQ(list->Velocity, Vector2::Zero);
    EXPECT_EQ(reported, list->GetVerticalPosition());

    list->SetVerticalPosition(0);
    // At the end, the last ten rows fill the view, Item21 to Item30, and Item20 lies just above
    // it.
    EXPECT_FALSE(IsShowing("Item20"));
    Drag("Item28", {0, 200});
    // Dragging beyond the end is allowed and takes the position below 0. The spring then brings it
    // back.
    EXPECT_LT(list->GetVerticalPosition(), -0.01);
    StepSeconds(2);
    EXPECT_NEAR(list->GetVerticalPosition(), 0, 1e-4);

    // More than enough to reach the top from the end, where the list has to settle rather than
    // stay beyond it.
    Input::FeedWheel({0, 100});
    StepSeconds(2);
    EXPECT_NEAR(list->GetVerticalPosition(), 1, 1e-3);
}

TEST_F(Touch, NestedListsDivideDragsByDirection) {
    ShowYaml(R"(
View(List):
  /Content/Strip(SideList): {height: 400, /Content/Wide: {width: 3000}}
  /Content/Tall: {height: 3000}
)");
    // Mostly sideways, so the inner strip takes the drag and the outer list stays at its top. The
    // drag after it starts on the same strip but is mostly vertical, and passes to the outer list.
    Drag("Strip", {-100, 5});
    EXPECT_NEAR(Find<ScrollView>("View(Clone)")->GetVerticalPosition(), 1, 1e-4);
    EXPECT_GT(Find<ScrollView>("Strip")->GetHorizontalPosition(), 0.05);
    Drag("Strip", {5, 60});
    EXPECT_LT(Find<ScrollView>("View(Clone)")->GetVerticalPosition(), 0.95);
}

TEST_F(Touch, ARecyclingListKeepsOnlyTheRowsInSight) {
    ShowYaml(R"(
View:
  /List: {height: 500, ScrollView: {}, Mask: {}, RecyclingList: {}, /Content: {anchor: Top, height: 1}}
)");
    const auto list = Find<RecyclingList>("List");
    // The source has three functions: the number of rows, the height of a row and the maker of its
    // view. Reuse hands back an idle view or makes one from the given object, so the maker must
    // set everything that differs from row to row.
    list->SetSource({[] { return 1000; }, [](int) { return 100.0f; },
                     [list = list.Get()](int row) -> Ref<RectTransform> {
                         // A row may have no view. The list has to leave it out and still show the
                         // row after it.
                         if (row == 998) return nullptr;
                         const auto view = list->Reuse(Assets::Load<SceneObject>("Text"));
                         view->GetComponent<Label>()->SetText(std::to_string(row));
                         return view;
                     }});
    EXPECT_TRUE(IsShowing("4"));
    Find<ScrollView>("List")->SetVerticalPosition(0);
    Step();
    EXPECT_TRUE(IsShowing("999"));
    EXPECT_FALSE(IsShowing("998") || IsShowing("4"));
    // Five rows of 100 fill the height of 500, which leaves room for two more children at most,
    // shown or idle, however many rows the source has.
    EXPECT_LE(Find("Content")->GetChildCount(), 7);
}

// Rows within the margin of the viewport are made before they show, and the shown rows stand among the content's
// children in their order however the views were reused.
TEST_F(Touch, ARecyclingListMakesTheRowsWithinItsMarginAndKeepsThemInOrder) {
    ShowYaml(R"(
View:
  /List: {height: 500, ScrollView: {}, Mask: {}, RecyclingList: {Margin: 150}, /Content: {anchor: Top, height: 1}}
)");
    const auto list = Find<RecyclingList>("List");
    list->SetSource({[] { return 100; }, [](int) { return 100.0f; },
                     [list = list.Get()](int row) -> Ref<RectTransform> {
                         const auto view = list->Reuse(Assets::Load<SceneObject>("Text"));
                         view->GetComponent<Label>()->SetText(std::to_string(row));
                         return view;
                     }});
    // Reads the labels in the order of the content's children, so a view reused in the wrong place
    // shows as a number out of order.
    const auto shownRows = [&] {
        std::vector<std::string> rows;
        for (const auto& label : Find("Content")->FindAllInChildren<Label>()) rows.push_back(label->GetText());
        return rows;
    };
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}))
        << "Five rows in sight and the two that begin within 150 below";

    list->ReloadAt(0.5f);
    Step();
    // There are 9500 units to scroll, and 0.51 puts the top of the viewport at 0.49 * 9500 = 4655.
    // With the margins, rows from 4505 to 5305 are wanted, which are 45 to 53, nine in all.
    Find<ScrollView>("List")->SetVerticalPosition(0.51f);
    Step();
    const auto rows = shownRows();
    ASSERT_FALSE(rows.empty());
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(std::stoi(rows[i]), std::stoi(rows[i - 1]) + 1) << i;
    EXPECT_EQ(rows.size(), 9U) << "From 150 above the viewport to 150 below it";
}

TEST_F(Touch, ARecyclingListReloadsAtAPositionAndDestroysEveryRowOnRequest) {
    ShowYaml(R"(
View:
  /List: {height: 500, ScrollView: {}, Mask: {}, RecyclingList: {}, /Content: {anchor: Top, height: 1}}
)");
    const auto list = Find<RecyclingList>("List");
    int made = 0;
    list->SetSource({[] { return 100; }, [](int) { return 100.0f; },
                     [list = list.Get(), &made](int row) -> Ref<RectTransform> {
                         const auto view = list->Reuse(Assets::Load<SceneObject>("Text"));
                         // A new view has an empty label, while a reused one still carries the
                         // number of its last row, so this counts only views made afresh. It has
                         // to come before the text is set.
                         if (view->GetComponent<Label>()->GetText().empty()) ++made;
                         view->GetComponent<Label>()->SetText(std::to_string(row));
                         return view;
                     }});
    // Here 1 is the end of the list and 0 its start, the reverse of the scroll view's vertical
    // position.
    list->ReloadAt(1);
    Step();
    EXPECT_TRUE(IsShowing("99"));
    EXPECT_FALSE(IsShowing("0"));
    list->ReloadAt(0);
    Step();
    EXPECT_TRUE(IsShowing("0"));
    const int shownRows = made;

    list->DestroyAllRows();
    Step();
    EXPECT_EQ(Find("Content")->GetChildCount(), 0) << "Shown and idle rows alike are gone.";
    // The source outlives the rows, so a reload is enough to fill the list again without setting
    // it anew.
    list->Reload();
    Step();
    EXPECT_TRUE(IsShowing("0"));
    EXPECT_GT(made, shownRows) << "The rows are made anew.";
}

TEST_F(Touch, AMaskedFieldShowsADotForEachCharacter) {
    ShowYaml("View: {/Field(InputField): {text: aé1, InputField: {Masked: true}}}");
    EXPECT_EQ(Find<InputField>("Field")->GetText(), "aé1");
    EXPECT_FALSE(IsShowing("aé1"));
    // Three dots, one for each character, although é takes two bytes in UTF-8 and the text has
    // four.
    EXPECT_TRUE(IsShowing("\u2022\u2022\u2022"));
}

TEST_F(Touch, AFieldEditsWholeCharactersWithinItsLimit) {
    ShowYaml("View: {/Field(InputField): {text: aé, InputField: {CharacterLimit: 3}}}");
    std::string ended;
    Find<InputField>("Field")->EditEnded.Add([&](const std::string& text) { ended = text; });
    const auto press = [&](InputKey key) {
        Input::FeedKey(key, true);
        Step();
        Input::FeedKey(key, false);
        Step();
    };

    // The tap gives the field the keys, with the caret at the end. Backspace removes é as a whole,
    // leaving "a", and Left puts the caret before it.
    Tap("Field");
    press(InputKey::Backspace);
    press(InputKey::Left);
    for (const char* typed : {"ß", "x", "y"}) {
        Input::FeedText(typed);
        Step();
    }
    // "ß" and "x" go in before "a" and fill the limit of three characters, so "y" is dropped. The
    // limit counts characters and not bytes, of which "ßxa" has four. Enter ends the edit and
    // reports the text.
    press(InputKey::Enter);
    EXPECT_EQ(ended, "ßxa");
}

}  // namespace
}  // namespace Quorvel
