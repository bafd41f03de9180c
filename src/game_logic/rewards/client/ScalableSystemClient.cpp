/*
 * Works out the smallest and largest amount of reward rows, scaled by the chapter that the player
 * has unlocked in the base mode. Rows of both kinds are first turned into the same unscaled range,
 * which Scaled then puts through the formula. The overload for a single row checks each thing it
 * needs and falls back to the unscaled range, while the list overloads share ScaleAll.
 */
#include "game_logic/rewards/client/ScalableSystemClient.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/rewards/shared/Scaling.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

RewardRowScaledData Unscaled(const RewardRowDefinition& row) {
    return {row.Reference, row.Min, row.Max};
}

// A fixed amount becomes a range with equal ends: 5 gives 5 to 5.
RewardRowScaledData Unscaled(const RewardRow& row) {
    return {row.Reference, row.Amount, row.Amount};
}

RewardRowScaledData Scaled(const RewardRowScaledData& range, const IScalingFormula& formula) {
    // Without a profile manager the formula is applied for chapter 0.
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const int32_t chapter = profile ? profile->ChapterUnlocked(ProgressMode::Base) : 0;
    return {range.Reference, formula.ScaleAmount(range.Min, chapter), formula.ScaleAmount(range.Max, chapter)};
}

std::string NotFound(int64_t scalableId) {
    return Format("Could not find scalable definition for definitionId: {0}", scalableId);
}

template <class Row>
std::vector<RewardRowScaledData> ScaleAll(const std::vector<Ref<Row>>& rows) {
    // Keeps the order of the rows but may end up shorter than the input, so a position here need
    // not match the same position in `rows`.
    std::vector<RewardRowScaledData> ranges;
    for (const auto& row : rows) {
        if (row->ScalableDefinition.IsEmpty()) {
            ranges.push_back(Unscaled(*row));
        } else if (const auto scalable = CommonLocator::Get<IVersionContent>()->Find(row->ScalableDefinition)) {
            ranges.push_back(Scaled(Unscaled(*row), *scalable->ScalingFormula));
        } else {
            Log::Error(NotFound(row->ScalableDefinition));
        }
    }
    return ranges;
}

}  // namespace

std::pair<int32_t, int32_t> ScalableSystemClient::ScaleReward(const Ref<RewardRowDefinition>& row,
                                                              const std::string& rewardTableName) {
    if (!row) {
        Log::Error("RewardRowDefinition is null. " + rewardTableName);
        // With no row there is no range to fall back on, unlike the faults below.
        return {0, 0};
    }
    // Leaves before the content is looked up, so an unscaled row needs no version content.
    if (row->ScalableDefinition.IsEmpty()) return {row->Min, row->Max};

    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto scalable = content ? content->Find(row->ScalableDefinition) : nullptr;
    // Tested before `scalable`, which is null in this case too; the other way round, the log would
    // blame the definition and NotFound would hide the real cause.
    if (!content) {
        Log::Error("VersionContent is null. RewardTable name: " + rewardTableName);
    } else if (!scalable) {
        Log::Error(NotFound(row->ScalableDefinition) + ". RewardTable name: " + rewardTableName + " ");
    } else if (!scalable->ScalingFormula) {
        Log::Error("ScalableDefinition: " + scalable->Name +
                   " does not have a scaling formula. RewardTable name: " + rewardTableName);
    } else {
        const RewardRowScaledData range = Scaled(Unscaled(*row), *scalable->ScalingFormula);
        return {range.Min, range.Max};
    }
    // The three faults logged above end here, with the range as the row states it.
    return {row->Min, row->Max};
}

std::vector<RewardRowScaledData> ScalableSystemClient::ScaleReward(const std::vector<Ref<RewardRowDefinition>>& rows) {
    return ScaleAll(rows);
}

std::vector<RewardRowScaledData> ScalableSystemClient::ScaleReward(const std::vector<Ref<RewardRow>>& rows) {
    return ScaleAll(rows);
}

}  // namespace Tarnwick
