// The sound device, and the levels through which every source reaches it.
#pragma once

#include <string_view>

#include "runtime/Enum.h"

namespace Quorvel {

enum class MixerGroup { Effects, Music };
ENUM_NAMES(MixerGroup, Effects, Music);

namespace AudioMixer {

/// At or below it nothing is heard.
inline constexpr float SilentDecibels = -80;

/// The parameters are "MasterVolume", "MusicVolume" and "EffectVolume"; any other throws ArgumentException.
float GetDecibels(std::string_view parameter);
/// Kept between silence and 0, where the levels start.
void SetDecibels(std::string_view parameter, float decibels);
/// The factor that a group's sources are multiplied by, the master level included.
float GainOf(MixerGroup group);

}  // namespace AudioMixer

namespace AudioOutput {

/// For the program that has a window. Without a device it answers false, and the game runs silent.
bool Open();
void Close();
bool IsOpen();
/// For while the frame loop is paused.
void SetPaused(bool paused);

}  // namespace AudioOutput
}  // namespace Quorvel
