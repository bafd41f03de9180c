// The two shared streams of chance.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/math/Vector.h"

namespace Quorvel {

/// Gives the same numbers for a seed on every machine.
class RandomStream {
public:
    void Seed(uint64_t seed) { state = seed; }

    /// In [0, 1], both ends included.
    float Value();
    /// In [min, max], both ends included.
    float Range(float min, float max) { return Math::LerpUnclamped(min, max, Value()); }
    /// In [min, max); `min` when the range is empty.
    int32_t Range(int32_t min, int32_t max);
    Vector2 OnUnitCircle();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    Vector3 InsideUnitSphere();

    /// The list must not be empty.
    template <class List>
    auto Pick(const List& list) {
        return list[Range(0, static_cast<int32_t>(std::size(list)))];
    }
    template <class List>
    void Shuffle(List& list) {
        for (auto i = static_cast<int32_t>(std::size(list)) - 1; i > 0; --i) std::swap(list[i], list[Range(0, i + 1)]);
    }

private:
    uint32_t Next();

    uint64_t state = 0;
};

/// For everything that can change how the game goes.
extern RandomStream GlobalRandom;
/// For what is only seen or heard, so that an effect more or less leaves the game the same.
extern RandomStream VisualRandom;

}  // namespace Quorvel
