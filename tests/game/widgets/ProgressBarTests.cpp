/*
 * Builds an IconProgressBarVisual from inline YAML, sets values on it and reads the result back
 * from the child sliders, label and glow object that the YAML names. Each bar starts at 5 of 10.
 * An animated gain needs the test clock to be stepped before the main slider moves, so the tests
 * check it between steps. The last test sets a RadialImageSlider directly and needs no steps.
 */
#include <gtest/gtest.h>

#include "game/widgets/IconProgressBarVisual.h"
#include "game/widgets/Module.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Module.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

class ProgressBarTest : public InterfaceTest {
protected:
    ProgressBarTest() {
        RegisterTweens();
        RegisterGameWidgets();
    }

    Ref<IconProgressBarVisual> ShowBar(bool special) {
        auto bar = ShowYaml(std::string(R"(
Bar:
  IconProgressBarVisual:
    iconText: Level
    counterText: Share
    slider: Main
    secondarySlider: Gain
    specialFullGlow: Full
    usesSpecialFillEffect: )") +
                            (special ? "true" : "false") + R"(
    delayTimeTime: 0.1
  /Level(Text): {}
  /Share(Text): {}
  /Main(Slider): {}
  /Gain(Slider): {}
  /Full(Picture): {active: false}
)")
                       ->GetComponent<IconProgressBarVisual>();
        bar->SetMaxValue(10);
        bar->SetValue(5);
        return bar;
    }
    float Main() const { return Find<Slider>("Main")->GetValue(); }
};

TEST_F(ProgressBarTest, TheCounterShowsTheTruncatedShareAndAValueOverTheMaximumWaits) {
    const auto bar = ShowBar(false);
    bar->SetLevel(3);
    EXPECT_EQ(Find<Label>("Level")->GetText(), "3");
    EXPECT_EQ(Find<Label>("Share")->GetText(), "50%");
    // 9.99 of 10 is 99.9%, which is cut to 99; rounding would already claim 100% on a bar that is
    // not full.
    bar->SetValue(9.99f);
    EXPECT_EQ(Find<Label>("Share")->GetText(), "99%");

    bar->SetValue(12);
    EXPECT_FLOAT_EQ(Main(), 9.99f);
    // Raising the maximum to 15 lets the same 12 through, and 12 of 15 gives the 80% below.
    bar->SetMaxValue(15);
    bar->SetValue(12);
    EXPECT_FLOAT_EQ(Main(), 12);
    EXPECT_EQ(Find<Label>("Share")->GetText(), "80%");
}

TEST_F(ProgressBarTest, AnAnimatedGainEasesUpAfterTheDelayAndADropJumps) {
    const auto bar = ShowBar(false);
    bar->SetValue(7, true);
    // 0.05 s is still within the 0.1 s delay. The next step reaches 0.2 s, during the rise, and
    // the last reaches 0.4 s, after its end.
    StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(Main(), 5);
    StepSeconds(0.15f);
    EXPECT_GT(Main(), 5);
    EXPECT_LT(Main(), 7);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Main(), 7);
    EXPECT_FLOAT_EQ(Find<Slider>("Gain")->GetValue(), 7);

    bar->SetValue(3, true);
    EXPECT_FLOAT_EQ(Main(), 3);
}

TEST_F(ProgressBarTest, AnImmediateSetEndsTheRunningFill) {
    const auto bar = ShowBar(false);
    bar->SetValue(9, true);
    StepSeconds(0.15f);
    // The fill is under way by now, so a tween that outlived this call would push the slider off 2
    // during the next half second.
    bar->SetValue(2);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Main(), 2);
    EXPECT_FLOAT_EQ(bar->GetValue(), 2);
}

TEST_F(ProgressBarTest, TheSpecialFillBatchesGainsAndLightsAFullBar) {
    const auto bar = ShowBar(true);
    bar->SetValue(6, true);
    // Frames pass between the gains, yet the main slider still holds 5 after the third and only
    // then runs up to 8.
    Step();
    bar->SetValue(7, true);
    Step();
    bar->SetValue(8, true);
    EXPECT_FLOAT_EQ(Main(), 5);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Main(), 8);
    EXPECT_FALSE(Find<Transform>("Full")->GetSceneObject()->IsActiveSelf());

    bar->SetValue(10, true);
    // Two frames are enough for the secondary slider to reach the new value; the glow is checked
    // once the main slider is full too.
    Step(2);
    EXPECT_FLOAT_EQ(Find<Slider>("Gain")->GetValue(), 10);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Main(), 10);
    EXPECT_TRUE(Find<Transform>("Full")->GetSceneObject()->IsActiveSelf());
}

TEST_F(ProgressBarTest, TheRadialSliderClampsItsFill) {
    const auto radial = ShowYaml(R"(
Timer:
  RadialImageSlider: {image: Fill}
  /Fill(Picture): {}
)")
                            ->GetComponent<RadialImageSlider>();
    radial->SetValue(-0.5f);
    EXPECT_FLOAT_EQ(Find<Image>("Fill")->GetFillAmount(), 0);
    radial->SetValue(1.5f);
    EXPECT_FLOAT_EQ(Find<Image>("Fill")->GetFillAmount(), 1);
}

}  // namespace
}  // namespace Tarnwick
