// Picks and shuffles over any IRandom. Each makes a fixed sequence of draws, so a seeded source repeats its choices.
// Where there is nothing to pick, the result is the element type's default value.
#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <ranges>
#include <utility>
#include <vector>

#include "framework/core/IRandom.h"

namespace Quorvel::RandomExtensions {

/// One draw for an indexed list; for any other sequence one for each element, in a single pass.
template <std::ranges::input_range Range>
std::ranges::range_value_t<Range> RandomElement(Range&& elements, IRandom& random) {
    if constexpr (std::ranges::random_access_range<Range> && std::ranges::sized_range<Range>) {
        if (std::ranges::empty(elements)) return {};
        return std::ranges::begin(elements)[random.Next(static_cast<int32_t>(std::ranges::size(elements)))];
    } else {
        std::ranges::range_value_t<Range> chosen{};
        int32_t seen = 0;
        for (auto&& element : elements) {
            if (random.Next(++seen) == 0) chosen = element;
        }
        return chosen;
    }
}

/// A copy, sorted by one drawn key for each element.
template <std::ranges::input_range Range>
std::vector<std::ranges::range_value_t<Range>> RandomOrder(Range&& elements, IRandom& random) {
    using Element = std::ranges::range_value_t<Range>;
    std::vector<std::pair<int32_t, Element>> keyed;
    for (auto&& element : elements) keyed.emplace_back(random.Next(), element);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Element> ordered;
    ordered.reserve(keyed.size());
    for (auto& entry : keyed) ordered.push_back(std::move(entry.second));
    return ordered;
}

template <std::ranges::random_access_range Range>
void ShuffleInPlace(Range&& elements, IRandom& random) {
    auto next = std::ranges::begin(elements);
    for (auto left = static_cast<int32_t>(std::ranges::size(elements)); left > 0; --left, ++next) {
        std::ranges::iter_swap(next, next + random.Next(left));
    }
}

/// Picks with a chance in proportion to the weight, in one draw. An element whose weight is not positive is never
/// picked. When none is picked the result is `defaultValue`, or with `useLastValue` the last one of positive weight.
template <std::ranges::forward_range Range, class Selector>
std::ranges::range_value_t<Range> WeightedRandomSelection(Range&& elements, IRandom& random, Selector weightSelector,
                                                          bool useLastValue = false,
                                                          std::ranges::range_value_t<Range> defaultValue = {}) {
    const double draw = random.NextDouble();
    double total = 0;
    for (auto&& element : elements) total += static_cast<double>(std::invoke(weightSelector, element));

    std::ranges::range_value_t<Range> last{};
    if (!(total > 0)) return useLastValue ? last : defaultValue;

    double remaining = draw * total;
    for (auto&& element : elements) {
        const auto weight = static_cast<double>(std::invoke(weightSelector, element));
        if (weight <= 0) continue;
        remaining -= weight;
        if (remaining <= 0) return element;
        if (useLastValue) last = element;
    }
    return useLastValue ? last : defaultValue;
}

}  // namespace Quorvel::RandomExtensions
