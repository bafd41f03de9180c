/*
 * Runs the music and effects players on audio sources of child objects and carries their volume
 * and on/off settings to and from the preferences. Initialize makes the players; until then
 * updating, saving and restoring do nothing. Settings are written on pause and quit, and read at
 * initialization and on resume.
 */
#include "services/audio/AudioManager.h"

#include "framework/core/CommonLocator.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/device/Preferences.h"
#include "platform/toolkit/Button.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

using namespace AudioConstants;

void AudioManager::Describe(TypeBuilder<AudioManager> type) {
    type.Base<Behaviour>().Fields(FIELD(fadeDuration));
}

Task<> AudioManager::Initialize() {
    CommonLocator::Register<IAudioManager>(this);
    // A repeated Initialize keeps the players and does not subscribe again, which would sound each
    // tap twice; it only rereads the settings.
    if (!musicPlayer) {
        musicPlayer = Make<Quorvel::MusicPlayer>(SourceOf("MusicPlayer", MixerGroup::Music), fadeDuration);
        sfxPlayer = Make<Quorvel::SfxPlayer>(SourceOf("SfxPlayer", MixerGroup::Effects));
        Selectable::SoundWanted().Add(this, &AudioManager::PlayControlSound);
        // The hook holds a weak reference, so it neither keeps the manager alive nor touches one
        // that is gone.
        Content::SetForgetHook("control sounds", [weak = Weak<AudioManager>(this)] {
            if (const auto self = weak.Lock()) self->controlSounds.clear();
        });
    }
    Restore();
    return CompletedTask();
}

Ref<AudioSource> AudioManager::SourceOf(const std::string& name, MixerGroup group) {
    const auto child = GetTransform()->Find(name);
    const auto object = child ? Ref(child->GetSceneObject()) : SceneObject::Create(name, GetTransform());
    const auto source = object->GetOrAddComponent<AudioSource>();
    source->Group = group;
    return source;
}

void AudioManager::OnUpdate() {
    if (musicPlayer) musicPlayer->Update(FrameTime::Delta());
}

void AudioManager::OnPause(bool paused) {
    if (paused) {
        // A mobile system may end a paused application without a quit call, so the settings are
        // saved here too.
        Save();
    } else {
        Restore();
    }
}

void AudioManager::Restore() {
    if (!musicPlayer) return;
    musicPlayer->Initialize(MUSIC_KEY, MUSIC_TOGGLE_KEY);
    sfxPlayer->Initialize(SOUNDS_KEY, SOUNDS_TOGGLE_KEY);
}

void AudioManager::Save() {
    if (!musicPlayer) return;
    Preferences::SetFloat(MUSIC_KEY, musicPlayer->GetVolume());
    Preferences::SetFloat(SOUNDS_KEY, sfxPlayer->GetVolume());
    Preferences::SetInt(MUSIC_TOGGLE_KEY, musicPlayer->IsEnabled() ? 1 : 0);
    Preferences::SetInt(SOUNDS_TOGGLE_KEY, sfxPlayer->IsEnabled() ? 1 : 0);
}

void AudioManager::PlayControlSound(const std::string& key) {
    // Every tap plays its control's sound, and a look-up of the clip asks each kind of asset in turn for the key.
    Ref<AudioClip>* clip = controlSounds.Find(key);
    if (!clip) clip = &controlSounds.Add(key, Assets::Load<AudioClip>(key));
    // The pointer tells whether the key was looked up, the clip behind it whether one was found; a
    // stored null stays silent without another look-up.
    if (*clip) sfxPlayer->Play({*clip});
}

}  // namespace Quorvel
