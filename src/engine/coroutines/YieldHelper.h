// Wait objects for engine routines, cached so that a routine's periodic waits make nothing new after the first use of
// a duration. Main thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/scene/Routine.h"

namespace Quorvel {

/// A timed wait that starts when it is yielded: `co_yield YieldHelper::WaitForSecond(0.5f);`.
struct TimedWait {
    float Seconds = 0;
    operator Wait() const { return Wait::Seconds(Seconds); }
};

class YieldHelper {
public:
    /// One object for each duration whose text form differs.
    static const TimedWait& WaitForSecond(float seconds);
    static const TimedWait& WAIT_HALF_SECOND() { return WaitForSecond(0.5f); }
    static const TimedWait& WAIT_SECOND() { return WaitForSecond(1); }
    static const TimedWait& WAIT_TWO_SECONDS() { return WaitForSecond(2); }
    static const TimedWait& WAIT_FIVE_SECONDS() { return WaitForSecond(5); }
    /// The end of the current frame, one shared object.
    static const Wait& WAIT_FRAME();
    /// Waits for that many ends of frame; zero or fewer end at once.
    static Routine WaitForEndOfFrame(int frames);
    /// How many distinct durations are cached.
    static size_t CachedCount();
};

}  // namespace Quorvel
