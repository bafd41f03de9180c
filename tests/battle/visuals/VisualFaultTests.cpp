/*
 * Pins down behaviours of the battle's visuals and sounds that depend on timing, pooling or
 * replaced objects: a hidden line, a hit's flash, a pulsing drop, a hub's choice of sound, the
 * audio service in use, and the camera's switch and settings entry. Each test builds a small
 * scene, lets measured time pass and looks at what is shown or played. Many of them change
 * something halfway, such as hiding, switching off or replacing an object, and check that nothing
 * stale comes through.
 */
#include <gtest/gtest.h>

#include "battle/visuals/Animators.h"
#include "battle/visuals/AttackVisuals.h"
#include "battle/visuals/DropVisualComponent.h"
#include "battle/visuals/Module.h"
#include "battle/visuals/camera/CameraDirector.h"
#include "battle/visuals/camera/CameraSettingsComponent.h"
#include "battle/visuals/effects/MaterialSwitcher.h"
#include "battle/visuals/sound/BattleSound.h"
#include "framework/core/CommonLocator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/device/Preferences.h"
#include "platform/render/Ribbons.h"
#include "platform/render/VirtualCamera.h"
#include "platform/toolkit/Controls.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

class VisualFaultTest : public InterfaceTest {
protected:
    VisualFaultTest() { RegisterBattleVisuals(); }
};

TEST_F(VisualFaultTest, AHiddenTargetingLineStaysHiddenWhenAnEarlierShowEndsItsWait) {
    const auto unit = Spawn(R"(
Unit:
  TargetingLine: {lineRenderer: Line}
  /Line: {LineRenderer: {}}
)");
    const auto line = unit->GetComponent<TargetingLine>();
    const auto renderer = unit->FindInChildren<LineRenderer>(Inactive::Include);
    Step();

    // The line is hidden 0.1 seconds into the show's wait. The show must still complete, so that
    // whoever awaits it goes on, but must no longer enable the renderer.
    auto pending = line->Show({10, 0, 0});
    StepSeconds(0.1f);
    line->Hide();
    StepSeconds(0.5f);
    EXPECT_TRUE(pending.IsCompleted());
    EXPECT_FALSE(renderer->IsEnabled()) << "The show waiting when the line was hidden must not bring it back.";

    auto shown = line->Show({10, 0, 0});
    StepSeconds(0.5f);
    EXPECT_TRUE(renderer->IsEnabled()) << "A later show still draws the line.";
}

TEST_F(VisualFaultTest, EveryHitFlashesTheFigureForItsTimeOverItsStatusAndThroughItsPooling) {
    const auto unit = Spawn(R"(
Unit:
  LineRenderer: {}
  MaterialSwitcher:
    targets: [.]
    baseDamageTime: .1
    materialPresets: [{status: Damaged, materialToChange: HitFlash}, {status: Frozen, materialToChange: Frozen}]
)");
    const auto switcher = unit->GetComponent<MaterialSwitcher>();
    const auto renderer = unit->GetComponent<LineRenderer>();
    Step();
    // Taken before any status is set, this is the material that the figure must come back to.
    const Ref<Material> plain = renderer->GetMaterial();
    // Starts a hit and looks twice: after 0.05 seconds, inside the flash time of 0.1, and after
    // 0.15, past it. It returns true when the flash held and then gave way to the plain material,
    // or, under another status, to a third one that is neither plain nor flash.
    const auto flashes = [&](MaterialStatus after) {
        switcher->ChangeStatusMaterial(MaterialStatus::Damaged, true);
        const Ref<Material> flash = renderer->GetMaterial();
        StepSeconds(0.05f);
        const bool held = renderer->GetMaterial() == flash && flash != plain;
        StepSeconds(0.1f);
        const Ref<Material> settled = renderer->GetMaterial();
        return held && (after == MaterialStatus::None ? settled == plain : settled != plain && settled != flash);
    };

    EXPECT_TRUE(flashes(MaterialStatus::None));
    StepSeconds(1);
    EXPECT_TRUE(flashes(MaterialStatus::None)) << "A later hit flashes again.";
    // Frozen stays on during the hit, so the end of the flash has to return to the frozen material
    // and not to the plain one.
    switcher->ChangeStatusMaterial(MaterialStatus::Frozen, true);
    EXPECT_TRUE(flashes(MaterialStatus::Frozen)) << "The flash shows over the status, which stays.";
    switcher->ChangeStatusMaterial(MaterialStatus::Frozen, false);

    // Put away in the middle of a flash and taken out again, as a pooled figure is.
    switcher->ChangeStatusMaterial(MaterialStatus::Damaged, true);
    // No time passes between switching off and on, so the plain material must be restored by the
    // switching itself and not by the flash running out. The hit after it shows that the cut-off
    // flash leaves nothing behind that blocks or shortens a new one.
    unit->SetActive(false);
    unit->SetActive(true);
    EXPECT_EQ(renderer->GetMaterial(), plain);
    EXPECT_TRUE(flashes(MaterialStatus::None));
}

TEST_F(VisualFaultTest, ADropKeptActiveInItsPoolPulsesInEveryFrameWhereAPlainOneLeavesItToItsOwnParts) {
    const auto gemScale = [](const Ref<SceneObject>& drop) {
        return drop->FindInChildren<PulsateManual>()->GetTransform()->GetLocalScale().x;
    };
    // The two drops differ in despawnWithoutDisable alone, so any difference in their pulses comes
    // from that flag.
    const auto kept = Spawn(R"(
KeptDrop:
  DropVisualComponent: {despawnWithoutDisable: true, pulsate: Gem}
  /Gem: {PulsateManual: {scaleAmount: 2, period: 1}}
)");
    const auto plain = Spawn(R"(
PlainDrop:
  DropVisualComponent: {pulsate: Gem}
  /Gem: {PulsateManual: {scaleAmount: 2, period: 1}}
)");
    float last = gemScale(kept);
    // The comparison is strict, so a frame without a pulse step fails, and so would a pulse that
    // has turned back. The loop has to stay within the growing part of the pulse.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        const float scale = gemScale(kept);
        ASSERT_GT(scale, last) << "The pulse grows over its first period, a step in every frame: frame " << frame;
        last = scale;
    }
    EXPECT_EQ(gemScale(plain), 1) << "A drop that its pool switches off has no pulse of its own to drive.";

    // Switched off and on as a pooled figure is, it goes on from where it stood.
    kept->SetActive(false);
    kept->SetActive(true);
    Step();
    // The scale has to be above the last one seen before the switch. A pulse that began again from
    // its start would be smaller and fail here.
    EXPECT_GT(gemScale(kept), last);
}

TEST_F(VisualFaultTest, AHubPlaysItsLinkOverItsOwnEntryAndNothingForAnEmptiedOneHoweverOftenAsked) {
    const auto hub = Spawn("Hub: {SfxHub: {}}")->GetComponent<SfxHub>();
    const auto clip = Make<AudioClip>(SoundRecipe{});
    // Three kinds of entry are set up: Collect has a clip, Hit is present but empty, and Death has
    // a clip of its own that the link below must override.
    hub->Sounds["Collect"].AudioClip = clip;
    hub->Sounds["Hit"] = {};
    hub->Sounds["Death"].AudioClip = clip;
    const auto linked = Spawn("Link: {BattleSfxTrigger: {}}")->GetComponent<BattleSfxTrigger>();
    hub->SfxLinks.push_back({"Death", linked});

    // These entries are added before the answers are collected. The answers hold addresses of
    // entries, so all insertions have to be done by then, or a growing container might leave them
    // pointing at old places.
    hub->Sounds["HitHard"].AudioClip = clip;
    hub->Sounds["ASummonedBoneWallCrumbling"].AudioClip = clip;

    // Asked over and over, as a crowd asks, with more events than the hub keeps answers for, names that begin alike
    // and one too long to keep: every answer stays the first.
    const std::vector<std::pair<std::string, const SfxSetting*>> answers{
        {"Collect", hub->Sounds.Find("Collect")},
        {"Death", &linked->Setting},
        {"Hit", nullptr},
        {"HitHard", hub->Sounds.Find("HitHard")},
        {"Hi", nullptr},
        {"Spawn", nullptr},
        {"ASummonedBoneWallCrumbling", hub->Sounds.Find("ASummonedBoneWallCrumbling")},
    };
    for (int round = 0; round < 3; ++round) {
        // Addresses are compared, not contents: the hub must give out the stored setting itself.
        // Hi, which is only the beginning of Hit and HitHard, must find nothing.
        for (const auto& [event, answer] : answers) EXPECT_EQ(hub->SoundOf(event), answer) << event << " " << round;
    }
    // The linked trigger was never given a clip, while the hub's own Death entry has one, and the
    // link is still the answer.
    EXPECT_EQ(hub->SoundOf("Death"), &linked->Setting) << "A link wins, even one whose clip is still to be set.";
    EXPECT_EQ(hub->SoundOf("Hit"), nullptr) << "A template silences an event by emptying it.";
}

/// An audio service that counts the sounds that it is asked to play.
class CountingAudio final : public IAudioManager, public ISfxPlayer {
public:
    Ref<IMusicPlayer> MusicPlayer() const override { return nullptr; }
    // The service is its own effects player, so whatever is played through it reaches the one
    // counter. The cast is needed because this method is const while the reference it returns is
    // not.
    Ref<ISfxPlayer> SfxPlayer() const override { return Ref<ISfxPlayer>(const_cast<CountingAudio*>(this)); }
    void Play(const SfxSetting&) override { ++Played; }
    void Initialize(std::string_view, std::string_view) override {}
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    void SetVolume(float) override {}
    float GetVolume() const override { return 1; }

    int Played = 0;
};

TEST_F(VisualFaultTest, ABattlesSoundsGoToTheAudioServiceThatStandsWhenTheyPlay) {
    // The manager holds back starts of the same clip that come within 0.05 seconds of each other,
    // which is why playOnce lets a whole second pass.
    Spawn("Sounds: {BattleSfxManager: {clipSettings: {MinTimeBetweenSameClips: .05}}}");
    const auto hub = Spawn("Hub: {SfxHub: {}}")->GetComponent<SfxHub>();
    hub->Sounds["Collect"].AudioClip = Make<AudioClip>(SoundRecipe{});
    const auto playOnce = [&] {
        hub->Trigger("Collect");
        StepSeconds(1);  // Past the spacing of one clip's starts.
    };

    // Registering null leaves the locator without a service, whatever stood there before.
    CommonLocator::Register<IAudioManager>(nullptr);
    playOnce();  // With no service nothing is heard, and nothing fails.
    auto first = Make<CountingAudio>();
    CommonLocator::Register<IAudioManager>(first);
    playOnce();
    playOnce();
    EXPECT_EQ(first->Played, 2) << "A service that comes later is found.";

    // One that replaces it, as a new application's does, is found in turn, once the old one is gone.
    const auto second = Make<CountingAudio>();
    CommonLocator::Register<IAudioManager>(second);
    // The weak reference shows whether anything still holds the first service. Once the test lets
    // go of it, it must be gone, so neither the locator nor the sound code may keep it alive.
    const Weak<CountingAudio> gone = first;
    first = nullptr;
    ASSERT_FALSE(gone);
    playOnce();
    EXPECT_EQ(second->Played, 1);
    // The locator is reached through static calls and outlives this test, so the service is taken
    // out again for those that follow.
    CommonLocator::Register<IAudioManager>(nullptr);
}

TEST_F(VisualFaultTest, AVirtualCameraAnswersForTheCameraBesideItAndForOneThatReplacedIt) {
    const auto object = SceneObject::Create("Virtual_Normal");
    auto follow = object->AddComponent<FollowCamera>();
    const auto camera = object->AddComponent<SingleVirtualCamera>();
    // The active state is the enabled state of the follow camera on the same object, and it is
    // checked in both directions: setting it switches the camera, and switching the camera
    // directly changes the answer.
    camera->SetIsActive(false);
    EXPECT_FALSE(follow->IsEnabled());
    EXPECT_FALSE(camera->IsActive());
    follow->SetEnabled(true);
    EXPECT_TRUE(camera->IsActive());

    // The camera is replaced while the virtual camera stays. A reference kept from before would
    // point at the destroyed one, so both the question and the switch are tried again on the new
    // one.
    Destroy(follow);
    Step();
    follow = object->AddComponent<FollowCamera>();
    follow->SetEnabled(false);
    EXPECT_FALSE(camera->IsActive()) << "It asks the camera that is there now.";
    camera->SetIsActive(true);
    EXPECT_TRUE(follow->IsEnabled());
}

TEST_F(VisualFaultTest, TheCameraEntryShowsTheZoomThatTheBattleUsesWhileNothingIsStored) {
    // This holds while the preferences have no zoom stored, so the test must read it before the
    // dropdown changes anything.
    EXPECT_EQ(CameraBehaviours::Stored(), CameraBehaviours::Far);
    const auto entry = ShowYaml(R"(
Camera:
  CameraSettingsComponent: {dropDown: Modes}
  /Modes(Dropdown): {}
)")
                           ->GetComponent<CameraSettingsComponent>();
    entry->InitializeComponent({});
    const auto modes = Find<Dropdown>("Modes");
    // The option is looked up by the selected index and compared as text, so the entry must have
    // filled its options and chosen the one that matches the stored zoom.
    EXPECT_EQ(modes->GetOptions()[size_t(modes->GetValue())], "Far");

    // Choosing an option by its index is enough to store it: there is no separate step to confirm,
    // and option 1 is the close zoom.
    modes->SetValue(1);
    EXPECT_EQ(CameraBehaviours::Stored(), CameraBehaviours::Close);
}

}  // namespace
}  // namespace Tarnwick
