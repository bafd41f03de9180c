/*
 * Ties a toggle to the enabled state of the music player, the sound player or both. Enabling the
 * component reads the state into the toggle and then listens to it; each later change is written
 * to the chosen players.
 */
#include "services/audio/AudioToggles.h"

#include <algorithm>
#include "framework/core/CommonLocator.h"
#include "runtime/Diagnostics.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "services/audio/IAudioManager.h"

namespace Quorvel {

void AudioToggle::Describe(TypeBuilder<AudioToggle> type) {
    type.Base<Behaviour>().Fields(FIELD(toggle), FIELD(controlType));
}

void AudioToggle::OnEnabled() {
    if (const auto audio = CommonLocator::TryGet<IAudioManager>()) {
        const auto isEnabled = [](const auto& player) { return player->IsEnabled(); };
        // One enabled player is enough to show the toggle as on. With music on and sounds off,
        // both keep their state until the toggle changes.
        toggle->SetOn(std::ranges::any_of(ControlledPlayers(*audio), isEnabled), Notify::No);
    }
    toggle->ValueChanged.Add(this, &AudioToggle::OnAudioStateChanged);
}

void AudioToggle::OnDisabled() {
    // The toggle can be gone before this component is disabled.
    if (toggle) toggle->ValueChanged.RemoveAll(this);
}

void AudioToggle::OnAudioStateChanged(bool on) {
    const auto audio = CommonLocator::TryGet<IAudioManager>();
    if (!audio) return Diagnostics::Error("AudioManager did not find");
    for (const auto& player : ControlledPlayers(*audio)) player->SetEnabled(on);
}

std::vector<Ref<IAAudioPlayer>> AudioToggle::ControlledPlayers(const IAudioManager& audio) const {
    switch (controlType) {
        case AudioControlType::Both: return {audio.SfxPlayer(), audio.MusicPlayer()};
        case AudioControlType::Music: return {audio.MusicPlayer()};
        case AudioControlType::Sfx: return {audio.SfxPlayer()};
    }
    // Reached when the stored number matches no name of the enum.
    throw ArgumentOutOfRangeException(Format("Not supported control type {0}", controlType));
}

void ToggleImageDeactivator::Describe(TypeBuilder<ToggleImageDeactivator> type) {
    type.Base<Behaviour>().Fields(FIELD(toggle), FIELD(image));
}

}  // namespace Quorvel
