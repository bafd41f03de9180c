/*
 * Hands out 64-bit words from the first source present: the calling thread's own generator, the
 * seeded one, or the random device. One mutex guards what threads share. The thread's generator
 * needs no lock and leaves the seeded sequence where it was.
 */
#include "runtime/Entropy.h"

#include <mutex>
#include <random>

namespace Quorvel::Entropy {
namespace {

constinit std::mutex mutex;
constinit std::optional<std::mt19937_64> seeded;
constinit uint32_t generation = 0;
// Shared by nested scopes of one thread.
thread_local std::optional<std::mt19937_64> aside;
thread_local constinit int asideScopes = 0;

}  // namespace

void Seed(std::optional<uint64_t> seed) {
    const std::lock_guard lock(mutex);
    seeded.reset();
    if (seed) seeded.emplace(*seed);
    ++generation;
}

bool IsSeeded() {
    const std::lock_guard lock(mutex);
    return seeded.has_value();
}

uint32_t Generation() {
    const std::lock_guard lock(mutex);
    return generation;
}

uint64_t Next() {
    if (aside) return (*aside)();
    const std::lock_guard lock(mutex);
    if (seeded) return (*seeded)();
    static std::random_device device;
    return std::uniform_int_distribution<uint64_t>()(device);
}

void Fill(std::span<uint8_t> bytes) {
    uint64_t word = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // One draw serves eight bytes, lowest first; a shorter tail discards the rest of its word.
        word = i % sizeof word == 0 ? Next() : word >> 8;
        bytes[i] = static_cast<uint8_t>(word);
    }
}

DrawnAside::DrawnAside() {
    // Only the outermost scope starts the generator, so a nested one continues its sequence
    // instead of repeating it.
    if (asideScopes++ == 0) aside.emplace(0);
}

DrawnAside::~DrawnAside() {
    if (--asideScopes == 0) aside.reset();
}

}  // namespace Quorvel::Entropy
