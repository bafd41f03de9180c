// Turns a recipe into samples. The same recipe always gives the same samples, on any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.h"
#include "platform/math/Vector.h"

namespace Quorvel::Synthesiser {

inline constexpr int SampleRate = 44100;
/// Raise it when a change here should make every baked clip stale.
inline constexpr int Revision = 1;

/// Left in x and right in y. What rings past the end of a loop is heard at its start.
std::vector<Vector2> Render(const SoundRecipe& recipe);
/// A 16-bit stereo WAV file.
std::string EncodeWave(const std::vector<Vector2>& samples);
/// Makes such a file play faster or slower by that factor.
void ScaleWaveRate(std::string& wave, float factor);

}  // namespace Quorvel::Synthesiser
