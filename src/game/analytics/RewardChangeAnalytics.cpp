/*
 * Walks a reward's two lists and forwards each entry to the analytics hub, with the same cause,
 * type and transaction id for all of them.
 */
#include "game/analytics/RewardChangeAnalytics.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/runes/shared/RuneRecords.h"

namespace Tarnwick {

void LogRewardChanges(IAnalyticsHubManager& analytics, const Reward& reward, GearChangeCause cause,
                      GearChangeType type) {
    for (const auto& item : reward.GearItems) analytics.LogGearChange(item, 1, cause, type, reward.TransactionId);
    // The content is looked up for runes alone, so a reward with only gear ends here.
    if (reward.Runes.empty()) return;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    for (const auto& rune : reward.Runes) {
        const auto definition = content ? content->Find<RuneDefinition>(rune.RuneDefinitionId) : nullptr;
        analytics.LogRuneChange(definition, rune.Tier, rune.Amount, cause, type, reward.TransactionId);
    }
}

}  // namespace Tarnwick
