// What the battle pass reports to analytics: a stage bought, a stage claimed and a paid track unlocked. The server
// hands them to the analytics service, which stamps their header.
#pragma once

#include <cstdint>

#include "services/analytics/AnalyticsEvents.h"

namespace Tarnwick {

using namespace Quorvel;

struct BuyStageBattlePassAnalyticsEvent final : AAnalyticsEvent {
    int64_t BattlePassId = 0;
    int64_t BattlePassDefinitionId = 0;
    int32_t StageIndex = 0;
    int32_t Price = 0;

    std::string EventName() const override { return "BuyBattlePassStage"; }
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<BuyStageBattlePassAnalyticsEvent> type);
};

struct ClaimBattlePassStageAnalyticsEvent final : AAnalyticsEvent {
    int64_t BattlePassDefinitionId = 0;
    int32_t StageIndex = 0;
    bool IsFree = false;
    bool IsAdvanced = false;  // Sent by an uploading layer; the table row has no column for it.
    bool IsVideo = false;
    bool IsPremium = false;

    std::string EventName() const override { return "ClaimBattlePassStage"; }
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<ClaimBattlePassStageAnalyticsEvent> type);
};

/// Belongs to the set; nothing in the pass sends it.
struct UnlockBattlePassAnalyticsEvent final : AAnalyticsEvent {
    int64_t BattlePassId = 0;
    int64_t BattlePassDefinitionId = 0;

    std::string EventName() const override { return "UnlockBattlePass"; }
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<UnlockBattlePassAnalyticsEvent> type);
};

void RegisterBattlePassAnalytics();

}  // namespace Tarnwick
