/*
 * Tests small pieces of the battle's interface: the joystick setting, the gold rush display and
 * the module that takes over the wave frame. Each is built from YAML, called directly and judged
 * by what its controls, labels and objects then show. Several checks first write a marker value
 * into a control, so that an update which should be skipped can be seen to leave it alone.
 */
#include <gtest/gtest.h>

#include "battle/hud/JoystickSettingsComponent.h"
#include "battle/hud/Module.h"
#include "battle/hud/WaveOverrideModules.h"
#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "services/texts/ITextsApi.h"
#include "support/texts/BlankTextsApi.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

/// Arabic: the wave's number in its words, and any other text as its id.
class ArabicTexts final : public BlankTextsApi {
public:
    int64_t CurrentLanguageId() const override { return 2; }
    bool IsCurrentRightToLeft() const override { return true; }
    bool IsCurrentPercentageFirst() const override { return true; }
    std::string GetText(std::string_view textId, const TextParameters& parameters) override {
        // Anything but the wave's text with its single index comes back as its id, so a wrong
        // request shows up in the label.
        if (textId != "UI/States/Battle/WaveIndex" || parameters.size() != 1 || parameters[0].first != "index")
            return std::string(textId);
        return "\u0627\u0644\u0645\u0648\u062C\u0629 " + parameters[0].second;
    }
};

class HudModuleTest : public InterfaceTest {
protected:
    HudModuleTest() { RegisterBattleHud(); }
    // The last test registers its own texts in the locator, which outlives the test, so they are
    // taken out again here.
    ~HudModuleTest() override { CommonLocator::Register<ITextsApi>(nullptr); }
};

TEST_F(HudModuleTest, TheJoystickRowShowsTheStoredModeAndStoresTheNewOne) {
    const auto row = ShowYaml(R"(
Joystick:
  JoystickSettingsComponent: {joystickSelector: Modes}
  /Modes(Dropdown): {options: [Fixed, Floating, Draggable]}
)")
                         ->GetComponent<JoystickSettingsComponent>();
    std::vector<int32_t> told;
    row->InitializeComponent({[&](int32_t mode) { told.push_back(mode); }});
    const auto selector = Find<Dropdown>("Modes");
    EXPECT_EQ(selector->GetValue(), JoystickSettingsComponent::DEFAULT_MODE);
    // Putting the stored mode into the dropdown is not a choice by the player, so the listener
    // hears nothing.
    EXPECT_TRUE(told.empty());

    selector->SetValue(0);
    EXPECT_EQ(told, std::vector<int32_t>{0});
    // The fallback of 2 differs from the expected 0, so a mode that was never stored would fail
    // here.
    EXPECT_EQ(Preferences::GetInt(JoystickSettingsComponent::JOYSTICK_MODE_KEY, 2), 0);
    row->InitializeComponent({});
    EXPECT_EQ(selector->GetValue(), 0);

    // Once cleared, the row no longer stores what the dropdown changes to: 1 is chosen and 0 stays
    // stored.
    row->OnClear();
    selector->SetValue(1);
    EXPECT_EQ(Preferences::GetInt(JoystickSettingsComponent::JOYSTICK_MODE_KEY, 2), 0);
}

TEST_F(HudModuleTest, TheGoldBarSkipsAnUnchangedShareAndTheTimeAnUnchangedSecondAndTheBarNeverShowsEmpty) {
    const auto module = ShowYaml(R"(
Gold:
  GoldRushOverrideUIModule: {goldSlider: Bar, goldSliderText: Share, goldWaveElapsedTimeValue: Time}
  /Bar(Slider): {}
  /Share(Text): {}
  /Time(Text): {}
)")
                            ->GetComponent<GoldRushOverrideUIModule>();
    const auto bar = Find<Slider>("Bar");
    const auto share = Find<Label>("Share");
    module->UpdateGoldProgress(0, true);
    // The bar keeps a twentieth of its length at a share of nought, while the label still tells
    // the true 0%.
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.05f);
    EXPECT_EQ(share->GetText(), "0%");
    // The share is cut, not rounded: 0.999 reads 99%, so 100% cannot show too early.
    module->UpdateGoldProgress(0.999f, false);
    EXPECT_EQ(share->GetText(), "99%");
    // A marker: the same share given again must not move the bar from here.
    bar->SetValue(0.3f);
    module->UpdateGoldProgress(0.999f, false);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.3f);

    const auto time = Find<Label>("Time");
    module->UpdateTime(61.2f);
    EXPECT_EQ(time->GetText(), "01:01");
    time->SetText("x");
    // 61.2 and 61.9 both fall in second 61, shown as 01:01, so the label keeps its marker until
    // 62.
    module->UpdateTime(61.9f);
    EXPECT_EQ(time->GetText(), "x") << "A time within the second shown leaves the label alone.";
    module->UpdateTime(62);
    EXPECT_EQ(time->GetText(), "01:02");
    // There are no hours: 3600 seconds are sixty whole minutes.
    module->UpdateTime(3600);
    EXPECT_EQ(time->GetText(), "60:00");
}

TEST_F(HudModuleTest, AShownModuleTakesOverTheFrameOnceAndGivesItBack) {
    const auto module = ShowYaml(R"(
Frame:
  /Kills:
    KillThemAllOverrideUIModule: {waveCounter: Counter, objectsToHide: [../Timer], objectsToShow: [../Extra]}
    /Counter(Text): {}
  /Timer: {}
  /Extra: {active: false}
)")
                            ->FindInChildren<KillThemAllOverrideUIModule>();
    const auto timer = Find<Transform>("Timer")->GetSceneObject();
    const auto extra = Find<Transform>("Extra")->GetSceneObject();
    // Hiding a module that was never shown must leave the frame as it is.
    module->Show(false);
    EXPECT_TRUE(timer->IsActiveSelf());
    module->Show(true);
    // Showing twice counts as once, so the single Show(false) below is enough to bring the timer
    // back and hide the extra object.
    module->Show(true);
    EXPECT_FALSE(timer->IsActiveSelf());
    EXPECT_TRUE(extra->IsActiveSelf());
    module->Show(false);
    EXPECT_TRUE(timer->IsActiveSelf());
    EXPECT_FALSE(extra->IsActiveSelf());

    // This test has registered no texts yet, and the counter still words the wave, in English.
    Await(module->NextWave(3));
    EXPECT_EQ(Find<Label>("Counter")->GetText(), "Wave 3");

    // The kill counter's wave is worded as the battle's own banner words it, in the player's language.
    CommonLocator::Register<ITextsApi>(Make<ArabicTexts>());
    // The texts are looked up at each new wave, so a source registered after the module was shown
    // is used at once.
    Await(module->NextWave(2));
    EXPECT_EQ(Find<Label>("Counter")->GetText(), "\u0627\u0644\u0645\u0648\u062C\u0629 2");
}

}  // namespace
}  // namespace Tarnwick
