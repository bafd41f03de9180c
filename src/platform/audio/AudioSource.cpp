/*
 * Keeps a list of what is playing, one entry for each start, and lets frame time decide when an
 * entry ends. Play and PlayOneShot add entries through Begin, which also asks for a channel.
 * Advance runs in the audio phase of the frame: it ages the entries, sends their gains again and
 * drops those that are over. Entries point to their source without owning it, so they must not
 * outlast it; disabling a source removes them.
 */
#include "platform/audio/AudioSource.h"

#include "platform/assets/Assets.h"
#include "platform/audio/Channels.h"
#include "platform/audio/Module.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/scene/Clock.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// Copies of one effect that start closer than this only add up to a louder, harsher one.
constexpr float RepeatGapSeconds = 0.04f;

// Group, volume and mute are read from the source each time, while loop, pitch and length are
// fixed at the start. Clip serves for comparison only.
struct Playback {
    float Gain() const {
        return Source->Mute ? 0 : Source->GetVolume() * VolumeScale * AudioMixer::GainOf(Source->Group);
    }
    bool IsOver() const { return !Loops && Age >= Seconds; }

    const AudioSource* Source = nullptr;
    const Object* Clip = nullptr;
    bool IsOneShot = false;
    bool Loops = false;
    float VolumeScale = 1;
    double Seconds = 0;
    double Age = 0;
    Channels::Ticket Ticket;
};

/// Room for more sounds at once than a crowded battle plays, so that starting one takes no memory.
constexpr size_t PlaybackRoom = 512;

std::vector<Playback> playbacks = [] {
    std::vector<Playback> room;
    room.reserve(PlaybackRoom);
    return room;
}();

// Only copies that got a channel count. If skipped ones did too, a steady stream of starts would
// keep blocking itself: after starts at 0 and 0.03 s, one at 0.05 s may sound, being 0.05 s behind
// the first.
bool HasJustStarted(const Object* clip) {
    return std::ranges::any_of(playbacks, [&](const Playback& other) {
        return other.Clip == clip && other.Ticket.Channel >= 0 && other.Age < RepeatGapSeconds;
    });
}

void Begin(const AudioSource& source, const Ref<AudioClip>& clip, bool isOneShot, float volumeScale) {
    if (!clip || !source.IsActiveAndEnabled()) return;

    // Zero, negative and NaN pitches become 0.01, which keeps the division below and the device's
    // logarithm finite.
    const float pitch = source.Pitch > 0.01f ? source.Pitch : 0.01f;
    Playback playback{.Source = &source,
                      .Clip = clip.Identity(),
                      .IsOneShot = isOneShot,
                      .Loops = source.Loop && !isOneShot,
                      .VolumeScale = volumeScale,
                      .Seconds = clip->GetLength() / pitch};
    // Loops and music are exempt from the repeat gap, because a skipped one would stay silent for
    // its whole length.
    const bool isLasting = playback.Loops || source.Group == MixerGroup::Music;
    if (isLasting || !HasJustStarted(playback.Clip)) {
        playback.Ticket = Channels::Start(clip, pitch, playback.Gain(), playback.Loops, isLasting);
    }
    // Added even without a channel, so IsPlaying answers the same whether or not the sound is
    // heard.
    playbacks.push_back(playback);
}

template <class Predicate>
void StopWhere(Predicate matches) {
    // The channels are stopped first, as erasing an entry loses its ticket.
    for (const Playback& playback : playbacks) {
        if (matches(playback)) Channels::Stop(playback.Ticket);
    }
    std::erase_if(playbacks, matches);
}

void Advance() {
    for (Playback& playback : playbacks) {
        playback.Age += FrameTime::UnscaledDelta();
        // Carries changes of volume, mute and mixer levels to sounds already playing. A ticket
        // whose channel was taken is ignored.
        Channels::SetGain(playback.Ticket, playback.Gain());
    }
    // The device runs a buffer behind, so it is left to finish by itself.
    std::erase_if(playbacks, std::mem_fn(&Playback::IsOver));
}

void ResetLevels() {
    for (const char* parameter : {"MasterVolume", "MusicVolume", "EffectVolume"}) AudioMixer::SetDecibels(parameter, 0);
}

Ref<Asset> ReadClip(const std::string&, const ContentNode& node) {
    return Make<AudioClip>(SoundRecipe::Read(node));
}

}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource> type) {
    type.Base<Component>().Fields(FIELD(Clip), FIELD(Group), PROPERTY(Volume), FIELD(Pitch), FIELD(Loop), FIELD(Mute),
                                  FIELD(PlayOnEnable));
}

void AudioSource::Play() {
    // One-shots of this source play on.
    StopWhere([this](const Playback& playback) { return playback.Source == this && !playback.IsOneShot; });
    Begin(*this, Clip, false, 1);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    Begin(*this, clip, true, volumeScale);
}

void AudioSource::Stop() {
    StopWhere([this](const Playback& playback) { return playback.Source == this; });
}

bool AudioSource::IsPlaying() const {
    return std::ranges::find(playbacks, this, &Playback::Source) != playbacks.end();
}

bool AudioSource::IsPlaying(const Ref<AudioClip>& clip) const {
    return std::ranges::any_of(playbacks, [&](const Playback& playback) {
        return playback.Source == this && playback.Clip == clip.Identity();
    });
}

void AudioSource::OnEnabled() {
    if (PlayOnEnable) Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

void RegisterAudio() {
    RegisterTypes<AudioClip, AudioSource>();
    Assets::AddSource<AudioClip>({.Folder = "sounds", .Read = ReadClip});
    FrameLoop::SetHook(FramePhase::Audio, "audio", Advance);
    FrameLoop::SetResetHook("audio", ResetLevels);
}

}  // namespace Quorvel
