// Draws from one generator that the whole process shares. Any thread may call these.
#pragma once

#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "runtime/DateTime.h"

namespace Quorvel::RandomHelper {

/// Whole seconds, from `min` up to `max`.
TimeSpan NextTimeSpan(TimeSpan min, TimeSpan max);

/// The Unix time in milliseconds, moved on where it would repeat a stamp just given.
int64_t NextTicksAsInt64();
/// With `sync`, of NextTicksAsInt64; without, of the current ticks, which may repeat.
std::string NextTicksAsBase62(bool sync = true);

int64_t NextInt64();
int32_t NextInt32(int32_t max = INT32_MAX);
int32_t NextInt32(int32_t min, int32_t max);
double NextDouble();
float NextFloat(float min = 0, float max = 1);
inline float NextSingle(float min = 0, float max = 1) {
    return NextFloat(min, max);
}

std::string NextAlphanumericString(int length);
inline std::string NextString(int length) {
    return NextAlphanumericString(length);
}

/// A shuffled copy.
template <std::ranges::input_range Range>
std::vector<std::ranges::range_value_t<Range>> Shuffle(Range&& source) {
    std::vector<std::ranges::range_value_t<Range>> shuffled;
    for (auto&& element : source) {
        shuffled.push_back(element);
        std::ranges::iter_swap(shuffled.end() - 1, shuffled.begin() + NextInt32(static_cast<int32_t>(shuffled.size())));
    }
    return shuffled;
}

}  // namespace Quorvel::RandomHelper
