#include "framework/core/CommonLocator.h"
#include "game/notifications/Module.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/Module.h"
#include "platform/scene/SceneObject.h"
#include "services/texts/ITextsApi.h"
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
    bool IsFeatureUnlocked(const UnlockableEnum& feature) override {
        return feature.Unlockable == Unlockable::Shop || feature.Unlockable == Unlockable::Gear;
    }
};

/// Lends the bar the navigation, as a screen does.
class Holder final : public IDisplayableSwitcher {
public:
    explicit Holder(Ref<ViewVortexManager> navigation) : navigation(std::move(navigation)) {}

protected:
    Task<> SwitchTo(std::string name, Boxed data) override {
        navigation->ShowDisplayable(std::move(name), std::move(data));
        return CompletedTask();
    }

private:
    Ref<ViewVortexManager> navigation;
};

class Widgets : public UiTest {
protected:
    Widgets() {
        RegisterGameNotifications();
        RegisterGameWidgets();
        CommonLocator::Register<IFeatureUnlockManager>(Make<ShopAndGear>());
    }

    /// A screen of that name that does nothing.
    static void Declare(std::string name) {
        DeclareDisplayable(DisplayableDefinition{
            std::move(name), {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
    }
    Ref<BottomBarController> Bar() {
        if (!bar) bar = AddPanel("BottomBar")->GetComponent<BottomBarController>();
        return bar;
    }
    static bool Shown(const Ref<UIButton>& button) { return button->GetSceneObject()->IsActiveSelf(); }

    AppServices services;
    Ref<BottomBarController> bar;
    Ref<Holder> holder = Make<Holder>(navigation);
};

TEST_F(Widgets, TheBarShowsEveryButtonAndDisablesTheLockedOnesAndTheScreenShown) {
    Declare("ShopState");
    Declare("GearManagementState");
    Declare("MainState");
    Open("MainState");
    Bar()->Acquire(holder);
    Await(Bar()->Init(ScreenLocation::Main));
    Step();
    EXPECT_TRUE(Bar()->GetSceneObject()->IsActiveSelf());
    for (const auto& button : {Bar()->MainStateButton, Bar()->EvolutionButton, Bar()->GearManagementButton,
                               Bar()->LibraryButton, Bar()->ShopButton}) {
        EXPECT_TRUE(Shown(button)) << button->GetSceneObject()->GetName();
    }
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
    Await(Bar()->Init(ScreenLocation::Shop));
    TapAndSettle("Battle");
    EXPECT_EQ(Top(), "MainState") << "Init again does not stack the actions";
}

TEST_F(Widgets, TheMiddleButtonSwitchesItsFaceBetweenHomeAndTheBase) {
    Declare("MainState");
    Bar()->Acquire(holder);
    Bar()->ChangeActiveButton(ScreenLocation::Main);
    StepSeconds(0.3f);
    const auto middle = Bar()->MainStateButton->GetComponent<MenuButton>();
    EXPECT_FLOAT_EQ(middle->GetTransform()->Find("Icon")->GetLocalScale().x, middle->SelectedIconScale);
    EXPECT_EQ(Bar()->MainStateButton->LabelComponent()->GetText(), "Town");
    Bar()->ChangeActiveButton(ScreenLocation::Buildings);
    StepSeconds(0.3f);
    EXPECT_EQ(Bar()->MainStateButton->LabelComponent()->GetText(), "Battle");
    Bar()->ChangeActiveButton(ScreenLocation::Buildings);
    EXPECT_EQ(middle->SelectedImage, middle->DeselectedImage) << "From the base it shows the battle";

    // Another language keeps the face it has: home, it still names the town.
    Bar()->ChangeActiveButton(ScreenLocation::Main);
    const auto texts = CommonLocator::Get<ITextsApi>();
    texts->SelectUserLanguage(3).Wait();
    Step(2);
    EXPECT_EQ(Bar()->MainStateButton->LabelComponent()->GetText(), texts->GetText("UI/BottomBar/Base"));
    EXPECT_NE(texts->GetText("UI/BottomBar/Base"), "Town");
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
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_FALSE(object->GetTransform()->Find("A")->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(object->GetTransform()->Find("B")->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick
