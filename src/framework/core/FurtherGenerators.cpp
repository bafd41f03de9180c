/*
 * Seeds and steps the further generators and draws numbers from OpenSSL's random source. The Seed
 * methods expand 64 bits into a full state with SplitMix64; NextUInt32 or NextUInt64 then advances
 * that state and returns one word, which ARandom maps to ranges and fractions. CryptoRandom keeps
 * no state and maps its own ranges, with Draw turning bytes from NextBytes into a double.
 */
#include "framework/core/FurtherGenerators.h"

#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <bit>

#include "runtime/Errors.h"
#include "runtime/Numeric.h"

namespace Quorvel {
namespace {

using SplitMix::SplitMix64;

constexpr uint64_t PcgMultiplier = 0x5851F42D4C957F2D;

// The low bit keeps the increment odd, and the shift drops the top bit of seq: a seq of 5 gives an
// increment of 11.
PCG::PCG32State PcgStream(uint64_t seed, uint64_t seq) {
    const uint64_t inc = seq << 1 | 1;
    return {(inc + seed) * PcgMultiplier + inc, inc};
}

// The complement differs from seq in every bit the shift keeps, so the two streams cannot share an
// increment.
PCG::PCG32x2State PcgStreams(uint64_t seed, uint64_t seq) {
    return {PcgStream(seed, seq), PcgStream(seed, ~seq)};
}

/// Each word is the mix of the one before it, as far as that one was kept.
template <class Word, size_t Count>
std::array<Word, Count> SplitMixChain(int64_t seed) {
    std::array<Word, Count> words{};
    auto previous = static_cast<uint64_t>(seed);
    for (Word& word : words) previous = word = static_cast<Word>(SplitMix64(previous));
    return words;
}

/// A loaded dump can hold any index.
size_t RingIndex(int32_t index) {
    if (index < 0 || index > 15) throw IndexOutOfRangeException();
    return static_cast<size_t>(index);
}

// Wraps, since a prime times a coordinate soon exceeds 32 bits. A coordinate of 0 changes nothing,
// so Squirrel3_2D with y = 0 equals Squirrel3_1D.
int32_t Fold(int32_t position, int32_t prime, int32_t coordinate) {
    return Numeric::WrappingAdd(position, Numeric::WrappingMultiply(prime, coordinate));
}

}  // namespace

uint32_t PCG::PCG32(PCG32State& stream) {
    const uint64_t old = stream.state;
    stream.state = old * PcgMultiplier + (stream.inc | 1);
    // The output comes from the old state, whose top five bits choose the rotation, 0 to 31.
    return std::rotr(static_cast<uint32_t>((old >> 45) ^ (old >> 27)), static_cast<int>(old >> 59));
}

uint64_t PCG::PCG32x2(PCG32x2State& streams) {
    return uint64_t{PCG32(streams.stateA)} << 32 | PCG32(streams.stateB);
}

uint32_t Squirrel3::Squirrel3_1D(int32_t x, uint32_t seed) {
    uint32_t mixed = static_cast<uint32_t>(x) * 0xB5297A4D + seed;
    mixed = (mixed ^ (mixed >> 8)) + 0x68E31DA4;
    mixed = (mixed ^ (mixed << 8)) * 0x1B56C4E9;
    return mixed ^ (mixed >> 8);
}

uint32_t Squirrel3::Squirrel3_2D(int32_t x, int32_t y, uint32_t seed) {
    return Squirrel3_1D(Fold(x, 198491317, y), seed);
}

uint32_t Squirrel3::Squirrel3_3D(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    return Squirrel3_2D(Fold(x, 6542989, z), y, seed);
}

uint64_t Detail::ThrowNo64BitDraw() {
    throw NotImplementedException("This generator gives 32-bit words only.");
}

PCG32Rng::PCG32Rng(uint64_t seed, uint64_t seq) {
    state = PcgStream(seed, seq);
}

void PCG32Rng::Seed(int64_t seed) {
    state = PcgStream(static_cast<uint64_t>(seed), SplitMix64(static_cast<uint64_t>(seed)));
}

PCG32x2Rng::PCG32x2Rng(uint64_t seed, uint64_t seq) {
    state = PcgStreams(seed, seq);
}

void PCG32x2Rng::Seed(int64_t seed) {
    state = PcgStreams(static_cast<uint64_t>(seed), SplitMix64(static_cast<uint64_t>(seed)));
}

uint32_t Squirrel3Rng::NextUInt32() {
    // Each caller owns the position after the one it fetched, so concurrent draws don't share one.
    // The first draw after seeding hashes INT32_MIN + 1.
    const int32_t previous = std::atomic_ref(state.position).fetch_add(1);
    return Squirrel3::Squirrel3_1D(Numeric::WrappingAdd(previous, 1), state.seed);
}

WELL512::WELL512(std::span<const uint32_t> seed16) {
    std::copy_n(seed16.begin(), std::min(seed16.size(), state.words.size()), state.words.begin());
}

void WELL512::Seed(int64_t seed) {
    state = {SplitMixChain<uint32_t, 16>(seed), 0};
}

uint32_t WELL512::NextUInt32() {
    const size_t index = RingIndex(state.index);
    // Counts from the local index, so word(15) still means the word just updated once state.index
    // has stepped back onto it; index 0 steps to 15.
    const auto word = [&](size_t ahead) -> uint32_t& { return state.words[(index + ahead) & 15]; };

    const uint32_t b = word(0) ^ word(13) ^ (word(0) << 16) ^ (word(13) << 15);
    const uint32_t c = word(9) ^ (word(9) >> 11);
    word(0) = b ^ c;
    const uint32_t d = word(0) ^ ((word(0) << 5) & 0xDA442D20);
    word(15) ^= b ^ d ^ (word(15) << 2) ^ (b << 18) ^ (c << 28);
    state.index = (state.index + 15) & 15;
    return word(15);
}

void XorShift1024s::Seed(int64_t seed) {
    state = {SplitMixChain<uint64_t, 16>(seed), 0, 0};
}

uint64_t XorShift1024s::NextUInt64() {
    const uint64_t previous = state.words[RingIndex(state.index)];
    state.index = (state.index + 1) & 15;
    uint64_t& word = state.words[RingIndex(state.index)];
    word ^= word << 31;
    word ^= previous ^ (word >> 11) ^ (previous >> 30);
    return word * 0x106689D45497FDB5;
}

void Xorwow32::Seed(int64_t seed) {
    const auto [z1, z2, z3] = SplitMixChain<uint64_t, 3>(seed);
    const auto low = [](uint64_t value) { return static_cast<uint32_t>(value); };
    state = {low(z1 >> 32), low(z1), low(z2 >> 32), low(z2), low(z3 >> 32), 0};
}

uint32_t Xorwow32::NextUInt32() {
    uint32_t word = state.e ^ (state.e >> 2);
    word ^= (word << 1) ^ state.a ^ (state.a << 4);
    state = {word, state.a, state.b, state.c, state.d, state.counter + 362437};
    return word + state.counter;
}

void Xoshiro256ss::Seed(int64_t seed) {
    const auto [z1, z2, z3] = SplitMixChain<uint64_t, 3>(seed);
    // Seed 0 still fills the other words with nonzero mixes; an all-zero state would yield only
    // zeros.
    state = {static_cast<uint64_t>(seed), z1, z2, z3};
}

uint64_t Xoshiro256ss::NextUInt64() {
    const uint64_t result = std::rotl(state[1] * 5, 7) * 9;
    Advance();
    return result;
}

void Xoshiro256ss::Advance() {
    // Taken before state[1] changes. The lines below build on each other's results, so their order
    // matters.
    const uint64_t shifted = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= shifted;
    state[3] = std::rotl(state[3], 45);
}

uint64_t Xoshiro256p::NextUInt64() {
    const uint64_t result = state[0] + state[3];
    Advance();
    return result;
}

template <class Word>
double CryptoRandom::Draw() {
    std::array<uint8_t, sizeof(Word)> bytes{};
    NextBytes(bytes);
    // A 64-bit word rounds to 53 significant bits, so the largest ones become 2^64 and NextDouble
    // gives exactly 1.
    return static_cast<double>(std::bit_cast<Word>(bytes));
}

int32_t CryptoRandom::Next(int32_t minValue, int32_t maxValue) {
    // A double holds the span of any two bounds. From 1 to 4 the divisor is 1431655765, so the
    // largest word, 4294967295, gives offset 3 and result 4. Equal bounds make the divisor
    // infinite and the offset 0.
    const double span = static_cast<double>(maxValue) - minValue;
    return static_cast<int32_t>(minValue + Numeric::ToInt<int64_t>(Draw<uint32_t>() / (UINT32_MAX / span)));
}

int64_t CryptoRandom::Next64(int64_t minValue, int64_t maxValue) {
    const int64_t span = Numeric::SaturatingSubtract(maxValue, minValue);
    // A large span can round up as a double, as INT64_MAX does to 2^63; min keeps the offset
    // within the span.
    return minValue + std::min(span, Numeric::ToInt<int64_t>(NextDouble() * static_cast<double>(span)));
}

double CryptoRandom::NextDouble() {
    return Draw<uint64_t>() * 0x1p-64;
}

void CryptoRandom::NextBytes(std::span<uint8_t> buffer) {
    if (RAND_bytes(buffer.data(), Numeric::CheckedCast<int>(buffer.size())) != 1) {
        throw InvalidOperationException("The cryptographic random source failed.");
    }
}

}  // namespace Quorvel
