// The records of idle earnings: the rates of the data, the player's patrol, and the actions of the idle service.
// Rates are per hour; extra-reward progress counts in percent points, 100 to a roll; currency maps are keyed by the
// currency's id narrowed to 32 bits.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/Selection.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/DateTime.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

using CurrencyAmounts = OrderedMap<int32_t, float>;

struct CurrencyEarnings : SerializableObject {
    Selection<ICurrencyDefinition> Currency;
    float Value = 0;  // Per hour.
    int32_t PercentPositiveDeviation = 0;
    int32_t PercentNegativeDeviation = 0;

    static void Describe(TypeBuilder<CurrencyEarnings> type);
};

/// The rates from a chapter and stage on.
struct EarningPerChapter : SerializableObject {
    int32_t ChapterLevel = 0;
    int32_t StageLevel = 0;
    int32_t XpPerHour = 0;
    Selection<IRewardTableDefinition> AdditionalReward;
    int32_t PercentPerHour = 0;  // Below 1, no extra reward.
    std::vector<Ref<CurrencyEarnings>> CurrenciesToGain;

    static void Describe(TypeBuilder<EarningPerChapter> type);
};

/// Only the first row of the table counts.
struct IdleEarningsDefinition : VersionContentDefinition {
    int32_t MaxHourCapacity = 0;
    float HourSkipEnergyGain = 0;
    int32_t MaxEnergyBuys = 0;
    int32_t MaxAdBuys = 0;
    int32_t SkipEnergyCost = 0;
    float HourSkipAdGain = 0;
    std::vector<Ref<EarningPerChapter>> EarningPerStages;  // By chapter, then stage.
    StatisticDefinitionSelection ClaimEarningsStatisticDefinition;
    StatisticDefinitionSelection ClaimQuickEarningsStatisticDefinition;
    StatisticDefinitionSelection ClaimGoldStatisticDefinition;

    static void Describe(TypeBuilder<IdleEarningsDefinition> type);
};

using IIdleEarningsDefinition = IdleEarningsDefinition;

/// A player's running patrol and what it has accrued, fractions included.
struct PlayerIdleData : SerializableObjectWithId {
    int64_t UserId = 0;
    int32_t TodayEnergyClaims = 0;
    int32_t TodayAdClaims = 0;
    DateTime LastEnergyClaim{};
    DateTime LastAdClaim{};
    DateTime LastClaim{};  // The patrol's start.
    DateTime LastCheck{};  // Accrued up to here.
    float XpEarned = 0;
    float PartOfOptionalRewardEarned = 0;
    std::vector<Ref<RewardTable>> OptionalRewardEarned;  // At most one table.
    CurrencyAmounts CurrencyEarned;

    static void Describe(TypeBuilder<PlayerIdleData> type);
};

using IPlayerIdleData = PlayerIdleData;

/// What a patrol has accrued, or what a skip would bring.
struct EarnableStuff {
    float xp = 0;
    CurrencyAmounts currencies;
    std::vector<Ref<RewardTable>> additionalRewards;
    TimeSpan patrolTime{};
    bool maxReached = false;

    static void Describe(TypeBuilder<EarnableStuff> type);
};

/// What a payout granted.
struct EarnedStuff {
    int32_t xp = 0;
    Transactions currencies;
    std::vector<Ref<Reward>> additionalRewards;

    static void Describe(TypeBuilder<EarnedStuff> type);
};

struct EarningsPerHourInfo {
    int32_t xpPerHour = 0;
    CurrencyAmounts currencyPerHour;
    int32_t chanceForExtra = 0;
    int64_t extraRewardDefinitionId = 0;

    static void Describe(TypeBuilder<EarningsPerHourInfo> type);
};

struct IdleTimeSkipCheatRequest : Object {
    int32_t Hours = 0;

    static void Describe(TypeBuilder<IdleTimeSkipCheatRequest> type);
};

struct ClaimResult : Result {
    EarnedStuff earnedStuff{};

    static void Describe(TypeBuilder<ClaimResult> type);
};

struct GetEarningsInfo : Result {
    EarningsPerHourInfo earningsPerHour{};
    EarnableStuff earnedStuff{};

    static void Describe(TypeBuilder<GetEarningsInfo> type);
};

struct SkipTriesResult : Result {
    int32_t adSkipsTodayRemaining = 0;
    int32_t energySkipsTodayRemaining = 0;
    std::optional<EarnableStuff> possibleEarns;

    static void Describe(TypeBuilder<SkipTriesResult> type);
};

namespace IdleServiceConstants {
inline constexpr uint8_t SERVICE_ID = 34;
inline constexpr ServiceAction<void, ClaimResult> CLAIM_TIMED{SERVICE_ID, 1};
inline constexpr ServiceAction<void, Result> CHECK_INTERNAL{SERVICE_ID, 2};
inline constexpr ServiceAction<void, GetEarningsInfo> GET_IDLE_INFO{SERVICE_ID, 3};
inline constexpr ServiceAction<void, ClaimResult> CLAIM_ENERGY{SERVICE_ID, 4};
inline constexpr ServiceAction<void, ClaimResult> CLAIM_AD{SERVICE_ID, 5};
inline constexpr ServiceAction<void, Result> CHECK_OR_CREATE_PROFILE{SERVICE_ID, 6};
inline constexpr ServiceAction<void, SkipTriesResult> SKIP_TRIES{SERVICE_ID, 7};
inline constexpr ServiceAction<IdleTimeSkipCheatRequest, Result> TIME_SKIP{SERVICE_ID, 100};

inline constexpr auto NO_DEFINITIONS = "There are no Idle earnings definitions on the server.";
inline constexpr auto NO_ENERGY_BUYS = "Maximum energy buys reached for today.";
inline constexpr auto NO_AD_BUYS = "Maximum ad buys reached for today.";
inline constexpr auto NO_AD_WATCHED = "No advertisement was watched for the quick earning.";
inline constexpr auto NO_PLAYER_DATA = "Player Idle Data are null. But after second usage.";
}  // namespace IdleServiceConstants

void RegisterIdleRecords();

}  // namespace Tarnwick
