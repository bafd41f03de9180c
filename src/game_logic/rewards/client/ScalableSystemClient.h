// The amounts of rewards as the server would grant them now, for display.
#pragma once

#include <string>
#include <vector>

#include "game_logic/rewards/shared/RewardTables.h"

namespace Tarnwick {

struct RewardRowScaledData {
    RewardTypeReference Reference;
    int32_t Min = 0;
    int32_t Max = 0;
};

namespace ScalableSystemClient {

/// The row's range. A fault in the data is logged under the table's name, and leaves the range unscaled.
std::pair<int32_t, int32_t> ScaleReward(const Ref<RewardRowDefinition>& row, const std::string& rewardTableName);

// A row whose scalable definition is missing is logged and left out.
std::vector<RewardRowScaledData> ScaleReward(const std::vector<Ref<RewardRowDefinition>>& rows);
std::vector<RewardRowScaledData> ScaleReward(const std::vector<Ref<RewardRow>>& rows);

}  // namespace ScalableSystemClient

}  // namespace Tarnwick
