/*
 * Describes the fields of the idle earnings records to the runtime's type system and registers
 * those types. A Describe names the record's base, where it declares one, and then its fields;
 * RegisterIdleRecords passes the types on, the definition type through its own call. A field added
 * to a struct in the header stays undescribed until it is listed here too.
 */
#include "game_logic/idle/shared/IdleRecords.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void CurrencyEarnings::Describe(TypeBuilder<CurrencyEarnings> type) {
    type.Base<SerializableObject>().Fields(FIELD(Currency), FIELD(Value), FIELD(PercentPositiveDeviation),
                                           FIELD(PercentNegativeDeviation));
}

void EarningPerChapter::Describe(TypeBuilder<EarningPerChapter> type) {
    type.Base<SerializableObject>().Fields(FIELD(ChapterLevel), FIELD(StageLevel), FIELD(XpPerHour),
                                           FIELD(AdditionalReward), FIELD(PercentPerHour), FIELD(CurrenciesToGain));
}

void IdleEarningsDefinition::Describe(TypeBuilder<IdleEarningsDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(MaxHourCapacity), FIELD(HourSkipEnergyGain), FIELD(MaxEnergyBuys), FIELD(MaxAdBuys),
        FIELD(SkipEnergyCost), FIELD(HourSkipAdGain), FIELD(EarningPerStages), FIELD(ClaimEarningsStatisticDefinition),
        FIELD(ClaimQuickEarningsStatisticDefinition), FIELD(ClaimGoldStatisticDefinition));
}

// The two daily counters are also marked as never negative. LastClaim and LastCheck are separate
// fields because the patrol's length runs from the first while the next accrual starts at the
// second.
void PlayerIdleData::Describe(TypeBuilder<PlayerIdleData> type) {
    type.Base<SerializableObjectWithId>().Fields(
        FIELD(UserId), FIELD(TodayEnergyClaims).NeverNegative(), FIELD(TodayAdClaims).NeverNegative(),
        FIELD(LastEnergyClaim), FIELD(LastAdClaim), FIELD(LastClaim), FIELD(LastCheck), FIELD(XpEarned),
        FIELD(PartOfOptionalRewardEarned), FIELD(OptionalRewardEarned), FIELD(CurrencyEarned));
}

// No base is named, since the struct has none: it travels as a member of GetEarningsInfo and
// SkipTriesResult.
void EarnableStuff::Describe(TypeBuilder<EarnableStuff> type) {
    type.Fields(FIELD(xp), FIELD(currencies), FIELD(additionalRewards), FIELD(patrolTime), FIELD(maxReached));
}

// Here xp is a whole number, what was granted, while EarnableStuff holds it with its fraction.
void EarnedStuff::Describe(TypeBuilder<EarnedStuff> type) {
    type.Fields(FIELD(xp), FIELD(currencies), FIELD(additionalRewards));
}

void EarningsPerHourInfo::Describe(TypeBuilder<EarningsPerHourInfo> type) {
    type.Fields(FIELD(xpPerHour), FIELD(currencyPerHour), FIELD(chanceForExtra), FIELD(extraRewardDefinitionId));
}

void IdleTimeSkipCheatRequest::Describe(TypeBuilder<IdleTimeSkipCheatRequest> type) {
    type.Fields(FIELD(Hours));
}

void ClaimResult::Describe(TypeBuilder<ClaimResult> type) {
    type.Base<Result>().Fields(FIELD(earnedStuff));
}

void GetEarningsInfo::Describe(TypeBuilder<GetEarningsInfo> type) {
    type.Base<Result>().Fields(FIELD(earningsPerHour), FIELD(earnedStuff));
}

// possibleEarns is optional, so a reader must allow for a reply that has counts but no preview.
void SkipTriesResult::Describe(TypeBuilder<SkipTriesResult> type) {
    type.Base<Result>().Fields(FIELD(adSkipsTodayRemaining), FIELD(energySkipsTodayRemaining), FIELD(possibleEarns));
}

// A new record needs a place in one of these two lists as well as its own Describe.
void RegisterIdleRecords() {
    RegisterDefinitions<IdleEarningsDefinition>();
    RegisterTypes<CurrencyEarnings, EarningPerChapter, PlayerIdleData, EarnableStuff, EarnedStuff, EarningsPerHourInfo,
                  IdleTimeSkipCheatRequest, ClaimResult, GetEarningsInfo, SkipTriesResult>();
}

}  // namespace Tarnwick
