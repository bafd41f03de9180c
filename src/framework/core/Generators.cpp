/*
 * Turns raw words into ranged numbers, fractions and bytes, and steps the xorshift generators and
 * SystemRandom. ARandom's ranged draws go through Between, which asks the derived generator for
 * words until one is usable, so a call may consume several words or none. SystemRandom instead
 * mixes a counter under a mutex and applies range rules of its own.
 */
#include "framework/core/Generators.h"

#include <limits>

#include "runtime/DateTime.h"
#include "runtime/Entropy.h"
#include "runtime/Errors.h"
#include "runtime/Numeric.h"

namespace Quorvel {
namespace {

/// Rejects the draws above the last whole multiple of the span, which would favour the low results.
template <class Int, class Draw>
Int Between(Int minValue, Int maxValue, const char* tooLargeMessage, Draw draw) {
    constexpr Int largest = std::numeric_limits<Int>::max();
    if (maxValue < minValue) {
        throw ArgumentOutOfRangeException("minValue", "min value must be smaller or same as max value");
    }
    if (minValue == largest) throw ArgumentOutOfRangeException("minValue", tooLargeMessage);
    // Only one result is possible, so the generator does not advance.
    if (maxValue <= minValue + 1) return minValue;

    const Int span = Numeric::CheckedSubtract(maxValue, minValue);
    // For int32_t and a span of 10 the limit is 2147483640, so the eight values from there to
    // 2147483647 are redrawn.
    const Int limit = largest / span * span;
    while (true) {
        const auto value = static_cast<Int>(draw() & largest);
        if (value < limit) return minValue + value % span;
    }
}

}  // namespace

int32_t ARandom::Next() {
    return Next(0, INT32_MAX);
}

int32_t ARandom::Next(int32_t minValue, int32_t maxValue) {
    return Between(minValue, maxValue, "min value must be smaller than int.MaxValue", [this] { return NextUInt32(); });
}

int64_t ARandom::Next64() {
    return static_cast<int64_t>(NextUInt64());
}

int64_t ARandom::Next64(int64_t minValue, int64_t maxValue) {
    return Between(minValue, maxValue, "min value must be smaller than the largest 64-bit value",
                   [this] { return NextUInt64(); });
}

double ARandom::NextDouble() {
    return NextUInt32() * 0x1p-32;
}

void ARandom::NextBytes(std::span<uint8_t> buffer) {
    // Spends at least one word per byte; a generator of 64-bit words supplies bits 32 to 39.
    for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(Next());
}

int64_t ARandom::DefaultSeed() {
    // Outside a seeded run, generators made within one millisecond get the same seed.
    return Entropy::IsSeeded() ? static_cast<int64_t>(Entropy::Next()) : DateTime::UtcNow().ToUnixMilliseconds();
}

void ARandom::RequireStateSize(size_t given, size_t expected) {
    if (given != expected) throw ArgumentException("state is incompatible, it has different size", "state");
}

uint64_t XorShift64s::NextUInt64() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1D;
}

XorShift128p::XorShift128p(int64_t first, int64_t second) {
    state = {static_cast<uint64_t>(first), static_cast<uint64_t>(second)};
}

void XorShift128p::Seed(int64_t seed) {
    // The mix of 0 is not 0, so no seed leaves both words zero, a state that would yield only
    // zeros.
    state = {static_cast<uint64_t>(seed), SplitMix::SplitMix64(static_cast<uint64_t>(seed))};
}

uint64_t XorShift128p::NextUInt64() {
    const uint64_t older = state.a ^ (state.a << 23);
    const uint64_t newer = state.b;
    state = {newer, older ^ newer ^ (older >> 17) ^ (newer >> 26)};
    return state.b + newer;
}

// The generation is read first: if a new run starts between the two reads, NextWord sees the
// difference and takes a fresh counter.
SystemRandom::SystemRandom() : generation(Entropy::Generation()), counter(Entropy::Next()) {}

int32_t SystemRandom::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue) throw ArgumentOutOfRangeException("minValue", "minValue cannot be greater than maxValue.");
    return minValue == maxValue ? minValue : static_cast<int32_t>(Next64(minValue, maxValue));
}

int64_t SystemRandom::Next64() {
    return static_cast<int64_t>(NextWord());
}

int64_t SystemRandom::Next64(int64_t maxValue) {
    if (maxValue <= 0) throw ArgumentOutOfRangeException("maxValue", "maxValue must be positive.");
    return Next64(0, maxValue);
}

int64_t SystemRandom::Next64(int64_t minValue, int64_t maxValue) {
    if (maxValue <= minValue) throw ArgumentOutOfRangeException("maxValue", "maxValue must be greater than minValue.");
    // Unsigned arithmetic lets the span exceed INT64_MAX. From -5 to 5 the span is 10, and a word
    // of 23 gives offset 3, hence -2.
    const uint64_t span = static_cast<uint64_t>(maxValue) - static_cast<uint64_t>(minValue);
    return static_cast<int64_t>(static_cast<uint64_t>(minValue) + NextWord() % span);
}

double SystemRandom::NextDouble() {
    // Keeps 53 bits, which a double holds exactly, so the result stays below 1.
    return static_cast<double>(NextWord() >> 11) * 0x1p-53;
}

void SystemRandom::NextBytes(std::span<uint8_t> buffer) {
    for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(NextWord());
}

uint64_t SystemRandom::NextWord() {
    const std::lock_guard lock(mutex);
    // An instance that outlives one seeded run must not carry its state into the next.
    if (const uint32_t current = Entropy::Generation(); generation != current) {
        generation = current;
        counter = Entropy::Next();
    }
    // The odd step takes the counter through every 64-bit value before one repeats.
    return SplitMix::SplitMix64(counter += 0x9E3779B97F4A7C15);
}

}  // namespace Quorvel
