/*
 * Renders sounds from short YAML recipes and checks them by measurement: pitch by counting zero
 * crossings, level by the highest sample. Playback goes through an AudioSource, once with no
 * device to open and once with SDL's disk driver, whose recording the test reads back while it
 * grows. Baking and the shipped sounds come last. The fixture registers audio before each test and
 * closes the output after it, so no device stays open for the next.
 */
#include <gmock/gmock.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Module.h"
#include "platform/audio/Synthesiser.h"
#include "runtime/Files.h"
#include "support/files/TemporaryFolder.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

using Synthesiser::SampleRate;

class Audio : public SceneFixture {
protected:
    Audio() { RegisterAudio(); }
    ~Audio() override { AudioOutput::Close(); }

    static SoundRecipe Recipe(const std::string& yaml) {
        return SoundRecipe::Read(ContentNode::Parse(yaml, "test.yaml"));
    }
    static Ref<AudioClip> Clip(const std::string& yaml) { return Make<AudioClip>(Recipe(yaml)); }

    /// By counting the rising crossings of zero between two times.
    static float HertzBetween(const std::vector<Vector2>& samples, float from, float to) {
        float crossings = 0;
        // A wave rises through zero once a period, so crossings over seconds give hertz, give or
        // take one crossing: 2 Hz over half a second. Silence counts none, since 0 is not below
        // zero. The samples must reach to the end time.
        for (auto i = static_cast<size_t>(from * SampleRate); i + 1 < static_cast<size_t>(to * SampleRate); ++i) {
            if (samples[i].x < 0 && samples[i + 1].x >= 0) ++crossings;
        }
        return crossings / (to - from);
    }
};

// Four steps of half a second make a pattern of two seconds, heard twice in the four. The dash
// holds A4 to 1, the dot is silent to 1.5, and C#3 sounds to 2.
TEST_F(Audio, APatternPlaysItsNotesInTimeAndRepeatsToFillALoop) {
    const auto samples = Synthesiser::Render(Recipe("{tempo: 60, beats: 4, layers: [{notes: A4 - . C#3}]}"));
    ASSERT_EQ(samples.size(), 4u * SampleRate);
    for (const float bar : {0.0f, 2.0f}) {
        EXPECT_NEAR(HertzBetween(samples, bar + 0.1f, bar + 1), 440, 2);
        EXPECT_EQ(HertzBetween(samples, bar + 1.1f, bar + 1.4f), 0);
        EXPECT_NEAR(HertzBetween(samples, bar + 1.5f, bar + 2), 138.6f, 3);
    }
    EXPECT_LT(std::abs(samples.front().x - samples.back().x), 0.02f) << "The last note rings on into the start.";
}

TEST_F(Audio, AnEffectSweepsFadesAndPeaksAtItsGain) {
    const auto samples = Synthesiser::Render(Recipe("{wave: Saw, pitch: [800, 200], length: 1, decay: 1, gain: 0.5}"));
    // The pitch falls evenly from 800 through 500 to 200, so the halves average 650 and 350.
    EXPECT_NEAR(HertzBetween(samples, 0, 0.5f), 650, 5);
    EXPECT_NEAR(HertzBetween(samples, 0.5f, 1), 350, 5);
    const auto peakFrom = [&](size_t start) {
        return std::ranges::max(samples | std::views::drop(start) |
                                std::views::transform([](Vector2 sample) { return std::abs(sample.x); }));
    };
    EXPECT_NEAR(peakFrom(0), 0.5f, 1e-3f);
    // The last 20 ms hold about four periods near 200 Hz, enough to catch a peak, which has
    // decayed to about a twentieth of the gain.
    EXPECT_NEAR(peakFrom(SampleRate * 98 / 100), 0.5f / 20, 0.01f);
}

TEST_F(Audio, ABadDescriptionIsReportedWithItsPlace) {
    for (const char* yaml : {"{notes: C4 H4}", "{notes: C4*0}", "{use: Kazoo}", "{wav: Sine}", "{length: 9999}", "[]",
                             "{at: -1}", "{tempo: 0, layers: [{}]}", "{notes: x, step: 0}"}) {
        EXPECT_THAT([&] { Recipe(yaml); }, testing::ThrowsMessage<ContentException>(testing::HasSubstr("test.yaml:1")))
            << yaml;
    }
}

TEST_F(Audio, WithNoDevicePlayingFollowsTheClipsLength) {
    setenv("SDL_AUDIODRIVER", "none-such", 1);
    EXPECT_FALSE(AudioOutput::Open());
    // With game time stopped, the source must end by real time. At pitch 2 its 0.98 seconds last
    // 0.49: still playing at 0.45, over by 0.55.
    FrameTime::SetScale(0);
    const auto source = NewComponent<AudioSource>();
    source->Clip = Clip("{length: 0.98}");
    source->Pitch = 2;

    source->Play();
    StepSeconds(0.45f);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.1f);
    EXPECT_FALSE(source->IsPlaying());

    source->Loop = true;
    source->Play();
    StepSeconds(2);
    EXPECT_TRUE(source->IsPlaying());
    source->SetEnabled(false);
    source->PlayOneShot(source->Clip);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Audio, TheDeviceHearsASourceAtItsPitchAndLevel) {
    const TemporaryFolder folder;
    const std::string recording = folder / "heard.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    ASSERT_TRUE(AudioOutput::Open());

    const auto source = NewComponent<AudioSource>();
    source->Pitch = 2;
    AudioMixer::SetDecibels("EffectVolume", -6);
    AudioMixer::SetDecibels("MusicVolume", -Math::Infinity);
    source->PlayOneShot(Clip("{pitch: 400, length: 0.6, gain: 1}"), 0.5f);

    std::vector<Vector2> heard;
    // The file is read anew from its start every 20 ms until a fifth of a second of sound is in,
    // or about ten seconds have gone.
    for (int tries = 0; tries < 500 && heard.size() < SampleRate / 5; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string bytes = Files::Read(recording);
        heard.clear();
        // A frame is two 16-bit channels, and the first is kept. Silence before the sound is
        // dropped so that time 0 is its beginning; later zeros stay, or the timing would shift.
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
            const auto level = std::bit_cast<int16_t>(std::array{bytes[at], bytes[at + 1]});
            if (level != 0 || !heard.empty()) heard.push_back({level / 32768.0f});
        }
    }
    AudioOutput::Close();
    ASSERT_GE(heard.size(), SampleRate / 5);
    // 400 Hz at pitch 2. A window of 0.1 seconds resolves just 10 Hz, hence the wide tolerance.
    EXPECT_NEAR(HertzBetween(heard, 0.05f, 0.15f), 800, 15);
    EXPECT_NEAR(std::ranges::max(heard, {}, &Vector2::x).x, 0.15f, 0.01f);
}

TEST_F(Audio, BakingRedoesOnlyWhatChanged) {
    const TemporaryFolder folder;
    Content::SetRoot(folder / "content");
    Content::AddFile("sounds/test.yaml", "Low: {pitch: 100}\nHigh: {pitch: 900}");
    EXPECT_EQ(BakeSounds(folder / "baked"), 2);
    EXPECT_EQ(BakeSounds(folder / "baked"), 0);

    Content::AddFile("sounds/test.yaml", "Low: {pitch: 100}\nHigh: {pitch: 901}");
    EXPECT_EQ(BakeSounds(folder / "baked"), 1);
    // The earlier bake of the changed sound must not stay beside the new one.
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder / "baked/sounds")), 2);
    Content::SetRoot({});
}

TEST_F(Audio, EveryShippedSoundCanBeRead) {
    // With no keys the loop below would pass without reading a sound.
    ASSERT_FALSE(Assets::Keys<AudioClip>().empty());
    for (const std::string& key : Assets::Keys<AudioClip>()) EXPECT_GT(Assets::Load<AudioClip>(key)->GetLength(), 0);
}

}  // namespace
}  // namespace Quorvel
