// Server service 31: every rule that changes a player's gear. Items carry only their definition, tier and owner; levels
// belong to the six slots, so upgrading an item raises its slot. Merging raises a kept item one tier by eating food
// items; recycling tiers a sub-tier item down for gear tokens. Each action reads the player's records afresh.
#pragma once

#include <vector>

#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/GearMessages.h"
#include "game_logic/hosting/server/GameService.h"

namespace Tarnwick {

class GearManagementService final : public GameService {
public:
    explicit GearManagementService(ServerRegistry& server);

    Ref<LoadGearResult> LoadGear(const ActionContext& context);
    Ref<GetSlotLevelsResult> GetSlotLevels(const ActionContext& context);
    Ref<EquipGearResult> EquipGear(const ActionContext& context, const Ref<EquipGearRequest>& request);
    Ref<UnequipGearResult> UnequipGear(const ActionContext& context, const Ref<UnequipGearRequest>& request);
    Ref<UpgradeGearResult> UpgradeGear(const ActionContext& context, const Ref<UpgradeGearRequest>& request);
    Ref<MergeGearResult> MergeGear(const ActionContext& context, const Ref<MergeGearRequest>& request);
    Ref<MassMergeGearResult> MassMergeGear(const ActionContext& context, const Ref<MassMergeGearRequest>& request);
    Ref<RecycleGearResult> RecycleGear(const ActionContext& context, const Ref<RecycleGearRequest>& request);
    Ref<CheatAddGearResult> CheatAddGear(const ActionContext& context);
    Ref<CheatAddGearResult> CheatAddGear(const ActionContext& context, const Ref<CheatAddGearRequest>& request);
    Ref<CheatUpgradeGearResult> CheatUpgradeAllGear(const ActionContext& context,
                                                    const Ref<CheatUpgradeGearRequest>& request);

    /// Replaces each item of a withdrawn definition with one of its replacement at the same tier, or takes it away,
    /// and empties the slots that held them. Changes both in place.
    void TryReplaceRemovedGear(const ActionContext& context, std::vector<Ref<IGearItem>>& gear,
                               IEquippedGear& equipped);

private:
    /// The player's item, or none for an unknown id or another player's item.
    Ref<GearItem> FindOwnItem(const Session& session, int64_t id) const;
    bool IsWorn(const Session& session, int64_t id) const;

    void UpdateLevelUpStatistic(const ActionContext& context, int32_t count);
    void UpdateMergeGearStatistic(const ActionContext& context, const IGearMergeSettingsDefinition& settings,
                                  int32_t merged);
    void UpdateReachGearLevelStatistic(const ActionContext& context, int32_t level);
    void UpdateReachGearRarityStatistic(const ActionContext& context, const IGearMergeSettingsDefinition& settings,
                                        const std::vector<Ref<IGearItem>>& items);

    Part<IGearItemRepository> gearItems{server};
    Part<IEquippedGearRepository> equippedGear{server};
    Part<IGearSlotRepository> gearSlots{server};
    Part<IGearDefinitionsRepository> gearDefinitions{server};
    Part<IGearStatScalingDefinitionsRepository> statScaling{server};
    Part<IGearMergeSettingsDefinitionsRepository> mergeSettings{server};
    Part<IGearCreator> gearCreator{server};
};

}  // namespace Tarnwick
