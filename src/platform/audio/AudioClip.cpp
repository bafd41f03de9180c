/*
 * Finds or makes the bytes of a clip's WAV file, and keeps a folder of ready-made ones in step
 * with the content. The lookup and the bake name a file by the same method, so a changed recipe or
 * synthesiser revision misses the old file. The bake then writes the new one and deletes whatever
 * no clip claimed.
 */
#include "platform/audio/AudioClip.h"

#include <set>

#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/audio/Synthesiser.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/Json.h"

namespace Quorvel {
namespace {

constexpr std::string_view BakedSubfolder = "sounds";

}  // namespace

void AudioClip::Describe(TypeBuilder<AudioClip> type) {
    type.Base<Asset>();
}

AudioClip::AudioClip(const SoundRecipe& recipe)
    : recipe(std::make_shared<SoundRecipe>(recipe)), length(recipe.Seconds()) {}

std::string AudioClip::BakedFileName() const {
    std::string name = GetKey();
    std::ranges::replace(name, '/', '_');
    // Standard libraries may hash differently, so baked files are found only by builds whose
    // std::hash agrees with the baker's.
    const size_t digest = std::hash<std::string>()(ToJson(*recipe) + ToText(Synthesiser::Revision));
    return Format("{0}.{1:X16}.wav", name, digest);
}

std::string AudioClip::LoadWave() const {
    if (const auto& baked = Content::GetOptions().BakedFolder; !baked.empty()) {
        if (auto wave = Files::TryRead(baked / BakedSubfolder / BakedFileName())) return std::move(*wave);
    }
    return Synthesiser::EncodeWave(Synthesiser::Render(*recipe));
}

int BakeSounds(const std::filesystem::path& bakedFolder) {
    const std::filesystem::path folder = bakedFolder / BakedSubfolder;
    std::filesystem::create_directories(folder);
    std::set<std::filesystem::path> stale{std::filesystem::directory_iterator(folder), {}};

    int synthesised = 0;
    for (const std::string& key : Assets::Keys<AudioClip>()) {
        const Ref<AudioClip> clip = Assets::Load<AudioClip>(key);
        const std::filesystem::path file = folder / clip->BakedFileName();
        // Erasing both tells that the file exists and spares it from the deletion below.
        if (stale.erase(file) > 0) continue;

        Files::Write(file, clip->LoadWave());
        ++synthesised;
    }
    for (const std::filesystem::path& file : stale) {
        if (file.extension() == ".wav") Files::Delete(file);
    }
    return synthesised;
}

}  // namespace Quorvel
