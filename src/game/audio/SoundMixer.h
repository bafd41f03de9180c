// Sets the master, music and effect levels of the game's audio mixer with a fade, from linear gains. The battle ducks
// its music with it while the game is paused, so the fades run on the unscaled clock.
#pragma once

#include <string_view>

#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Tarnwick {

using namespace Quorvel;

class SoundMixer final : public Behaviour {
public:
    static void Describe(TypeBuilder<SoundMixer> type);

    /// The last one created; none before.
    static SoundMixer* Instance() { return instance; }

    /// The gain must be above 0; the task ends with the fade.
    Task<> SetMasterVolume(float volume, float fadeDuration);
    Task<> SetMusicVolume(float volume, float fadeDuration);
    Task<> SetEffectVolume(float volume, float fadeDuration);

    /// 20 log10 of the gain: 1 is 0 dB, 0.5 about -6.02 dB.
    static float ToDecibels(float gain);

private:
    void OnCreated() override { instance = this; }
    void OnDestroyed() override;
    Task<> Fade(std::string_view parameter, float volume, float fadeDuration);

    static inline SoundMixer* instance = nullptr;
};

}  // namespace Tarnwick
