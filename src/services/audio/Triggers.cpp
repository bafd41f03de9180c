/*
 * Turns moments of an object's life, or a message, into calls of the audio players. Each moment
 * goes through FireAt to CustomTrigger, which plays a sound, starts a playlist or stops the music.
 * Sounds go to the shared player unless they are spatial; then the trigger sets up and plays a
 * source of its own.
 */
#include "services/audio/Triggers.h"

#include <array>
#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Random.h"
#include "runtime/Diagnostics.h"
#include "runtime/TypeInfo.h"
#include "services/audio/IAudioManager.h"

namespace Quorvel {

namespace {

constexpr std::array PentatonicSemitones{0.0f, 2.0f, 4.0f, 7.0f, 9.0f};
// Twelve such steps double the pitch; a pick of 7 multiplies it by about 1.5.
constexpr float SemitoneRatio = 1.0594631f;

}  // namespace

void ATrigger::Describe(TypeBuilder<ATrigger> type) {
    type.Base<Behaviour>().Fields(FIELD(audioTriggerType));
}

bool ATrigger::OnMessage(std::string_view name, std::string_view) {
    if (name != "PerformTrigger") return false;
    PerformTrigger();
    return true;
}

void ATrigger::FireAt(AudioTriggerType moment) {
    // No moment of the object's life passes Manual here, so a trigger of that type fires through
    // PerformTrigger alone.
    if (moment == audioTriggerType) CustomTrigger();
}

void ASfxTrigger::Describe(TypeBuilder<ASfxTrigger> type) {
    type.Base<ATrigger>().Fields(FIELD(spatial), FIELD(randomPitch), FIELD(audioSource), FIELD(basePitch));
}

void ASfxTrigger::Play(const SfxSetting& setting) {
    const auto audio = setting.AudioClip ? CommonLocator::TryGet<IAudioManager>() : nullptr;
    if (!audio) return;
    const auto player = audio->SfxPlayer();
    if (!spatial) return player->Play(setting);

    if (!audioSource) audioSource = GetSceneObject()->GetOrAddComponent<AudioSource>();
    if (randomPitch) audioSource->Pitch = basePitch * std::pow(SemitoneRatio, VisualRandom.Pick(PentatonicSemitones));
    audioSource->Clip = setting.AudioClip;
    // This source does not pass through the sound player, so the player's state and volume are
    // copied at each firing. A later change of the settings is heard from the next firing on.
    audioSource->Mute = !player->IsEnabled();
    audioSource->SetVolume(player->GetVolume() * setting.Volume);
    audioSource->Play();
}

void SfxTrigger::Describe(TypeBuilder<SfxTrigger> type) {
    type.Base<ASfxTrigger>().Fields(FIELD(sfxSetting), FIELD(dynamic));
}

Task<> SfxTrigger::SetSound(std::string key) {
    if (!dynamic) co_return Diagnostics::Error("Setting non dynamic sfx with key: " + key + " is forbidden");
    if (IsSameAssetKeyLoaded(key)) co_return;
    // The old clip is released before the key is checked, so an empty key leaves the trigger
    // without a sound.
    ClearDynamic();
    if (key.empty()) co_return Diagnostics::Error("AssetKey is null or empty to load audioClip for SfxTrigger");

    sfxSetting.AudioClip = co_await CommonLocator::Get<IAssetManager>()->LoadAssetAsync<AudioClip>(key);
    assignedKey = key;
    if (!sfxSetting.AudioClip) Diagnostics::Error("No Sprite was loaded for asset Key: " + key);
}

void SfxTrigger::ClearDynamic() {
    // An assigned key marks a clip that SetSound loaded. Without one, the clip came with the
    // trigger and is not released here.
    if (!dynamic || assignedKey.empty()) return;
    if (sfxSetting.AudioClip) CommonLocator::Get<IAssetManager>()->ReleaseAsset(sfxSetting.AudioClip);
    sfxSetting.AudioClip = nullptr;
    assignedKey.clear();
}

void SfxRandomTrigger::Describe(TypeBuilder<SfxRandomTrigger> type) {
    type.Base<ASfxTrigger>().Fields(FIELD(clips));
}

void SfxRandomTrigger::CustomTrigger() {
    // An empty list is silent, as there is nothing to pick from.
    if (!clips.empty()) Play(VisualRandom.Pick(clips));
}

void MusicTrigger::Describe(TypeBuilder<MusicTrigger> type) {
    type.Base<ATrigger>().Fields(FIELD(playlist));
}

void MusicTrigger::CustomTrigger() {
    if (const auto audio = CommonLocator::TryGet<IAudioManager>())
        audio->MusicPlayer()->Play(playlist ? playlist : GetComponent<Playlist>());
}

void MusicStopper::Describe(TypeBuilder<MusicStopper> type) {
    type.Base<ATrigger>().Fields(FIELD(useFade), FIELD(fadeDuration));
}

void MusicStopper::StopMusic() {
    if (const auto audio = CommonLocator::TryGet<IAudioManager>()) audio->MusicPlayer()->Stop(useFade, fadeDuration);
}

}  // namespace Quorvel
