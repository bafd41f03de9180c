// The client's model of the player's gear: every item, the worn ones, the slot levels and each slot's scaling, and
// the attack and health that the worn gear gives. The gear screens, the reward API, the battle set-up and the
// player's stats read it; each successful answer of the gear service keeps it equal to the server's records.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/GearMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IGearManagementApi : public virtual IApi {
public:
    /// The summed stat values of the worn attack and health items.
    virtual int32_t AttackBonus() const = 0;
    virtual int32_t HealthBonus() const = 0;
    /// The summed percents of the worn items' passive bonuses, as fractions.
    virtual float AttackMultiplier() const = 0;
    virtual float HealthMultiplier() const = 0;

    virtual Task<Ref<Result>> Load() = 0;
    /// None, with a warning, for an id that is not cached.
    virtual Ref<IGearItem> GetGear(int64_t id) const = 0;
    /// The items that are no tokens, and the tokens.
    virtual std::vector<Ref<IGearItem>> GetAllGear() const = 0;
    virtual std::vector<Ref<IGearItem>> GetAllTokens() const = 0;
    virtual Task<Ref<Result>> EquipGear(Ref<IGearItem> item) = 0;
    virtual Task<Ref<Result>> UnequipGear(Ref<IGearItem> item) = 0;
    virtual Task<Ref<UpgradeGearResult>> UpgradeGear(Ref<IGearItem> item, int32_t upgradeCount) = 0;
    /// The token id and amount are not sent: the server takes neither.
    virtual Task<Ref<MergeGearResult>> MergeGear(Ref<IGearItem> item, std::vector<Ref<IGearItem>> food, int64_t tokenId,
                                                 int32_t tokenAmount) = 0;
    /// Refused at once when an order would eat a worn item.
    virtual Task<Ref<MassMergeGearResult>> MassMergeGear(std::vector<Ref<MergeOrder>> orders) = 0;
    virtual Task<Ref<RecycleGearResult>> RecycleGear(Ref<IGearItem> item, bool tierDown) = 0;
    virtual Task<> CheatAddGear() = 0;
    virtual Task<> CheatAddGear(std::vector<int64_t> definitionIds, ItemTier tier) = 0;
    virtual Task<> CheatUpgradeAllGear(int32_t count) = 0;

    /// The item's stat at its level; 0 when its definition is missing.
    virtual int32_t CalculateStatBonus(const IGearItem& item) const = 0;
    /// The slot's level, at most the item's cap.
    virtual int32_t GetGearLevel(const IGearItem& item) const = 0;
    /// The cap of the item's tier; 1 when its definition is missing.
    virtual int32_t GetMaxLevel(const IGearItem& item) const = 0;
    virtual Ref<IGearStatScalingDefinition> GetStatsScaling(ItemSlot slot) const = 0;
    virtual bool IsEquipped(const IGearItem& item) const = 0;
    virtual std::vector<Ref<IGearItem>> GetEquippedGear() const = 0;
    /// The bonuses of the item's definition that its tier has reached.
    virtual std::vector<Ref<IGearBonus>> GetUnlockedBonusesForItem(const IGearItem& item) const = 0;
    /// Those of every worn item, in the order of the worn items: the battle takes them as the gear bonuses.
    virtual std::vector<Ref<IGearBonus>> GetAllUnlockedBonuses() const = 0;
    /// For items that a reward granted.
    virtual void AddRewardGearToCache(const std::vector<Ref<GearItem>>& items) = 0;
};

/// The hub, the clock, the version content and the wallet must be in the common locator.
Ref<IGearManagementApi> MakeGearManagementApi();

}  // namespace Tarnwick
