// Lets one tap through and drops a repeat that follows within a moment of real time, so that a double tap acts once.
// For actions that end at once, which a guard of their running alone cannot keep from acting twice. A tap on another
// thing, named by its key, always passes. Main thread only.
#pragma once

#include <limits>

#include "platform/scene/Clock.h"

namespace Quorvel {

class TapGate {
public:
    /// Real seconds, as a double tap's two taps lie apart.
    static constexpr float DefaultSeconds = 0.5f;

    TapGate(float seconds = DefaultSeconds) : seconds(seconds) {}

    /// True for a tap that may act; `key` tells apart the things that one gate serves.
    bool TryPass(const void* key = nullptr) {
        const float now = FrameTime::UnscaledNow();
        if (key == lastKey && now - last < seconds) return false;
        last = now;
        lastKey = key;
        return true;
    }

private:
    float seconds;
    float last = -std::numeric_limits<float>::infinity();
    const void* lastKey = nullptr;
};

}  // namespace Quorvel
