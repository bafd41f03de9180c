// A generator for rules that draw numbers outside the scene. A seed gives the same numbers on every machine.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

namespace Quorvel {

class Random {
public:
    /// Seeded from Entropy, and so repeatable in a seeded run.
    Random();
    explicit Random(uint64_t seed) : state(seed) {}

    /// The calling thread's generator, which starts afresh whenever the process is seeded. Do not store it.
    static Random& Shared();

    /// In [0, INT32_MAX).
    int32_t Next() { return Next(INT32_MAX); }
    /// In [0, end); 0 when `end` is 0.
    int32_t Next(int32_t end) { return Next(0, end); }
    /// In [min, end); `min` when they are equal. Throws ArgumentOutOfRangeException when `end` is less.
    int32_t Next(int32_t min, int32_t end) { return static_cast<int32_t>(NextInt64(min, end)); }
    int64_t NextInt64(int64_t min, int64_t end);
    /// In [0, 1).
    double NextDouble();
    float NextFloat();
    uint64_t NextBits();

    template <class List>
    void Shuffle(List& list) {
        for (auto i = static_cast<int32_t>(std::size(list)) - 1; i > 0; --i) std::swap(list[i], list[Next(i + 1)]);
    }

private:
    uint64_t state;
};

}  // namespace Quorvel
