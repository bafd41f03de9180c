/*
 * Prices one building by level and reads that level from the player's record. A single step is
 * left to the shared building helper, while the total over several levels is summed here, by plain
 * multiplication or through a scaling formula. Without a definition both prices come back empty.
 */
#include "screens/town/BuildingModel.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/rewards/shared/Scaling.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

int32_t BuildingModel::Level() const {
    return Entity ? Entity->LevelState : 0;
}

Transactions BuildingModel::BuildPriceOnLevel(int32_t level) const {
    if (!Definition) return {};
    return BuildingDefinitionExtensions::BuildPriceOnLevel(*Definition, level);
}

Transactions BuildingModel::CummulativeBuildPrice(int32_t level) const {
    Transactions total;
    if (!Definition) return total;
    level = std::max(level, 0);
    const auto& selection = Definition->PriceScalableDefinition;
    for (const auto& entry : Definition->Price) {
        int32_t amount = 0;
        if (selection.IsEmpty()) {
            amount = Numeric::SaturatingCast<int32_t>(static_cast<int64_t>(level) * entry->Amount);
        } else {
            const auto scalable = CommonLocator::Get<IVersionContent>()->Find(selection);
            // Counts the levels left behind, so level 3 adds the results for 0, 1 and 2. Each term
            // becomes a whole number before it is added, so fractions do not carry over between
            // levels.
            for (int32_t i = 0; i < level; ++i) {
                const float term = scalable && scalable->ScalingFormula
                                       ? scalable->ScalingFormula->GetResult(static_cast<float>(entry->Amount), i)
                                       : static_cast<float>(entry->Amount);
                amount = Numeric::SaturatingAdd(amount, Numeric::ToInt<int32_t>(term));
            }
        }
        total.push_back(MakeTransaction(entry->DefinitionId(), amount));
    }
    return total;
}

}  // namespace Tarnwick
