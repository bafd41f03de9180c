/*
 * Describes the fields of sounds, songs and playlists to the type information, and picks a
 * playlist's name and next song.
 */
#include "services/audio/AudioSettings.h"

#include "platform/audio/AudioClip.h"
#include "platform/scene/Random.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void AAudioSettings::Describe(TypeBuilder<AAudioSettings> type) {
    type.Fields(FIELD(AudioClip), FIELD(Volume));
}

void MusicSetting::Describe(TypeBuilder<MusicSetting> type) {
    type.Fields(FIELD(AudioClip), FIELD(Volume), FIELD(UseFade), FIELD(FadeInDuration), FIELD(FadeOutDuration));
}

void Playlist::Describe(TypeBuilder<Playlist> type) {
    type.Base<Behaviour>().Fields(FIELD(clips), FIELD(playListName), FIELD(randomize));
}

std::string Playlist::Name() const {
    // Without a first clip the name stays empty, and GetKey is not called.
    const bool namedByClip = playListName.empty() && !clips.empty() && clips.front().AudioClip;
    return namedByClip ? clips.front().AudioClip->GetKey() : playListName;
}

std::optional<MusicSetting> Playlist::GetNextMusic() {
    if (clips.empty()) return std::nullopt;
    if (randomize) return VisualRandom.Pick(clips);
    // The index starts at -1, so three clips play as 0, 1, 2 and then 0 again.
    currentSong = (currentSong + 1) % static_cast<int32_t>(clips.size());
    return clips[currentSong];
}

}  // namespace Quorvel
