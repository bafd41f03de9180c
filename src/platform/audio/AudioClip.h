// A sound effect or a piece of music: an entry under content/sounds, loaded with `Assets::Load<AudioClip>(key)`.
// Loading reads only the description; samples are fetched when a device first plays it.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/assets/Asset.h"

namespace Quorvel {

struct SoundRecipe;

class AudioClip final : public Asset {
public:
    static void Describe(TypeBuilder<AudioClip> type);
    explicit AudioClip(const SoundRecipe& recipe);

    /// In seconds.
    float GetLength() const { return length; }
    /// The bytes of a WAV file: the baked one, or else synthesised now.
    std::string LoadWave() const;
    /// It holds a digest of the description, so a stale file is never played.
    std::string BakedFileName() const;

private:
    std::shared_ptr<const SoundRecipe> recipe;
    float length;
};

/// Brings `bakedFolder`/sounds up to date with content/sounds, and answers how many clips it had to synthesise. A bad
/// description throws ContentException. Needs RegisterAudio.
int BakeSounds(const std::filesystem::path& bakedFolder);

}  // namespace Quorvel
