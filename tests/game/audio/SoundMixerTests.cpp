/*
 * Tests that the sound mixer turns gains into decibels and fades a channel to its new level, also
 * while the game's time stands still. The tweens and the audio module are registered before the
 * mixer component is made, and the results are read from the shared AudioMixer.
 */
#include "game/audio/Module.h"
#include "game/audio/SoundMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Module.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

class Mixer : public SceneFixture {
protected:
    Mixer() {
        RegisterTweens();
        RegisterGameAudio();
        mixer = NewComponent<SoundMixer>();
    }
    ~Mixer() override {
        // The levels are static and outlive the fixture, so they go back to 0 for the next test.
        for (const auto name : {"MasterVolume", "MusicVolume", "EffectVolume"}) AudioMixer::SetDecibels(name, 0);
    }

    Ref<SoundMixer> mixer;
};

TEST_F(Mixer, FadesTheMusicToTheLevelOfTheGainEvenWhileTheGameIsPaused) {
    EXPECT_EQ(SoundMixer::Instance(), mixer.Get());
    FrameTime::SetScale(0);
    auto fade = mixer->SetMusicVolume(0.5f, 0.5f);
    StepSeconds(0.25f);
    const float halfway = AudioMixer::GetDecibels("MusicVolume");
    // Halfway, the level must lie clearly between 0 and -6.02, which rules out a jump to either
    // end.
    EXPECT_LT(halfway, -0.5f);
    EXPECT_GT(halfway, -5.5f);
    Await(std::move(fade), 1);
    EXPECT_NEAR(AudioMixer::GetDecibels("MusicVolume"), -6.0206f, 1e-3f);
    EXPECT_EQ(AudioMixer::GetDecibels("MasterVolume"), 0.f) << "Only the music moves";

    Await(mixer->SetMusicVolume(1, 0.5f), 1);
    EXPECT_NEAR(AudioMixer::GetDecibels("MusicVolume"), 0.f, 1e-4f);
    FrameTime::SetScale(1);
}

TEST_F(Mixer, GainsBecomeDecibels) {
    // Decibels are 20 times the base-ten logarithm of the gain: 0.1 gives 20 times -1, or -20.
    for (const auto& [gain, decibels] : {std::pair{1.f, 0.f}, {0.5f, -6.0206f}, {0.1f, -20.f}, {0.01f, -40.f}})
        EXPECT_NEAR(SoundMixer::ToDecibels(gain), decibels, 1e-3f) << gain;
    Await(mixer->SetEffectVolume(0.1f, 0), 1);
    EXPECT_NEAR(AudioMixer::GetDecibels("EffectVolume"), -20.f, 1e-3f);
}

}  // namespace
}  // namespace Tarnwick
