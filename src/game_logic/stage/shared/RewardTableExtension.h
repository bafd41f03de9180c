// Row operations on reward tables that the stage rules share between server and client.
#pragma once

#include <functional>

#include "game_logic/rewards/shared/RewardTables.h"

namespace Tarnwick::RewardTableExtension {

/// A row whose reference holds only the type and the definition id.
Ref<RewardRow> CreateRewardRow(RewardType type, int64_t definitionId, int32_t amount);
Ref<RewardRow> CreateRewardRow(const RewardTypeReference& reference, int32_t amount);
Ref<RewardRow> CreateRewardRow(const std::string& type, int64_t definitionId, int32_t amount);

/// Adds the row's amount to the first row that `finder` accepts, which is replaced in place; else appends the row.
void ModifyValueReward(RewardTable& table, const std::function<bool(const RewardTypeReference&)>& finder,
                       const Ref<RewardRow>& row);

}  // namespace Tarnwick::RewardTableExtension
