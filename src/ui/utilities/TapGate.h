// Lets one tap through and drops another that follows within a moment of real time, so that a double tap acts once.
// For actions that end at once, which a guard of their running alone cannot keep from acting twice. Main thread only.
#pragma once

#include <limits>

#include "platform/scene/Clock.h"

namespace Quorvel {

class TapGate {
public:
    /// Real seconds, as a double tap's two taps lie apart.
    static constexpr float DefaultSeconds = 0.5f;

    TapGate(float seconds = DefaultSeconds) : seconds(seconds) {}

    /// True for a tap that may act, which starts the moment.
    bool TryPass() {
        const float now = FrameTime::UnscaledNow();
        if (now - last < seconds) return false;
        last = now;
        return true;
    }

private:
    float seconds;
    float last = -std::numeric_limits<float>::infinity();
};

}  // namespace Quorvel
