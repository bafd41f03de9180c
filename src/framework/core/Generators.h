// The random generators that the game uses, and the base that turns raw words into numbers. The mappings are exact:
// one seed gives the same results, call for call, everywhere.
#pragma once

#include <cstring>
#include <mutex>
#include <type_traits>

#include "framework/core/IRandom.h"
#include "runtime/Encoding.h"

namespace Quorvel {

namespace SplitMix {
/// Spreads a seed over all 64 bits.
constexpr uint64_t SplitMix64(uint64_t index) {
    uint64_t z = index + 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}
}  // namespace SplitMix

/// Takes no lock: one thread uses an instance at a time.
class ARandom : public IRandom {
public:
    using IRandom::Next;
    using IRandom::Next64;

    int32_t Next() final;
    int32_t Next(int32_t minValue, int32_t maxValue) final;
    int64_t Next64() final;
    int64_t Next64(int64_t minValue, int64_t maxValue) final;
    double NextDouble() final;
    void NextBytes(std::span<uint8_t> buffer) final;

protected:
    virtual uint32_t NextUInt32() { return static_cast<uint32_t>(NextUInt64() >> 32); }
    virtual uint64_t NextUInt64() = 0;

    /// From 0 to 1, both included.
    double NextDouble1() { return NextUInt32() * (1.0 / UINT32_MAX); }
    /// The same draw as NextDouble.
    double NextDouble2() { return NextDouble(); }

    /// The Unix time in milliseconds; in a seeded run, a value that follows from the seed.
    static int64_t DefaultSeed();
    static void RequireStateSize(size_t given, size_t expected);
};

/// A generator whose whole state is one record, which can be saved and restored as its bytes.
template <class State>
class ARandomWithDump : public ARandom {
    static_assert(std::has_unique_object_representations_v<State>, "Padding would leak into the dump.");

public:
    ByteArray DumpInternalState() const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&state);
        return {bytes, bytes + sizeof state};
    }

    void LoadInternalState(ByteSpan dump) {
        RequireStateSize(dump.size(), sizeof state);
        std::memcpy(&state, dump.data(), sizeof state);
    }

protected:
    State state{};
};

/// xorshift64*. Cheap enough to make for a single use. A seed of 0 gives only zeros.
class XorShift64s final : public ARandomWithDump<uint64_t> {
public:
    explicit XorShift64s(int64_t seed = DefaultSeed()) { Seed(seed); }
    void Seed(int64_t seed) { state = static_cast<uint64_t>(seed); }

private:
    uint64_t NextUInt64() override;
};

struct XorShift128pState {
    uint64_t a;
    uint64_t b;
};

/// xorshift128+, the game's shared generator.
class XorShift128p final : public ARandomWithDump<XorShift128pState> {
public:
    explicit XorShift128p(int64_t seed = DefaultSeed()) { Seed(seed); }
    XorShift128p(int64_t first, int64_t second);
    void Seed(int64_t seed);

private:
    uint64_t NextUInt64() override;
};

/// The general-purpose generator: it seeds itself from Entropy, and any thread may use it.
class SystemRandom final : public IRandom {
public:
    SystemRandom();

    using IRandom::Next;

    int32_t Next() override { return Next(0, INT32_MAX); }
    int32_t Next(int32_t minValue, int32_t maxValue) override;
    int64_t Next64() override;
    int64_t Next64(int64_t maxValue) override;
    int64_t Next64(int64_t minValue, int64_t maxValue) override;
    double NextDouble() override;
    void NextBytes(std::span<uint8_t> buffer) override;

private:
    uint64_t NextWord();

    std::mutex mutex;
    uint32_t generation;
    uint64_t counter;
};

}  // namespace Quorvel
