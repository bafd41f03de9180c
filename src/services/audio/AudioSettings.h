// What to play and how loud: single sounds, songs, and the playlists that hold them.
#pragma once

#include <optional>

#include "platform/scene/Behaviour.h"

namespace Quorvel {

class AudioClip;

struct AAudioSettings {
    static void Describe(TypeBuilder<AAudioSettings> type);

    Ref<Quorvel::AudioClip> AudioClip;
    float Volume = 1;
};

using SfxSetting = AAudioSettings;

struct MusicSetting : AAudioSettings {
    static void Describe(TypeBuilder<MusicSetting> type);

    bool UseFade = true;
    /// Seconds; a negative one is the player's own.
    float FadeInDuration = -1;
    float FadeOutDuration = -1;
};

class Playlist final : public Behaviour {
public:
    static void Describe(TypeBuilder<Playlist> type);

    /// Playlists of one name count as the same music. Without a name, it has that of its first clip.
    std::string Name() const;
    void SetName(std::string value) { playListName = std::move(value); }
    void Add(MusicSetting setting) { clips.push_back(std::move(setting)); }
    std::optional<MusicSetting> GetNextMusic();

private:
    std::vector<MusicSetting> clips;
    std::string playListName;
    bool randomize = false;
    int32_t currentSong = -1;
};

}  // namespace Quorvel
