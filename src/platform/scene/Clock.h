// The clocks of the frame loop, in seconds. They count steps, so a run repeats exactly.
#pragma once

#include <cstdint>

namespace Quorvel::FrameTime {

inline constexpr int StepsPerSecond = 60;
inline constexpr float StepSeconds = 1.0f / StepsPerSecond;

/// The length of this step: StepSeconds times the scale it began with. Fixed updates use the same.
float Delta();
constexpr float UnscaledDelta() {
    return StepSeconds;
}
/// Since the loop began.
float Now();
float UnscaledNow();
double PreciseNow();
int FrameCount();

float GetScale();
/// Takes effect with the next step. Negative values count as 0.
void SetScale(float scale);

/// Caps drawing only; -1 for no cap.
int GetTargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

}  // namespace Quorvel::FrameTime
