// Orders weighted items so that each occurs as often as its weight, spread evenly: 3 imps and 1 ogre come mixed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Quorvel {

class SmoothWeightedOrderGenerator {
public:
    /// `weight` is a function or member of an item, giving a whole number.
    template <class Items, class Weight>
    auto GetSequence(const Items& items, Weight weight) {
        std::vector<typename Items::value_type> sequence;
        for (const int32_t index : GetOrder(items, weight)) sequence.push_back(items[index]);
        return sequence;
    }

    /// The order of GetSequence as indices into `items`, valid until the next run. Its lists keep their room from run
    /// to run, so that an order no longer than one made before takes nothing from the heap.
    template <class Items, class Weight>
    const std::vector<int32_t>& GetOrder(const Items& items, Weight weight) {
        cachedWeights.clear();
        for (const auto& item : items) cachedWeights.push_back(static_cast<int32_t>(std::invoke(weight, item)));
        return GenerateSmoothWeightedOrder(cachedWeights);
    }

    /// Indices into `weights`, valid until the next run. A negative weight is logged and counts as 0.
    const std::vector<int32_t>& GenerateSmoothWeightedOrder(std::span<const int32_t> weights);

private:
    std::vector<int32_t> cachedWeights;
    std::vector<int32_t> remaining;
    std::vector<int64_t> current;
    std::vector<int32_t> resultSequence;
};

}  // namespace Quorvel
