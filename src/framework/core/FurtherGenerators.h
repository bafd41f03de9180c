// Further published generators behind IRandom, and the stateless functions they are built from.
#pragma once

#include <array>

#include "framework/core/Generators.h"

namespace Quorvel {

namespace PCG {

struct PCG32State {
    uint64_t state;
    uint64_t inc;
};

struct PCG32x2State {
    PCG32State stateA;
    PCG32State stateB;
};

uint32_t PCG32(PCG32State& stream);
/// Stream A gives the high half.
uint64_t PCG32x2(PCG32x2State& streams);

}  // namespace PCG

/// Noise: the same position and seed always give the same word.
namespace Squirrel3 {
uint32_t Squirrel3_1D(int32_t x, uint32_t seed = 0);
uint32_t Squirrel3_2D(int32_t x, int32_t y, uint32_t seed = 0);
uint32_t Squirrel3_3D(int32_t x, int32_t y, int32_t z, uint32_t seed = 0);
}  // namespace Squirrel3

namespace Detail {
[[noreturn]] uint64_t ThrowNo64BitDraw();
}

/// A generator of 32-bit words. Every Next64 raises the not-implemented error.
template <class State>
class ARandom32 : public ARandomWithDump<State> {
protected:
    uint32_t NextUInt32() override = 0;
    uint64_t NextUInt64() final { return Detail::ThrowNo64BitDraw(); }
};

class PCG32Rng final : public ARandom32<PCG::PCG32State> {
public:
    explicit PCG32Rng(int64_t seed = DefaultSeed()) { Seed(seed); }
    PCG32Rng(uint64_t seed, uint64_t seq);
    void Seed(int64_t seed);

private:
    uint32_t NextUInt32() override { return PCG::PCG32(state); }
};

class PCG32x2Rng final : public ARandomWithDump<PCG::PCG32x2State> {
public:
    explicit PCG32x2Rng(int64_t seed = DefaultSeed()) { Seed(seed); }
    PCG32x2Rng(uint64_t seed, uint64_t seq);
    void Seed(int64_t seed);

private:
    uint64_t NextUInt64() override { return PCG::PCG32x2(state); }
};

struct Squirrel3State {
    uint32_t seed;
    int32_t position;
};

/// The one seeded generator that several threads may draw from at once.
class Squirrel3Rng final : public ARandom32<Squirrel3State> {
public:
    /// Only the low 32 bits of a seed count.
    explicit Squirrel3Rng(int64_t seed = DefaultSeed()) { Seed(seed); }
    void Seed(int64_t seed) { state = {static_cast<uint32_t>(seed), INT32_MIN}; }

private:
    uint32_t NextUInt32() override;
};

struct WELL512State {
    std::array<uint32_t, 16> words;
    int32_t index;
};

class WELL512 final : public ARandom32<WELL512State> {
public:
    explicit WELL512(int64_t seed = DefaultSeed()) { Seed(seed); }
    /// Takes the first 16 words; missing ones are 0.
    explicit WELL512(std::span<const uint32_t> seed16);
    void Seed(int64_t seed);

private:
    uint32_t NextUInt32() override;
};

struct XorShift1024sState {
    std::array<uint64_t, 16> words;
    int32_t index;
    int32_t padding;
};

class XorShift1024s final : public ARandomWithDump<XorShift1024sState> {
public:
    explicit XorShift1024s(int64_t seed = DefaultSeed()) { Seed(seed); }
    void Seed(int64_t seed);

private:
    uint64_t NextUInt64() override;
};

struct Xorwow32State {
    uint32_t a, b, c, d, e;
    uint32_t counter;
};

class Xorwow32 final : public ARandom32<Xorwow32State> {
public:
    explicit Xorwow32(int64_t seed = DefaultSeed()) { Seed(seed); }
    void Seed(int64_t seed);

private:
    uint32_t NextUInt32() override;
};

using Xoshiro256State = std::array<uint64_t, 4>;

class Xoshiro256ss : public ARandomWithDump<Xoshiro256State> {
public:
    explicit Xoshiro256ss(int64_t seed = DefaultSeed()) { Seed(seed); }
    Xoshiro256ss(uint64_t seed1, uint64_t seed2, uint64_t seed3, uint64_t seed4) {
        state = {seed1, seed2, seed3, seed4};
    }
    void Seed(int64_t seed);

protected:
    uint64_t NextUInt64() override;
    void Advance();
};

class Xoshiro256p final : public Xoshiro256ss {
public:
    using Xoshiro256ss::Xoshiro256ss;

private:
    uint64_t NextUInt64() override;
};

/// Draws from the system's cryptographic source, so it has no seed. A range includes its maximum, however rarely.
class CryptoRandom final : public IRandom {
public:
    using IRandom::Next;
    using IRandom::Next64;

    int32_t Next() override { return Next(1, INT32_MAX); }
    int32_t Next(int32_t minValue, int32_t maxValue) override;
    int64_t Next64() override { return Next64(1, INT64_MAX); }
    int64_t Next64(int64_t minValue, int64_t maxValue) override;
    double NextDouble() override;
    void NextBytes(std::span<uint8_t> buffer) override;

private:
    template <class Word>
    double Draw();
};

}  // namespace Quorvel
