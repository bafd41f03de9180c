/*
 * Pins the random number code to fixed results. Known seeds must give known words, and a generator
 * that hands out scripted words shows how many draws an operation takes and what it makes of them.
 * Generators built without a seed are checked by their range instead and, under a SteppedRun, by
 * repeating themselves after the same run seed. A helper that draws in another order or number
 * shifts the words for what follows it.
 */
#include <gmock/gmock.h>

#include <list>
#include <set>

#include "framework/core/FurtherGenerators.h"
#include "framework/core/RandomExtensions.h"
#include "framework/core/RandomHelper.h"
#include "runtime/Errors.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using namespace RandomExtensions;

void Expect64(IRandom&& random, std::initializer_list<uint64_t> words) {
    for (const uint64_t word : words) EXPECT_EQ(static_cast<uint64_t>(random.Next64()), word);
}

// A 32-bit generator is read through NextDouble, since Next64 may be unimplemented, as it is for
// PCG32Rng. Scaling by 2^32 gives the drawn word back exactly, because a double holds 32 bits
// without rounding.
void Expect32(IRandom&& random, std::initializer_list<uint32_t> words) {
    for (const uint32_t word : words) EXPECT_EQ(random.NextDouble() * 0x1p32, word);
}

// The braced list is evaluated from left to right, so the vector keeps the order of the draws.
std::vector<int> FiveBelow(IRandom&& random, int limit) {
    return {random.Next(limit), random.Next(limit), random.Next(limit), random.Next(limit), random.Next(limit)};
}

/// Hands out the given 32-bit words, and fails on one draw more.
class Scripted final : public ARandom {
public:
    explicit Scripted(std::vector<uint32_t> words) : words(std::move(words)) {}

private:
    // The word goes into the upper half, which is where the 32-bit draws take theirs from.
    uint64_t NextUInt64() override { return uint64_t{words.at(drawn++)} << 32; }

    std::vector<uint32_t> words;
    size_t drawn = 0;
};

TEST(Generators, GiveTheirKnownSequences) {
    Expect64(XorShift64s(1), {0x47E4CE4B896CDD1D, 0xABCFA6A8E079651D, 0xB9D10D8FEB731F57});
    Expect64(XorShift128p(1), {0x22145BB5540B8463, 0x874EE052016AA532, 0x796FD3E1A04AF30B});
    Expect64(XorShift128p(1, 2), {0x800045, 0x2000104, 0x4000020010C3});
    Expect64(PCG32x2Rng(42, 54), {0xA15C02B71A410F65});
    Expect64(XorShift1024s(1), {0xAADF89700B5A9BF5, 0xF9FFB8156240B7AD});
    Expect64(Xoshiro256ss(1), {0x65094A0AB526FA3A, 0x235B2041B4F00336});
    Expect64(Xoshiro256p(1), {0xB18A02F46D8D86C4, 0x1BC07328EA72F694});
    Expect32(PCG32Rng(42, 54), {0xA15C02B7, 0x7B47F409, 0xBA1D3330, 0x83D2F293, 0xBFA4784B, 0xCBED606E});
    Expect32(Squirrel3Rng(0), {0x8861FF45});
    Expect32(WELL512(1), {0x35B8B4B4, 0xB85EB23D, 0x6D10B178});
    Expect32(Xorwow32(1), {0x2796FDBC, 0xE5EA70F6, 0x626BCD41});
    EXPECT_EQ(Squirrel3::Squirrel3_2D(3, 4, 9), 0x1BB6C0F5u);
    EXPECT_EQ(Squirrel3::Squirrel3_3D(3, 4, 5, 9), 0xBD665339u);
    // The top half of a word loses its sign bit and is then reduced by the limit: 0x47E4CE4B is
    // 1206177355, which leaves 5.
    EXPECT_THAT(FiveBelow(XorShift64s(1), 10), ElementsAre(5, 4, 7, 6, 0));
    EXPECT_THAT(FiveBelow(XorShift128p(1), 100), ElementsAre(41, 46, 73, 33, 42));
}

TEST(Generators, CheckRangesWithoutDrawingAndRejectBiasedWords) {
    Scripted none({});
    EXPECT_EQ(none.Next(5, 5), 5);
    EXPECT_EQ(none.Next(5, 6), 5);
    EXPECT_THROW(none.Next(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(none.Next(INT32_MAX, INT32_MAX), ArgumentOutOfRangeException);
    EXPECT_THROW(none.Next(-1, INT32_MAX), OverflowException);
    // 0xFFFFFFFF without its sign bit is INT32_MAX, which Next() does not return, so it draws
    // again.
    EXPECT_EQ(Scripted({0xFFFFFFFF, 7}).Next(), 7);
    // 2147483640 is the last multiple of 10 below 2^31. Words from there on would favour small
    // remainders, so it is rejected and 13 gives 3.
    EXPECT_EQ(Scripted({2147483640, 13}).Next(10), 3);
    EXPECT_THROW(PCG32Rng(1).Next64(), NotImplementedException);
}

TEST(Generators, ResumeFromADump) {
    XorShift64s original(1);
    original.Next();
    // The state after one step is 0x02000001, dumped lowest byte first.
    EXPECT_THAT(original.DumpInternalState(), ElementsAre(1, 0, 0, 2, 0, 0, 0, 0));
    XorShift64s copy(9);
    copy.LoadInternalState(original.DumpInternalState());
    EXPECT_EQ(copy.Next64(), original.Next64());
    EXPECT_THROW(copy.LoadInternalState(ByteArray(9)), ArgumentException);

    XorShift1024s damaged(1);
    damaged.LoadInternalState(ByteArray(136, 0x7F));
    EXPECT_THROW(damaged.Next(), IndexOutOfRangeException);
}

TEST(Generators, UnseededOnesStayInRangeAndFollowTheSeedOfARun) {
    SystemRandom system;
    CryptoRandom crypto;
    std::set<int64_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert({system.Next(-1, 2), crypto.Next64(-1, 1), crypto.Next(7, 7)});
    EXPECT_THAT(seen, ElementsAre(-1, 0, 1, 7));

    const auto play = [](uint64_t seed) {
        const SteppedRun run(seed);
        return std::tuple(XorShift64s().Next(), RandomHelper::NextString(8), RandomHelper::NextTicksAsInt64());
    };
    EXPECT_EQ(play(1), play(1));
    EXPECT_NE(std::get<0>(play(1)), std::get<0>(play(2)));
}

TEST(RandomHelper, StampsAreUniqueWhileTheClockStandsStill) {
    const SteppedRun run;
    std::set<int64_t> stamps;
    for (int i = 0; i < 5; ++i) stamps.insert(RandomHelper::NextTicksAsInt64());
    EXPECT_EQ(stamps.size(), 5u);
}

TEST(RandomExtensions, PickAndShuffleByAFixedSequenceOfDraws) {
    // The empty vector takes no word. The shuffle's 2 swaps a with c, then its 1 swaps b with a,
    // which gives c, a, b. RandomOrder sorts these by the keys 5, 3, 5, and the equal keys leave c
    // before b.
    Scripted random({1, /* sequence */ 0, 1, /* shuffle */ 2, 1, /* order */ 5, 3, 5});
    std::vector letters{'a', 'b', 'c'};
    EXPECT_EQ(RandomElement(std::vector<char>(), random), 0);
    EXPECT_EQ(RandomElement(letters, random), 'b');
    EXPECT_EQ(RandomElement(std::list{'a', 'b', 'c'}, random), 'b');
    ShuffleInPlace(letters, random);
    EXPECT_THAT(letters, ElementsAre('c', 'a', 'b'));
    EXPECT_THAT(RandomOrder(letters, random), ElementsAre('a', 'c', 'b'));
    EXPECT_THAT(RandomHelper::Shuffle(letters), UnorderedElementsAre('a', 'b', 'c'));
}

TEST(RandomExtensions, WeightedSelectionPicksOnlyPositiveWeights) {
    const auto pick = [](uint32_t draw, std::vector<int> weights) {
        Scripted random({draw});
        return WeightedRandomSelection(weights, random, std::identity(), false, 99);
    };
    // 0x80000000 stands for one half, and half of the total weight 4 is 2, past the first weight
    // of 1.
    EXPECT_EQ(pick(0x80000000, {1, 3}), 3);
    EXPECT_EQ(pick(0x40000000, {1, 3}), 1);
    EXPECT_EQ(pick(0, {0, -1, 2, 3}), 2);
    EXPECT_EQ(pick(0x80000000, {0, 0}), 99);
}

}  // namespace
}  // namespace Quorvel
