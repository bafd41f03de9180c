/*
 * Builds the order by smooth weighted round robin: each pick raises every unfinished item by its
 * weight, takes the highest and lowers that one by the total.
 */
#include "services/geometry/SmoothWeightedOrderGenerator.h"

#include <algorithm>

#include "framework/logging/Log.h"

namespace Quorvel {

const std::vector<int32_t>& SmoothWeightedOrderGenerator::GenerateSmoothWeightedOrder(
    std::span<const int32_t> weights) {
    remaining.clear();
    resultSequence.clear();
    current.assign(weights.size(), 0);
    int64_t total = 0;
    for (const int32_t weight : weights) {
        if (weight < 0) Log::Error("Weights must be >= 0.");
        remaining.push_back(std::max(weight, 0));
        total += remaining.back();
    }

    for (int64_t pick = 0; pick < total; ++pick) {
        int32_t best = -1;
        for (int32_t i = 0; i < std::ssize(weights); ++i) {
            if (remaining[i] == 0) continue;
            current[i] += weights[i];
            // The strict comparison gives a tie to the lower index: weights 3 and 1 yield 0, 0, 1,
            // 0.
            if (best < 0 || current[i] > current[best]) best = i;
        }
        current[best] -= total;
        --remaining[best];
        resultSequence.push_back(best);
    }
    return resultSequence;
}

}  // namespace Quorvel
