// The two players, which the audio manager owns. Each drives one audio source.
#pragma once

#include <deque>
#include <variant>
#include "platform/audio/AudioSource.h"
#include "runtime/Task.h"
#include "services/audio/IAudioManager.h"

namespace Quorvel {

class AAudioPlayer : public virtual IAAudioPlayer {
public:
    void Initialize(std::string_view volumeKey, std::string_view toggleKey) override;
    void SetEnabled(bool enable) override { audioSource->Mute = !enable; }
    bool IsEnabled() const override { return !audioSource->Mute; }
    void SetVolume(float value) override;
    float GetVolume() const override { return volume; }

protected:
    explicit AAudioPlayer(Ref<AudioSource> source) : audioSource(std::move(source)), volume(audioSource->GetVolume()) {}

    /// The share of the player's volume that is heard just now.
    void SetLevel(float value);
    float GetLevel() const { return level; }

    const Ref<AudioSource> audioSource;

private:
    float volume;
    float level = 1;
};

class SfxPlayer final : public AAudioPlayer, public ISfxPlayer {
public:
    explicit SfxPlayer(Ref<AudioSource> source) : AAudioPlayer(std::move(source)), maxVolume(GetVolume()) {}

    void Play(const SfxSetting& setting) override {
        audioSource->PlayOneShot(setting.AudioClip, maxVolume * setting.Volume);
    }

private:
    /// The source's volume as it was set up.
    const float maxVolume;
};

/// Fades, changes of clip and stops go through a queue, so that they never overlap.
class MusicPlayer final : public AAudioPlayer, public IMusicPlayer {
public:
    MusicPlayer(Ref<AudioSource> source, float fadeDuration)
        : AAudioPlayer(std::move(source)), fadeDuration(fadeDuration) {}

    void Play(const Ref<Playlist>& playlist) override;
    void Stop(bool useFade = true, float customFadeDuration = -1) override;
    /// Works on the queue, and starts the next song when one has ended.
    void Update(float seconds);

private:
    struct PlayClipCommand {
        Ref<AudioClip> Clip;
    };
    struct SetVolumeCommand {
        /// A share of the player's volume.
        float TargetVolume;
        float Duration;
        std::optional<float> StartVolume;
        float Elapsed = 0;
    };
    struct StopSourceCommand {};
    using InternalCommand = std::variant<PlayClipCommand, SetVolumeCommand, StopSourceCommand>;

    void PlaySetting(const MusicSetting& setting);
    void EnqueueFade(float target, float duration);
    // These answer whether the command has ended.
    bool Perform(const PlayClipCommand& command, float seconds);
    bool Perform(SetVolumeCommand& command, float seconds);
    bool Perform(const StopSourceCommand& command, float seconds);

    const float fadeDuration;
    /// A playlist goes with the view that holds it, and its name stays until the song has ended.
    Ref<Playlist> currentPlaylist;
    std::string currentName{AudioConstants::DEFAULT_PLAY_LIST_NAME};
    std::optional<MusicSetting> currentMusicSetting;
    std::deque<InternalCommand> commands;
    bool stopped = true;
};

}  // namespace Quorvel
