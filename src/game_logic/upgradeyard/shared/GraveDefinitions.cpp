/*
 * Describes the fields of the yard's definitions to the type system and computes prices, reshuffle
 * counts and the bonus pool from a definition and a player's record. The calculations keep no
 * state and change neither argument, so they can be called in any order.
 */
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"

#include <algorithm>

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void GraveBonusDefinition::Describe(TypeBuilder<GraveBonusDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(GraveIcon), FIELD(LabelText), FIELD(RecalculateToPercent),
                                                 FIELD(ValuePerLevel), FIELD(MaxLevel), FIELD(Rarity),
                                                 FIELD(DropChanceWeight), FIELD(BonusWeightPerRoll));
}

// No base is named, because this is a plain value held inside a progression; for the same reason
// it is not registered below.
void GraveLevelSetting::Describe(TypeBuilder<GraveLevelSetting> type) {
    type.Fields(FIELD(UseBaseLevelSetting), FIELD(MinPlayerLevel), FIELD(CustomBonuses));
}

void GravesCostDefinition::Describe(TypeBuilder<GravesCostDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(GoldToNextLevel));
}

void GraveProgressionDefinition::Describe(TypeBuilder<GraveProgressionDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(BaseCurrencyType), FIELD(ReshuffleCurrencyType), FIELD(IsReshufflingUnlimited), FIELD(ReshuffleCost),
        FIELD(ReshuffleCostStep), FIELD(HighestRarityReshuffleChanceBonusPercent), FIELD(AdActivity),
        FIELD(ReshuffleAdCurrencyType), FIELD(GraveCosts), FIELD(BaseLevelSetting), FIELD(GraveLevels));
}

namespace GraveProgressionDefinitionExtensions {

int32_t GetReshuffleCost(const IGraveProgressionDefinition& progression, int32_t reshufflesDone) {
    const auto& costs = progression.ReshuffleCost;
    if (costs.empty()) return 0;
    const auto count = static_cast<int32_t>(costs.size());
    // The index is negative when a record holds more reshuffles than the list has costs; the first
    // cost then applies.
    if (reshufflesDone < count) return costs[std::max(reshufflesDone, 0)];
    // With costs 10, 20, 30 and a step of 5, index 3 costs 30 and index 4 costs 35.
    const int64_t cost = int64_t{costs.back()} + int64_t{progression.ReshuffleCostStep} * (reshufflesDone - count);
    return Numeric::SaturatingCast<int32_t>(cost);
}

// With 3 reshuffles granted, one paid in gems leaves Reshuffles at 2, and one by advertisement
// then leaves 1 in total.
int32_t TotalReshufflesLeft(const IGraveProgressionDefinition&, const IGraveUpgradeData& record) {
    return record.Reshuffles - record.ReshufflesForAdFinished;
}

// With 3 costs and 2 reshuffles left, the index is 1. Under unlimited reshuffling, Reshuffles can
// fall below zero, which takes the index past the list.
int32_t GemsReshufflesIndex(const IGraveProgressionDefinition& progression, const IGraveUpgradeData& record) {
    return static_cast<int32_t>(progression.ReshuffleCost.size()) - record.Reshuffles;
}

int64_t PaidPullsPrice(const IGravesCostDefinition& costs, int32_t paidLevels, int32_t tries) {
    const auto& gold = costs.GoldToNextLevel;
    if (gold.empty() || tries <= 0) return 0;
    // Counted without a loop past the list, so that a huge count costs no time.
    const auto count = static_cast<int64_t>(gold.size());
    // For prices 100, 200, 300 with 2 levels paid and 3 tries, one pull is still listed at 300 and
    // two more cost 300 each, 900 in all.
    const int64_t from = std::clamp<int64_t>(paidLevels, 0, count);
    const int64_t listed = std::min<int64_t>(tries, count - from);
    int64_t total = 0;
    for (int64_t level = from; level < from + listed; ++level) total += gold[level];
    return total + (tries - listed) * int64_t{gold.back()};
}

// The reference points into the progression, so the caller must keep that alive while using it.
const std::vector<Selection<IGraveBonusDefinition>>& CurrentLevelRewards(const IGraveProgressionDefinition& progression,
                                                                         const IGraveUpgradeData& record) {
    if (progression.GraveLevels.empty()) return progression.BaseLevelSetting.CustomBonuses;
    const auto last = static_cast<int32_t>(progression.GraveLevels.size()) - 1;
    // With 3 level settings, a record at level 7 uses the one at index 2.
    const auto& setting = progression.GraveLevels[std::clamp(record.CurrentLevel, 0, last)];
    return setting.UseBaseLevelSetting ? progression.BaseLevelSetting.CustomBonuses : setting.CustomBonuses;
}

}  // namespace GraveProgressionDefinitionExtensions

void RegisterGraveDefinitions() {
    RegisterDefinitions<GraveBonusDefinition>();
    RegisterDefinitions<GravesCostDefinition>();
    RegisterDefinitions<GraveProgressionDefinition>();
}

}  // namespace Tarnwick
