/*
 * Caches one timed wait per duration, keyed by the duration's text, and shares a single
 * end-of-frame wait.
 */
#include "engine/coroutines/YieldHelper.h"

#include "runtime/Format.h"

namespace Quorvel {
namespace {

std::unordered_map<std::string, TimedWait>& SecondsCache() {
    static auto& cache = *new std::unordered_map<std::string, TimedWait>;
    return cache;
}

}  // namespace

const TimedWait& YieldHelper::WaitForSecond(float seconds) {
    auto& cache = SecondsCache();
    const std::string key = Format("{0}", seconds);
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    // Elements of an unordered_map do not move when it grows, so references handed out earlier
    // stay valid; nothing here removes an entry.
    return cache.emplace(key, TimedWait{seconds}).first->second;
}

const Wait& YieldHelper::WAIT_FRAME() {
    static const Wait frame = Wait::EndOfFrame();
    return frame;
}

Routine YieldHelper::WaitForEndOfFrame(int frames) {
    for (int index = 0; index < frames; ++index) co_yield WAIT_FRAME();
}

size_t YieldHelper::CachedCount() {
    return SecondsCache().size();
}

}  // namespace Quorvel
