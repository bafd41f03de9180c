// Plays clips. What is playing follows the clips' lengths in unscaled frame time, so the game behaves alike with and
// without a device. Disabling a source stops everything that it plays.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/scene/Transform.h"

namespace Quorvel {

class AudioSource final : public Component {
public:
    static void Describe(TypeBuilder<AudioSource> type);

    Ref<AudioClip> Clip;
    MixerGroup Group = MixerGroup::Effects;
    /// A factor of speed, read when a sound starts.
    float Pitch = 1;
    bool Loop = false;
    bool Mute = false;
    bool PlayOnEnable = false;

    float GetVolume() const { return volume; }
    /// Kept within 0..1. Like Mute, it applies to what is playing too.
    void SetVolume(float value) { volume = value > 0 ? Math::Clamp01(value) : 0; }

    /// Starts Clip from its beginning. Does nothing without one, or while disabled.
    void Play();
    /// Plays a clip over whatever else is playing.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1);
    /// Both take in the one-shots.
    void Stop();
    bool IsPlaying() const;
    /// Whether that clip is among what it plays, its own or a one-shot.
    bool IsPlaying(const Ref<AudioClip>& clip) const;

private:
    void OnEnabled() override;
    void OnDisabled() override;

    float volume = 1;
};

}  // namespace Quorvel
