/*
 * Drives small interface effects through stepped time: a delayed button, particles fitted to a
 * frame, a cancellable particle effect, a rotation and a shine. The tests build their scenes from
 * YAML, step the clock, and then read component state or, for the shine, a captured pixel.
 */
#include "platform/assets/Content.h"
#include "platform/particles/InterfaceParticles.h"
#include "platform/render/gpu/Bitmap.h"
#include "platform/toolkit/Graphic.h"
#include "support/ui/UiTest.h"
#include "ui/elements/UIButton.h"
#include "ui/utilities/DelayedButton.h"
#include "ui/utilities/InterfaceEffects.h"
#include "ui/utilities/ShineEffects.h"

namespace Quorvel {
namespace {

using Effects = UiTest;

TEST_F(Effects, AButtonThatAppearsTakesNoTapUntilItsDelayHasPassed) {
    const auto shown = ShowYaml(R"(
Claim(Button): {text: Claim, Image: {RaycastTarget: true}, DelayedButton: {delayTimeInSeconds: 1}}
)");
    int clicks = 0;
    shown->GetComponent<UIButton>()->AddEventTrigger([&clicks] { ++clicks; });
    const auto image = shown->GetComponent<Image>();
    // The delay works by switching off the image's RaycastTarget, which is why the tap below has
    // no target.
    EXPECT_FALSE(image->RaycastTarget);
    EXPECT_THROW(Tap("Claim"), std::exception) << "The tap finds nothing that takes it";

    StepSeconds(0.5f);
    shown->SetActive(false);
    shown->SetActive(true);
    // This makes 1.1 seconds since the first showing but only 0.6 since the second, so a restarted
    // one-second delay would still block the button.
    StepSeconds(0.6f);
    EXPECT_TRUE(image->RaycastTarget) << "Showing it again within the delay does not extend it";
    Tap("Claim");
    EXPECT_EQ(clicks, 1);

    image->RaycastTarget = false;
    shown->SetActive(false);
    shown->SetActive(true);
    // Stepping past the whole delay matters: a wrong restore of RaycastTarget would have happened
    // by then.
    StepSeconds(1.5f);
    EXPECT_FALSE(image->RaycastTarget) << "A graphic that took no touches is left so";

    // With no graphic beside it, the component has nothing to block and reports exactly one error.
    ShowYaml("Bare: {RectTransform: {}, DelayedButton: {}}");
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(Effects, ParticlesFitTheWidthOfTheirFrame) {
    const auto shown = ShowYaml(R"(
Card:
  size: [400, 600]
  /Sparks: {size: [10, 10], InterfaceParticles: {}, ParticleEmitter: {Radius: 3}}
  /Fitted: {RectTransform: {}, UIParticleScaler: {particle: ../Sparks, parent: .., setupEmission: true, particlesPerUnit: 2}}
  /Loose: {RectTransform: {}, UIParticleScaler: {particle: ../Sparks, setupEmission: true}}
)");
    StepSeconds(0.1f);
    const auto sparks = Find<ParticleEmitter>("Sparks");
    // The radius is half the frame's width, 400 / 2 = 200, and replaces the 3 set in the YAML.
    EXPECT_NEAR(sparks->Radius, 200, 0.5f);
    EXPECT_NEAR(sparks->Rate, 80, 0.5f);
    EXPECT_EQ(Find<UIParticleScaler>("Loose")->ParentSize(), 0) << "Without a frame nothing is measured";

    shown->GetComponent<RectTransform>()->SetWidth(300);
    // Resize returns a task that needs a step to finish. The ASSERT below guards the radius check,
    // which expects 300 / 2 = 150.
    const auto resized = Find<UIParticleScaler>("Fitted")->Resize(0);
    StepSeconds(0.1f);
    ASSERT_TRUE(resized.IsCompleted());
    EXPECT_NEAR(sparks->Radius, 150, 0.5f);
}

TEST_F(Effects, AFrameOfParticlesPlaysUntilItIsCancelledAndThenStops) {
    const auto shown = ShowYaml(R"(
Frame:
  size: [400, 600]
  /Top: {RectTransform: {}, ParticleEmitter: {Duration: 0.2, Rate: 40, PlayOnEnable: false, Lifetime: 0.2}}
  /Bottom: {RectTransform: {}, ParticleEmitter: {Duration: 0.2, Rate: 40, PlayOnEnable: false, Looping: true}}
  FrameParticles: {supportCancel: true, particlesSystems: [{Ps: Top}]}
)");
    const auto top = Find<ParticleEmitter>("Top");
    const auto frame = shown->GetComponent<FrameParticles>();
    // The task is kept rather than awaited, since with supportCancel it stays open until Stop is
    // called further down.
    const auto play = frame->Play();
    StepSeconds(0.1f);
    EXPECT_TRUE(top->IsAlive());
    StepSeconds(2);
    EXPECT_FALSE(top->IsAlive());
    EXPECT_FALSE(play.IsCompleted()) << "It waits for its cancellation";

    // The emitter has run out by now, so it is started again; otherwise finding it stopped at the
    // end would prove nothing about Stop.
    top->Play();
    StepSeconds(0.1f);
    frame->Stop();
    StepSeconds(0.1f);
    EXPECT_TRUE(play.IsCompleted());
    EXPECT_FALSE(top->IsPlaying());
}

TEST_F(Effects, ARotatorTurnsItsTargetInGameTime) {
    const auto rays = ShowYaml("Rays: {size: 300, UIRotator: {rotationSpeed: 30}}");
    StepSeconds(1);
    // A speed of 30 for one second gives 30 degrees; the tolerance of 0.6 allows for 0.02 seconds
    // of turning.
    EXPECT_NEAR(rays->GetTransform()->GetLocalRotation().EulerAngles().z, 30, 0.6f);
}

TEST_F(Effects, APresetGivesTheShineItsLookAndGlossDecidesItsColour) {
    // The preset is registered before the scene is shown, because the link in that scene refers to
    // it by name.
    Content::AddFile("assets/test_shine.yaml",
                     "Glossless(UIShinyPreset): {Gloss: 0, Softness: 0.8, Brightness: 1, Duration: 2, Loop: false}");
    const auto shown = ShowYaml(R"(
Plate(Picture):
  sprite: Solid
  color: "#C02020"
  size: 700
  ShineEffect: {Width: 0.4, Rotation: 0, Brightness: 1}
  UIShinyPresetLink: {shinyPreset: Glossless, shinyEffect: .}
)");
    const auto shine = shown->GetComponent<ShineEffect>();
    EXPECT_EQ(shine->Gloss, 0);
    EXPECT_EQ(shine->Softness, 0.8f);
    EXPECT_FALSE(shine->Loop);

    // Takes a new capture at each call and samples its centre, which the plate covers.
    const auto middle = [this] {
        const Bitmap picture = Capture();
        return picture.At(picture.Size.x / 2, picture.Size.y / 2);
    };
    const auto plain = middle();
    shine->InitialDelay = 0;
    shine->Play();
    // With no initial delay and a duration of 2, one second puts the band halfway across, over the
    // sampled pixel.
    StepSeconds(1);
    const auto brightened = middle();
    EXPECT_GT(brightened.r, plain.r + 40) << "The band brightens the plate";
    // The plate's green starts at 0x20, or 32, so a white shine would lift it far beyond this
    // limit.
    EXPECT_LT(brightened.g, 120) << "Without gloss it keeps the plate's own colour";

    shine->Gloss = 1;
    // The preset turned looping off, so the shine has to be played again to show the new gloss.
    shine->Play();
    StepSeconds(1);
    EXPECT_GT(middle().g, 200) << "With gloss it shines white";
}

}  // namespace
}  // namespace Quorvel
