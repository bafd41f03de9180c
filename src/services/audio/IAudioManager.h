// The game's one music player and one sound player; find the manager with CommonLocator. Templates use the triggers of
// Triggers.h instead.
#pragma once

#include "services/audio/AudioSettings.h"

namespace Quorvel {

namespace AudioConstants {
inline constexpr std::string_view MUSIC_KEY = "Settings_MusicVolume";
inline constexpr std::string_view MUSIC_TOGGLE_KEY = "Settings_MusicToggle";
inline constexpr std::string_view SOUNDS_KEY = "Settings_SoundsVolume";
inline constexpr std::string_view SOUNDS_TOGGLE_KEY = "Settings_SoundsToggle";
inline constexpr std::string_view DEFAULT_PLAY_LIST_NAME = "DummyPlaylistPleaseCreateYourOwn";
}  // namespace AudioConstants

class IAAudioPlayer : public virtual Object {
public:
    /// Takes over what the preferences hold under these keys.
    virtual void Initialize(std::string_view volumeKey, std::string_view toggleKey) = 0;
    /// A disabled player plays on unheard.
    virtual void SetEnabled(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
    /// The player's setting, 0 to 1, whatever a song or a fade makes of it.
    virtual void SetVolume(float value) = 0;
    virtual float GetVolume() const = 0;
};

class IMusicPlayer : public virtual IAAudioPlayer {
public:
    /// Does nothing while a playlist of that name plays.
    virtual void Play(const Ref<Playlist>& playlist) = 0;
    /// Until the next Play. A negative duration is the player's own.
    virtual void Stop(bool useFade = true, float customFadeDuration = -1) = 0;
};

class ISfxPlayer : public virtual IAAudioPlayer {
public:
    virtual void Play(const SfxSetting& setting) = 0;
};

class IAudioManager : public virtual Object {
public:
    virtual Ref<IMusicPlayer> MusicPlayer() const = 0;
    virtual Ref<ISfxPlayer> SfxPlayer() const = 0;
};

}  // namespace Quorvel
