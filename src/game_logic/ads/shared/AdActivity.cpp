#include "game_logic/ads/shared/AdActivity.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AdActivityDefinition::Describe(TypeBuilder<AdActivityDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(AdType), FIELD(ResetType), FIELD(PlayRequirement), FIELD(WatchAmount), FIELD(HourlyResetTime),
        FIELD(InternalRewardToken), FIELD(WatchStatistic), FIELD(MetaCycleResetType), FIELD(MetaCycleHourlyResetTime),
        FIELD(MetaCycleFreeCharges), FIELD(MetaCycleMaxUses));
}

void AdActivity::Describe(TypeBuilder<AdActivity> type) {
    // The watches and the uses left may lie below nought: a refill copies the definition's budget and cap, and a budget
    // that never refills is not counted, a cap of nought or below means none; the rules read nought and below alike.
    type.Base<SerializableObjectWithId>().Fields(
        FIELD(UserId), FIELD(Definition), FIELD(WatchAmountLeft), FIELD(LastResetTime), FIELD(LastWatchedTime),
        FIELD(MetaFreeChargesLeft).NeverNegative(), FIELD(MetaUsesLeft), FIELD(LastMetaResetTime), FIELD(UnpaidWatch));
}

void AdLimitsDefinition::Describe(TypeBuilder<AdLimitsDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(RvGlobalCooldownHours), FIELD(RvGlobalWatchAmount),
                                                 FIELD(IsAdFree));
}

void AdLimits::Describe(TypeBuilder<AdLimits> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Definition), FIELD(LastResetTime),
                                                 FIELD(WatchAmountLeft));
}

void RegisterAdActivity() {
    RegisterDefinitions<AdActivityDefinition, AdLimitsDefinition>();
    RegisterTypes<AdActivity, AdLimits>();
}

}  // namespace Tarnwick
