// The smallest and the largest of a pair or a triple. Among equals the smallest is the earliest and the largest the
// latest.
#pragma once

#include <algorithm>
#include <tuple>
#include <utility>

namespace Quorvel::TupleExtensions {

template <class Tuple>
auto MinMax(const Tuple& values) {
    return std::apply([](const auto&... elements) { return std::minmax({elements...}); }, values);
}

template <class Tuple>
auto Min(const Tuple& values) {
    return MinMax(values).first;
}

template <class Tuple>
auto Max(const Tuple& values) {
    return MinMax(values).second;
}

}  // namespace Quorvel::TupleExtensions
