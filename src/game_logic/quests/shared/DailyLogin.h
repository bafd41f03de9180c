// The daily login calendar: one reward table for each consecutive day of a cycle. A player's record remembers when
// the cycle began, the last day that counted a login and the last stage claimed; stage i is day i + 1, and the
// calendar turns at UTC midnight.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/Selection.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/DateTime.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {
class ITime;
}

namespace Tarnwick {

struct DailyLoginDefinition : VersionContentDefinition {
    Selection<IStatisticDefinition> StatisticDefinition;     // Raised by 1 for every day that counts a login.
    std::vector<Selection<IRewardTableDefinition>> Rewards;  // One for each stage.
    int32_t MaxLevelRequirement = 0;
    TimeSpan ExpirationTime = TimeSpan::FromDays(1);  // The life of a cycle, from its reset date.

    /// Always 0: the calendar has no lower level bound.
    int32_t MinLevelRequirement() const { return 0; }

    static void Describe(TypeBuilder<DailyLoginDefinition> type);
};

using IDailyLoginDefinition = DailyLoginDefinition;

/// One for each player.
struct DailyLogin : SerializableObjectWithId {
    int64_t UserId = 0;
    DateTime LastResetDate{};  // The midnight that began the cycle: stage 0.
    DateTime LastLoginDay{};   // The midnight of the last day that counted a login.
    int32_t LastClaimedStage = -1;
    Selection<IDailyLoginDefinition> Definition;  // Empty when no calendar was eligible.

    static void Describe(TypeBuilder<DailyLogin> type);
};

using IDailyLogin = DailyLogin;

/// The calendar rules. Whole days are truncated toward zero.
namespace DailyLoginExtension {
/// Whether the reset date plus the cycle's life is strictly earlier than now.
bool IsExpired(const IDailyLogin& login, const ITime& time);
int32_t GetDayCountFromLastLogin(const IDailyLogin& login, const ITime& time);
/// Today's stage.
int32_t GetCurrentStage(const IDailyLogin& login, const ITime& time);
bool DoesUserMissedStage(const IDailyLogin& login, const ITime& time);
TimeSpan GetTimeLeftToNextStage(const IDailyLogin& login, DateTime now);
/// The stage to claim next, or INT32_MAX when the calendar has none left or no definition.
int32_t GetNextStage(const IDailyLogin& login);
TimeSpan GetTimeLeft(const IDailyLogin& login, DateTime now);
}  // namespace DailyLoginExtension

struct LoadDailyLoginsRequest : Object {};

struct LoadDailyLoginsResult : Result {
    Ref<IDailyLogin> DailyLogin;

    static void Describe(TypeBuilder<LoadDailyLoginsResult> type);
};

struct ClaimDailyLoginRequest : Object {
    int64_t DailyLoginStage = 0;  // Not read: a claim always takes today's stage.

    ClaimDailyLoginRequest() = default;
    explicit ClaimDailyLoginRequest(int64_t stage) : DailyLoginStage(stage) {}

    static void Describe(TypeBuilder<ClaimDailyLoginRequest> type);
};

struct ClaimDailyLoginResult : Result {
    Ref<Tarnwick::Reward> Reward;
    int32_t LastClaimedStage = 0;

    static void Describe(TypeBuilder<ClaimDailyLoginResult> type);
};

struct CheatDailyLoginResult : Result {
    DateTime NewLastLoginDay{};

    static void Describe(TypeBuilder<CheatDailyLoginResult> type);
};

namespace DailyLoginServiceConstants {
inline constexpr uint8_t SERVICE_ID = 26;
inline constexpr ServiceAction<LoadDailyLoginsRequest, LoadDailyLoginsResult> LOAD{SERVICE_ID, 2};
inline constexpr ServiceAction<ClaimDailyLoginRequest, ClaimDailyLoginResult> CLAIM{SERVICE_ID, 3};
inline constexpr ServiceAction<void, CheatDailyLoginResult> CHEAT_NEXT_REWARD{SERVICE_ID, 4};

inline constexpr int32_t NO_STAGE_CLAIMED = -1;
inline constexpr int32_t NO_NEXT_STAGE = std::numeric_limits<int32_t>::max();
inline constexpr auto TAB_KEY = "DailyLogin/Tab";
inline constexpr auto DAY_KEY = "DailyLogin/Day";
inline constexpr auto ALREADY_CLAIMED = "Stage was already claimed";
}  // namespace DailyLoginServiceConstants

void RegisterDailyLogin();

}  // namespace Tarnwick
