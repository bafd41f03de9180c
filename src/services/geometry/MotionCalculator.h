// The timing of a move that starts and ends at rest.
#pragma once

#include <cmath>
#include <limits>

namespace Quorvel::MotionCalculator {

/// Seconds; the largest float for a move that never arrives.
inline float CalculateTravelTime(float distance, float maxSpeed, float acceleration) {
    if (distance <= 0) return 0;
    if (maxSpeed <= 0 || acceleration <= 0) return std::numeric_limits<float>::max();
    const bool reachesFullSpeed = maxSpeed * maxSpeed / acceleration <= distance;
    return reachesFullSpeed ? distance / maxSpeed + maxSpeed / acceleration : 2 * std::sqrt(distance / acceleration);
}

}  // namespace Quorvel::MotionCalculator
