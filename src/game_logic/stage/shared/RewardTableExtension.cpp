/*
 * Builds reward rows and merges a row into a table. The other CreateRewardRow overloads lead to
 * the string one, which makes a fresh reference from type and definition id, so anything more that
 * a passed reference held is not carried over.
 */
#include "game_logic/stage/shared/RewardTableExtension.h"

#include "runtime/Numeric.h"

namespace Tarnwick::RewardTableExtension {

Ref<RewardRow> CreateRewardRow(RewardType type, int64_t definitionId, int32_t amount) {
    return CreateRewardRow(std::string(EnumName(type)), definitionId, amount);
}

Ref<RewardRow> CreateRewardRow(const RewardTypeReference& reference, int32_t amount) {
    return CreateRewardRow(reference.Type, reference.DefinitionId(), amount);
}

Ref<RewardRow> CreateRewardRow(const std::string& type, int64_t definitionId, int32_t amount) {
    RewardTypeReference reference;
    reference.Type = type;
    reference.SelectionDefinition.DefinitionId = definitionId;
    return Make<RewardRow>(std::move(reference), amount);
}

void ModifyValueReward(RewardTable& table, const std::function<bool(const RewardTypeReference&)>& finder,
                       const Ref<RewardRow>& row) {
    for (Ref<RewardRow>& existing : table.Rewards) {
        if (!finder(existing->Reference)) continue;
        // The old row object is replaced, not changed, and the new one keeps the old row's type
        // and id. Amounts of 30 and 20 give 50; a sum too large for the amount saturates instead
        // of wrapping.
        existing = CreateRewardRow(existing->Reference, Numeric::SaturatingAdd(existing->Amount, row->Amount));
        return;
    }
    table.Rewards.push_back(row);
}

}  // namespace Tarnwick::RewardTableExtension
