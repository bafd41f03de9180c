/*
 * Each volume setter converts its gain to decibels and tweens one named mixer parameter from its
 * present level to that target.
 */
#include "game/audio/SoundMixer.h"

#include <cmath>

#include "platform/audio/AudioOutput.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void SoundMixer::Describe(TypeBuilder<SoundMixer> type) {
    type.Base<Behaviour>();
}

void SoundMixer::OnDestroyed() {
    // A newer mixer may already have taken the pointer, and an older one must not clear it.
    if (instance == this) instance = nullptr;
}

// A gain of 0.1 gives -20 dB; 0 would give minus infinity, which no fade can reach.
float SoundMixer::ToDecibels(float gain) {
    return std::log10(gain) * 20.f;
}

Task<> SoundMixer::SetMasterVolume(float volume, float fadeDuration) {
    return Fade("MasterVolume", volume, fadeDuration);
}

Task<> SoundMixer::SetMusicVolume(float volume, float fadeDuration) {
    return Fade("MusicVolume", volume, fadeDuration);
}

Task<> SoundMixer::SetEffectVolume(float volume, float fadeDuration) {
    return Fade("EffectVolume", volume, fadeDuration);
}

Task<> SoundMixer::Fade(std::string_view name, float volume, float fadeDuration) {
    // The tween's callbacks capture a string of their own, since a string_view does not keep the
    // name alive during the fade.
    const std::string parameter(name);
    const float target = ToDecibels(volume);
    co_await ValueTween<float>(
        this, [parameter] { return AudioMixer::GetDecibels(parameter); },
        [parameter](float decibels) { AudioMixer::SetDecibels(parameter, decibels); }, target, fadeDuration)
        .Unscaled();
}

}  // namespace Tarnwick
