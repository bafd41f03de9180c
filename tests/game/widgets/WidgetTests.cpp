/*
 * Puts the bottom bar and the tab switcher into a UI test scene, taps them and checks what is
 * shown, said and opened. The fixture registers the services first, builds the bar on the first
 * call to Bar() and lends it the navigation through a Holder, so a tap ends in Top() naming
 * another screen. In each bar test Acquire comes before Init or ChangeActiveButton, and frames are
 * stepped before the result is read. Locks come from an unlock manager in the CommonLocator, which
 * a test may register again before its bar is built.
 */
#include <set>

#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/notifications/Module.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/Module.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/Traversal.h"
#include "services/texts/ITextsApi.h"
#include "services/toasts/IToastManager.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/extension/Lockables.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

/// Only the shop and the gear are open.
class ShopAndGear final : public IFeatureUnlockManager {
public:
    // Everything else is locked, so the town, the library and the yard are the locked buttons
    // wherever this manager is registered.
    bool IsFeatureUnlocked(const UnlockableEnum& feature) override {
        return feature.Unlockable == Unlockable::Shop || feature.Unlockable == Unlockable::Gear;
    }
};

/// Keeps the messages of the toasts.
struct RecordedToasts final : IToastManager {
    // The kind of toast and the flag are dropped, because the tests compare the wording alone.
    void ShowToast(std::string message, ToastType, bool) override { messages.push_back(std::move(message)); }
    std::vector<std::string> messages;
};

/// Lends the bar the navigation, as a screen does.
class Holder final : public IDisplayableSwitcher {
public:
    explicit Holder(Ref<ViewVortexManager> navigation) : navigation(std::move(navigation)) {}

protected:
    // The navigation is called before the finished task is returned, so whoever awaits the switch
    // has nothing left to wait for.
    Task<> SwitchTo(std::string name, Boxed data) override {
        navigation->ShowDisplayable(std::move(name), std::move(data));
        return CompletedTask();
    }

private:
    Ref<ViewVortexManager> navigation;
};

class Widgets : public UiTest {
protected:
    // Notifications, widgets and locks are registered here, before a test can build a panel. A
    // test that needs other locks registers its own manager ahead of its first call to Bar().
    Widgets() {
        RegisterGameNotifications();
        RegisterGameWidgets();
        CommonLocator::Register<IFeatureUnlockManager>(Make<ShopAndGear>());
    }

    /// A screen of that name that does nothing.
    static void Declare(std::string name) {
        // The factory makes a new EmptyState at each call, so no state is carried between
        // openings. The name is what Top() is later compared with.
        DeclareDisplayable(DisplayableDefinition{
            std::move(name), {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
    }
    // Built once and then kept, so repeated calls within a test speak to the same bar. Whatever
    // the bar should find when it is built has to be in place before the first call.
    Ref<BottomBarController> Bar() {
        if (!bar) bar = AddPanel("BottomBar")->GetComponent<BottomBarController>();
        return bar;
    }
    static bool Shown(const Ref<UIButton>& button) { return button->GetSceneObject()->IsActiveSelf(); }
    /// How grey the button's icon is drawn, as the screen draws it.
    static float DrawnGrey(const Ref<UIButton>& button) {
        const Transform* icon = button->GetTransform()->Find("Icon").Get();
        // Stays at -1 if the traversal never reaches the icon, which fails a comparison with 0 as
        // well as one with 1. The icon is recognised by its address.
        float grey = -1;
        TraverseInterface(TraversalFor::Drawing, [&](RectTransform& at, const Appearance& appearance) {
            if (&at == icon) grey = appearance.Grey;
            return true;
        });
        return grey;
    }

    AppServices services;
    Ref<BottomBarController> bar;
    // The base fixture is constructed before this member, so its navigation can be copied here.
    Ref<Holder> holder = Make<Holder>(navigation);
};

TEST_F(Widgets, TheBarShowsEveryButtonAndDisablesTheLockedOnesAndTheScreenShown) {
    Declare("ShopState");
    Declare("GearManagementState");
    Declare("MainState");
    Open("MainState");
    Bar()->Acquire(holder);
    // The screen is opened first and the bar is then told where it stands; the location passed to
    // Init decides which button counts as the one shown.
    Await(Bar()->Init(ScreenLocation::Main));
    Step();
    EXPECT_TRUE(Bar()->GetSceneObject()->IsActiveSelf());
    for (const auto& button : {Bar()->MainStateButton, Bar()->EvolutionButton, Bar()->GearManagementButton,
                               Bar()->LibraryButton, Bar()->ShopButton}) {
        EXPECT_TRUE(Shown(button)) << button->GetSceneObject()->GetName();
    }
    // On the main screen the middle button leads to the town, which the manager keeps locked. The
    // same button is enabled further down, at the shop, because there it leads to the main screen.
    EXPECT_TRUE(Bar()->MainStateButton->LooksDisabled()) << "The town is still locked";
    EXPECT_TRUE(Bar()->LibraryButton->LooksDisabled()) << "The library is still locked";
    EXPECT_TRUE(Bar()->EvolutionButton->LooksDisabled()) << "The yard is still locked";
    EXPECT_FALSE(Bar()->ShopButton->LooksDisabled());
    EXPECT_FALSE(Bar()->GearManagementButton->LooksDisabled());
    Screenshot("bottom_bar");

    TapAndSettle("Shop");
    EXPECT_EQ(Top(), "ShopState");
    Await(Bar()->Init(ScreenLocation::Shop));
    Step();
    EXPECT_TRUE(Bar()->ShopButton->LooksDisabled()) << "The button of the screen shown is disabled";
    EXPECT_FALSE(Bar()->MainStateButton->LooksDisabled()) << "Anywhere else the middle button leads home";
    // Both buttons look disabled, so LooksDisabled cannot tell the selected one from a locked one.
    // The grey of the icon does: 0 for the shop, 1 for the library.
    EXPECT_EQ(DrawnGrey(Bar()->ShopButton), 0) << "The button of the screen shown stands lit, as the one selected";
    EXPECT_EQ(DrawnGrey(Bar()->LibraryButton), 1) << "A locked button greys";
    Await(Bar()->Init(ScreenLocation::Shop));
    // TapAndSettle goes by the name of the scene object, not by the label.
    TapAndSettle("Battle");
    EXPECT_EQ(Top(), "MainState") << "Init again does not stack the actions";
}

// A locked button looks disabled, and a tap on it says when its feature opens and leads nowhere: the level of the
// progression unlock that opens it, or that it is not open yet where no level does.
TEST_F(Widgets, ALockedButtonSaysWhenItsFeatureOpens) {
    const auto toasts = Make<RecordedToasts>();
    CommonLocator::Register<IToastManager>(Ref<IToastManager>(toasts));
    const auto library = Make<UnlockableDefinition>();
    // The message is found through a chain: the library's definition has id 7, the progression
    // unlock lists 7 among its features, and its condition holds the level. The unlock's own id is
    // 5 and the level is 6, so a message built from the wrong number would show.
    library->Id = 7;
    const auto named = Make<UnlockableEnum>();
    named->Unlockable = Unlockable::Library;
    library->Unlockable = named;
    const auto level6 = Make<ProgressionUnlockDefinition>();
    level6->Id = 5;
    const auto condition = Make<PlayerLevelRequirement>();
    condition->Condition = Comparison::GreaterThanOrEqual;
    condition->Value = 6;
    level6->Condition = condition;
    level6->Features = {Selection<IUnlockableDefinition>(7)};
    services.Languages->Add(std::vector{library}).Add(std::vector{level6});
    // The object that holds the language tables serves as the version content too, so the
    // definitions added above are found through the locator.
    CommonLocator::Register<IVersionContent>(Ref<IVersionContent>(services.Languages));
    Declare("MainState");
    // Screens exist for the locked features as well, so a tap that did lead on would have
    // somewhere to land and Top() would change.
    Declare("LibraryState");
    Declare("UpgradeyardState");
    Declare("BaseBuildingState");
    Open("MainState");
    Bar()->Acquire(holder);
    Await(Bar()->Init(ScreenLocation::Main));
    Step();
    // Only the library is named by a progression unlock. The yard and the town have none, so their
    // text falls back to the one without a level.
    for (const auto& [button, said] : {std::pair{Bar()->LibraryButton, "Library opens at level 6."},
                                       {Bar()->EvolutionButton, "Upgrade Yard is not open yet."},
                                       {Bar()->MainStateButton, "The Town is not open yet."}}) {
        EXPECT_TRUE(button->LooksDisabled()) << said;
        // Emptied before each tap, so the comparison below demands exactly one toast from this
        // button.
        toasts->messages.clear();
        TapAndSettle(button->GetSceneObject()->GetName());
        EXPECT_EQ(toasts->messages, std::vector<std::string>{said});
        EXPECT_EQ(Top(), "MainState") << said;
    }
}

// A feature that opens while the bar stands, as the home screen's level-up opens it, is open at the next tap of its
// button, though the bar still shows it locked.
TEST_F(Widgets, ALockedButtonLeadsToItsFeatureOnceItHasOpened) {
    struct Settable final : IFeatureUnlockManager {
        bool IsFeatureUnlocked(const UnlockableEnum& feature) override { return open.contains(feature.Unlockable); }
        // Empty at first, so every feature starts locked; the test opens one between two taps.
        std::set<Unlockable> open;
    };
    const auto unlocks = Make<Settable>();
    CommonLocator::Register<IFeatureUnlockManager>(Ref<IFeatureUnlockManager>(unlocks));
    const auto toasts = Make<RecordedToasts>();
    CommonLocator::Register<IToastManager>(Ref<IToastManager>(toasts));
    Declare("MainState");
    Declare("LibraryState");
    Open("MainState");
    Bar()->Acquire(holder);
    Await(Bar()->Init(ScreenLocation::Main));
    Step();
    TapAndSettle(Bar()->LibraryButton->GetSceneObject()->GetName());
    EXPECT_EQ(Top(), "MainState");
    EXPECT_EQ(toasts->messages.size(), 1u);

    // No Init follows, so the second tap has to ask the manager anew instead of relying on what
    // the bar found when it was set up.
    unlocks->open.insert(Unlockable::Library);
    TapAndSettle(Bar()->LibraryButton->GetSceneObject()->GetName());
    EXPECT_EQ(Top(), "LibraryState");
    EXPECT_EQ(toasts->messages.size(), 1u) << "An open feature says nothing of its level";
}

TEST_F(Widgets, TheMiddleButtonSwitchesItsFaceBetweenHomeAndTheBase) {
    Declare("MainState");
    Bar()->Acquire(holder);
    Bar()->ChangeActiveButton(ScreenLocation::Main);
    StepSeconds(0.3f);
    const auto middle = Bar()->MainStateButton->GetComponent<MenuButton>();
    // A lambda, because the sprite changes with the location and must be read afresh at each
    // check.
    const auto icon = [&] { return middle->GetTransform()->Find("Icon")->GetComponent<Image>()->GetSprite(); };
    EXPECT_FLOAT_EQ(middle->GetTransform()->Find("Icon")->GetLocalScale().x, middle->SelectedIconScale);
    EXPECT_EQ(Bar()->MainStateButton->LabelComponent()->GetText(), "Town");
    EXPECT_EQ(icon(), middle->SelectedImage) << "Home, it shows the town that it leads to";
    // Shows that the two images differ at home; otherwise the check above would prove nothing.
    EXPECT_NE(icon(), middle->DeselectedImage);
    Bar()->ChangeActiveButton(ScreenLocation::Buildings);
    StepSeconds(0.5f);
    EXPECT_EQ(Bar()->MainStateButton->LabelComponent()->GetText(), "Battle");
    EXPECT_EQ(icon(), middle->DeselectedImage) << "In the town, the battle";
    Bar()->ChangeActiveButton(ScreenLocation::Buildings);
    // Away from home both images are the same battle picture, so the face does not depend on
    // whether the button is drawn selected. The repeated call must leave it so.
    EXPECT_EQ(middle->SelectedImage, middle->DeselectedImage) << "From the base it shows the battle";

    // Another language keeps the face it has: home, it still names the town.
    Bar()->ChangeActiveButton(ScreenLocation::Main);
    const auto texts = CommonLocator::Get<ITextsApi>();
    texts->SelectUserLanguage(3).Wait();
    Step(2);
    EXPECT_EQ(Bar()->MainStateButton->LabelComponent()->GetText(), texts->GetText("UI/BottomBar/Base"));
    // Guards the check above: if the translation were also "Town", a label that had never been
    // refreshed would pass.
    EXPECT_NE(texts->GetText("UI/BottomBar/Base"), "Town");
}

// In Arabic the bar reads from the right: the shop, the gear, the battle, the yard and the library.
TEST_F(Widgets, InArabicTheBarReadsFromTheRight) {
    // The language is chosen before the bar is built, so the bar is laid out under it from the
    // start.
    CommonLocator::Get<ITextsApi>()->SelectUserLanguage(3).Wait();
    Declare("MainState");
    Bar()->Acquire(holder);
    Bar()->ChangeActiveButton(ScreenLocation::Main);
    StepSeconds(0.5f);
    const auto x = [](const Ref<UIButton>& button) {
        return RectTransform::Of(*button->GetSceneObject())->GetScreenRect().Center().x;
    };
    const std::vector<Ref<UIButton>> order{Bar()->ShopButton, Bar()->GearManagementButton, Bar()->MainStateButton,
                                           Bar()->EvolutionButton, Bar()->LibraryButton};
    // Each button's centre must lie strictly to the right of the next one's; four comparisons
    // settle the order of five buttons.
    for (size_t i = 1; i < order.size(); ++i) {
        EXPECT_GT(x(order[i - 1]), x(order[i])) << order[i]->GetSceneObject()->GetName();
    }
}

TEST_F(Widgets, TabsSwitchAreasAndTellOnlyOfAChange) {
    const auto object = Spawn(R"(
Tabs:
  Transform: {}
  /A: {Transform: {}}
  /B: {Transform: {}}
)");
    const auto tabs = object->AddComponent<TabSwitcher>();
    tabs->Tabs = {{nullptr, object->GetTransform()->Find("A")->GetSceneObject()},
                  {nullptr, object->GetTransform()->Find("B")->GetSceneObject()}};
    std::vector<std::pair<int, int>> switches;
    tabs->OnTabSwitch = [&](int from, int to) { switches.emplace_back(from, to); };
    tabs->SetSelectedIndex(0);
    tabs->SetSelectedIndex(1);
    tabs->SetSelectedIndex(1);
    // Three selections give one report: the first has no earlier tab to leave, the second goes
    // from 0 to 1, and the third selects the tab already shown.
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_FALSE(object->GetTransform()->Find("A")->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(object->GetTransform()->Find("B")->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick
