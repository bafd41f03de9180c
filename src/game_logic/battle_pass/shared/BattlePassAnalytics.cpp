/*
 * Turns the battle pass events into rows of the analytics table and describes their fields to the
 * type system. Each ToTableEvent passes its numbers to Row, which fills the columns that the
 * events share, and the claim then adds its flags as text. What a number column holds depends on
 * the action: V1 is the record's id for a purchase or an unlock, but the definition's id for a
 * claim.
 */
#include "game_logic/battle_pass/shared/BattlePassAnalytics.h"

#include "runtime/TypeBuilder.h"

namespace Tarnwick {

namespace {

constexpr auto Category = "BattlePass";

AnalyticsTableEvent Row(const AAnalyticsEvent& event, int64_t v1, int64_t v2, int64_t v3, int64_t v4) {
    AnalyticsTableEvent row;
    row.Category = Category;
    row.Action = event.EventName();
    row.V1 = v1;
    row.V2 = v2;
    row.V3 = v3;
    row.V4 = v4;
    row.Version = 0;
    row.Session = event.SessionId;
    return row;
}

std::string Flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

AnalyticsTableEvent BuyStageBattlePassAnalyticsEvent::ToTableEvent() const {
    return Row(*this, BattlePassId, BattlePassDefinitionId, StageIndex, Price);
}

AnalyticsTableEvent ClaimBattlePassStageAnalyticsEvent::ToTableEvent() const {
    // A free claim with a video at StageIndex 4 gives V2 = 4, V3 = V4 = 0, S1 "true", S2 "true"
    // and S3 "false".
    AnalyticsTableEvent row = Row(*this, BattlePassDefinitionId, StageIndex, 0, 0);
    row.S1 = Flag(IsFree);
    row.S2 = Flag(IsVideo);
    row.S3 = Flag(IsPremium);
    return row;
}

AnalyticsTableEvent UnlockBattlePassAnalyticsEvent::ToTableEvent() const {
    return Row(*this, BattlePassId, BattlePassDefinitionId, 0, 0);
}

void BuyStageBattlePassAnalyticsEvent::Describe(TypeBuilder<BuyStageBattlePassAnalyticsEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(BattlePassId), FIELD(BattlePassDefinitionId), FIELD(StageIndex),
                                        FIELD(Price));
}

void ClaimBattlePassStageAnalyticsEvent::Describe(TypeBuilder<ClaimBattlePassStageAnalyticsEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(BattlePassDefinitionId), FIELD(StageIndex), FIELD(IsFree),
                                        FIELD(IsAdvanced), FIELD(IsVideo), FIELD(IsPremium));
}

void UnlockBattlePassAnalyticsEvent::Describe(TypeBuilder<UnlockBattlePassAnalyticsEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(BattlePassId), FIELD(BattlePassDefinitionId));
}

void RegisterBattlePassAnalytics() {
    RegisterTypes<BuyStageBattlePassAnalyticsEvent, ClaimBattlePassStageAnalyticsEvent,
                  UnlockBattlePassAnalyticsEvent>();
}

}  // namespace Tarnwick
