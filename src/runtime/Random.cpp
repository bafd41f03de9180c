/*
 * Draws all its numbers from one 64-bit state. NextBits advances and mixes that state, and the
 * range and floating-point methods scale what it returns. Shared keeps a generator per thread and
 * replaces it when Entropy's generation changes.
 */
#include "runtime/Random.h"

#include <optional>

#include "runtime/Entropy.h"
#include "runtime/Errors.h"

namespace Quorvel {

Random::Random() : state(Entropy::Next()) {}

Random& Random::Shared() {
    thread_local Random shared(0);
    // Empty at first, so the first call on a thread replaces the seed 0 above.
    thread_local std::optional<uint32_t> seededIn;
    if (const uint32_t generation = Entropy::Generation(); seededIn != generation) {
        shared = Random();
        seededIn = generation;
    }
    return shared;
}

int64_t Random::NextInt64(int64_t min, int64_t end) {
    if (end < min) throw ArgumentOutOfRangeException("end", "The end of the range lies before its start.");
    const uint64_t width = static_cast<uint64_t>(end) - static_cast<uint64_t>(min);
    // The high half of the product scales the bits to the range: 2^63 with a width of 10 gives 5,
    // and a width of 0 gives 0.
    const auto offset = static_cast<uint64_t>((__uint128_t{NextBits()} * width) >> 64);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + offset);
}

double Random::NextDouble() {
    // Keeps 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53.
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

float Random::NextFloat() {
    return static_cast<float>(NextBits() >> 40) * 0x1p-24f;
}

// SplitMix64.
uint64_t Random::NextBits() {
    state += 0x9E3779B97F4A7C15;
    uint64_t bits = state;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

}  // namespace Quorvel
