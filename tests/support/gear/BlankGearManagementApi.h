// A gear API with no items for tests: nothing is worn but the ids in `worn`, every item stands at `level` of
// `maxLevel`, each slot scales by `scaling`, and every request answers with an empty success or nothing. A test
// overrides what else it needs.
#pragma once

#include <set>
#include <vector>

#include "game_logic/gear/client/GearManagementApi.h"

namespace Tarnwick {

// The answers come from four public fields that a test may set at any time. No request changes
// them, so equipping, upgrading or merging leaves every later answer as it was.
class BlankGearManagementApi : public IGearManagementApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    int32_t AttackBonus() const override { return 0; }
    int32_t HealthBonus() const override { return 0; }
    // Multipliers are 1 and bonuses 0, so stats combined with them stay unchanged.
    float AttackMultiplier() const override { return 1; }
    float HealthMultiplier() const override { return 1; }
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    // Null for every id, even one listed in `worn`.
    Ref<IGearItem> GetGear(int64_t) const override { return nullptr; }
    std::vector<Ref<IGearItem>> GetAllGear() const override { return {}; }
    std::vector<Ref<IGearItem>> GetAllTokens() const override { return {}; }
    // Reports success but does not add the item to `worn`; a test that expects the item to be worn
    // afterwards must insert its id itself.
    Task<Ref<Result>> EquipGear(Ref<IGearItem>) override { co_return Make<Result>(); }
    Task<Ref<Result>> UnequipGear(Ref<IGearItem>) override { co_return Make<Result>(); }
    // The task completes with a null result, unlike EquipGear's empty success. Override it where
    // the code under test reads the result.
    Task<Ref<UpgradeGearResult>> UpgradeGear(Ref<IGearItem>, int32_t) override { co_return nullptr; }
    Task<Ref<MergeGearResult>> MergeGear(Ref<IGearItem>, std::vector<Ref<IGearItem>>, int64_t, int32_t) override {
        co_return nullptr;
    }
    Task<Ref<MassMergeGearResult>> MassMergeGear(std::vector<Ref<MergeOrder>>) override { co_return nullptr; }
    Task<Ref<RecycleGearResult>> RecycleGear(Ref<IGearItem>, bool) override { co_return nullptr; }
    Task<> CheatAddGear() override { co_return; }
    Task<> CheatAddGear(std::vector<int64_t>, ItemTier) override { co_return; }
    Task<> CheatUpgradeAllGear(int32_t) override { co_return; }
    int32_t CalculateStatBonus(const IGearItem&) const override { return 0; }
    // Not held to `maxLevel`. With both defaults at 1, every item already stands at its highest
    // level.
    int32_t GetGearLevel(const IGearItem&) const override { return level; }
    int32_t GetMaxLevel(const IGearItem&) const override { return maxLevel; }
    Ref<IGearStatScalingDefinition> GetStatsScaling(ItemSlot) const override { return scaling; }
    // Looks only at the id, so two items with the same id are both worn or both not.
    bool IsEquipped(const IGearItem& item) const override { return worn.contains(item.Id); }
    // Stays empty even when `worn` has ids, as there are no item objects to return for them.
    std::vector<Ref<IGearItem>> GetEquippedGear() const override { return {}; }
    std::vector<Ref<IGearBonus>> GetUnlockedBonusesForItem(const IGearItem&) const override { return {}; }
    std::vector<Ref<IGearBonus>> GetAllUnlockedBonuses() const override { return {}; }
    // Rewards are dropped, so GetAllGear stays empty after this.
    void AddRewardGearToCache(const std::vector<Ref<GearItem>>&) override {}

    std::set<int64_t> worn;
    int32_t level = 1;
    int32_t maxLevel = 1;
    // Null until a test sets it, and GetStatsScaling then returns null for every slot.
    Ref<IGearStatScalingDefinition> scaling;
};

}  // namespace Tarnwick
