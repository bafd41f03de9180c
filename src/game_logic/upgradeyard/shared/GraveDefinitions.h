// The definitions of the upgrade yard: the bonuses that graves grant, the progression of pulls and reshuffles, and
// the gold that pulls cost; and the arithmetic over them that the server and the yard screens share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"
#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class BonusRarity { Common, Uncommon, Rare, Epic, Legendary };
ENUM_NAMES(BonusRarity, Common, Uncommon, Rare, Epic, Legendary);

struct GraveBonusDefinition : VersionContentDefinition {
    Asset2DKeyDefinition GraveIcon;
    std::string LabelText;              // Text key of the bonus's name.
    bool RecalculateToPercent = false;  // The value is a fraction, shown times 100.
    float ValuePerLevel = 0;
    int32_t MaxLevel = 0;  // Full there, and out of the pool.
    BonusRarity Rarity{};
    int32_t DropChanceWeight = 0;
    int32_t BonusWeightPerRoll = 0;  // Added for each reshuffle step.

    static void Describe(TypeBuilder<GraveBonusDefinition> type);
};

struct GraveLevelSetting {
    bool UseBaseLevelSetting = false;
    int32_t MinPlayerLevel = 0;
    std::vector<Selection<IGraveBonusDefinition>> CustomBonuses;  // The pool.

    static void Describe(TypeBuilder<GraveLevelSetting> type);
};

struct GravesCostDefinition : VersionContentDefinition {
    std::vector<int32_t> GoldToNextLevel;  // By paid pulls so far; the last serves every later one.

    static void Describe(TypeBuilder<GravesCostDefinition> type);
};

using IGravesCostDefinition = GravesCostDefinition;

/// Only the first row counts.
struct GraveProgressionDefinition : VersionContentDefinition {
    Selection<ICurrencyDefinition> BaseCurrencyType;       // Of paid pulls.
    Selection<ICurrencyDefinition> ReshuffleCurrencyType;  // Of gem reshuffles.
    bool IsReshufflingUnlimited = false;
    std::vector<int32_t> ReshuffleCost;  // Also the count of reshuffles for each offer.
    int32_t ReshuffleCostStep = 0;
    float HighestRarityReshuffleChanceBonusPercent = 0;
    Selection<IAdActivityDefinition> AdActivity;
    Selection<ICurrencyDefinition> ReshuffleAdCurrencyType;  // One unit pays an advertisement reshuffle.
    Selection<IGravesCostDefinition> GraveCosts;
    GraveLevelSetting BaseLevelSetting{};
    std::vector<GraveLevelSetting> GraveLevels;  // By the record's level; the last serves all higher ones.

    static void Describe(TypeBuilder<GraveProgressionDefinition> type);
};

using IGraveProgressionDefinition = GraveProgressionDefinition;

namespace GraveProgressionDefinitionExtensions {
/// Past the list, the last listed cost and one step more for each further reshuffle.
int32_t GetReshuffleCost(const IGraveProgressionDefinition& progression, int32_t reshufflesDone);
int32_t TotalReshufflesLeft(const IGraveProgressionDefinition& progression, const IGraveUpgradeData& record);
/// The gem reshuffles done on the current offer.
int32_t GemsReshufflesIndex(const IGraveProgressionDefinition& progression, const IGraveUpgradeData& record);
/// The gold of that many paid pulls from `paidLevels` on; pulls past the list cost its last price. 0 without a list.
int64_t PaidPullsPrice(const IGravesCostDefinition& costs, int32_t paidLevels, int32_t tries);
/// The bonus pool of the record's level.
const std::vector<Selection<IGraveBonusDefinition>>& CurrentLevelRewards(const IGraveProgressionDefinition& progression,
                                                                         const IGraveUpgradeData& record);
}  // namespace GraveProgressionDefinitionExtensions

void RegisterGraveDefinitions();

}  // namespace Tarnwick
