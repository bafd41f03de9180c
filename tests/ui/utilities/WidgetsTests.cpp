/*
 * Shows small widgets from templates written in the tests and checks how they answer to a
 * language, a tap or a button's state. Each test changes one thing and reads the result from
 * positions, counters or components. Where a change can be undone, both directions are checked on
 * the same objects.
 */
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Layout.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/utilities/SmallWidgets.h"

namespace Quorvel {
namespace {

/// As the game's table of languages has it.
constexpr int64_t Arabic = 3;

class Widgets : public UiTest {
protected:
    AppServices services;
};

TEST_F(Widgets, ADialogsButtonsRunTheOtherWayForTheListedLanguagesAndFollowAChange) {
    // The language is chosen before the dialog exists, which tests the order at creation. The
    // second choice below comes while the dialog is open and tests that it follows.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    AddTemplates("Question(Dialog): {confirmKey: UI/Buttons/Yes, cancelKey: UI/Buttons/No}");
    const auto buttons = Show("Question")->GetTransform()->FindDescendant("Buttons")->GetComponent<RowLayout>();
    Step(2);
    EXPECT_TRUE(buttons->IsReversed());
    // The flag alone would not prove that the buttons moved, so their positions are compared as
    // well.
    EXPECT_GT(Find("Cancel")->GetPosition().x, Find("OkButton")->GetPosition().x);
    Screenshot("dialog_right_to_left");

    services.Texts->SelectUserLanguage(LocalizationConstants::DEFAULT_LANGUAGE_ID).Wait();
    Step(2);
    EXPECT_FALSE(buttons->IsReversed());
    EXPECT_LT(Find("Cancel")->GetPosition().x, Find("OkButton")->GetPosition().x);
}

TEST_F(Widgets, ARedirectedAreaTapsItsButtonOnlyWhileThatIsActive) {
    ShowYaml(R"(
Both(Column):
  /Play(Button): {text: Play}
  /Area(Picture): {size: [400, 300], Image: {RaycastTarget: true}, RedirectedSelectable: {targetSelectable: ../Play}}
)");
    int clicks = 0;
    // The trigger sits on Play while the taps land on Area, so the counter rises only if the tap
    // is passed on.
    Find<UIButton>("Play")->AddEventTrigger([&clicks] { ++clicks; });
    Tap("Area");
    EXPECT_EQ(clicks, 1);

    Find<UIButton>("Play")->GetSceneObject()->SetActive(false);
    Tap("Area");
    EXPECT_EQ(clicks, 1) << "An inactive target swallows the tap";
}

TEST_F(Widgets, LooksThatFollowTheirButton) {
    const auto buy = ShowYaml(R"(
Buy(Button):
  text: Buy
  UIButton: {}
  /Open(Picture): {size: 40}
  /Shut(Picture): {size: 40}
  /Switch: {RectTransform: {}, DisablableSwitch: {disabledObject: ../Shut}}
  /Glow(Picture): {size: 40, ShineEffect: {}, UIDisableableMaterialChanger: {target: .}}
)");
    const auto button = buy->GetComponent<UIButton>();
    const auto glow = Find<Image>("Glow");
    const auto shine = Find<ShineEffect>("Glow");
    const auto changer = Find<UIDisableableMaterialChanger>("Glow");
    // The template gives the changer a target but no material. One is made here so that the
    // enabled look can be told from the null material of the disabled one.
    changer->enabledMaterial = Make<GraphicMaterial>();

    button->SetState(UIButtonState::Disabled);
    EXPECT_TRUE(Find("Shut")->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(Find("Open")->GetSceneObject()->IsActiveSelf()) << "A switch leaves alone what it was not given";
    EXPECT_EQ(glow->Material, nullptr);
    EXPECT_TRUE(shine->IsEnabled()) << "The plain look shines";

    // Everything the switch and the changer did must turn round: Shut hides, the material comes
    // back and the shine stops.
    button->SetState(UIButtonState::Default);
    EXPECT_FALSE(Find("Shut")->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(glow->Material, changer->enabledMaterial);
    EXPECT_FALSE(shine->IsEnabled());
}

}  // namespace
}  // namespace Quorvel
