// Owns the players and keeps their settings in the preferences. It is one of the root's managers, and also sounds the
// taps on controls.
#pragma once

#include "framework/core/IManager.h"
#include "runtime/OrderedMap.h"
#include "services/audio/AudioPlayers.h"

namespace Quorvel {

class AudioManager final : public Behaviour, public IAudioManager, public IManager {
public:
    static void Describe(TypeBuilder<AudioManager> type);

    Task<> Initialize() override;
    Ref<IMusicPlayer> MusicPlayer() const override { return musicPlayer; }
    Ref<ISfxPlayer> SfxPlayer() const override { return sfxPlayer; }

private:
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnQuit() override { Save(); }

    /// That of the child with this name, which is made when the template has none.
    Ref<AudioSource> SourceOf(const std::string& name, MixerGroup group);
    void Restore();
    void Save();
    void PlayControlSound(const std::string& key);

    /// Seconds.
    float fadeDuration = 1;
    Ref<Quorvel::MusicPlayer> musicPlayer;
    Ref<Quorvel::SfxPlayer> sfxPlayer;
    /// The clips of the controls' sounds by key, none where the content has none, until the content changes.
    OrderedMap<std::string, Ref<AudioClip>> controlSounds;
};

}  // namespace Quorvel
