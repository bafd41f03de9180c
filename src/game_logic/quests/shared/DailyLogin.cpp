/*
 * Works out where a player stands in a login cycle from the record's two dates and its last
 * claimed stage, and describes the calendar's types for registration. Every rule takes the record
 * as const, so moving the dates and the claimed stage is up to the caller. The current stage
 * counts from LastResetDate, but the countdown to the next stage counts from LastLoginDay; both
 * must be midnights for the two to turn over together.
 */
#include "game_logic/quests/shared/DailyLogin.h"

#include "data/version_contents/DefinitionTypes.h"
#include "framework/core/ITime.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void DailyLoginDefinition::Describe(TypeBuilder<DailyLoginDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(StatisticDefinition), FIELD(Rewards), FIELD(MaxLevelRequirement),
                                                 FIELD(ExpirationTime));
}

void DailyLogin::Describe(TypeBuilder<DailyLogin> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(LastResetDate), FIELD(LastLoginDay),
                                                 FIELD(LastClaimedStage), FIELD(Definition));
}

void LoadDailyLoginsResult::Describe(TypeBuilder<LoadDailyLoginsResult> type) {
    type.Base<Result>().Fields(FIELD(DailyLogin));
}

void ClaimDailyLoginRequest::Describe(TypeBuilder<ClaimDailyLoginRequest> type) {
    type.Fields(FIELD(DailyLoginStage));
}

void ClaimDailyLoginResult::Describe(TypeBuilder<ClaimDailyLoginResult> type) {
    type.Base<Result>().Fields(FIELD(Reward), FIELD(LastClaimedStage));
}

void CheatDailyLoginResult::Describe(TypeBuilder<CheatDailyLoginResult> type) {
    type.Base<Result>().Fields(FIELD(NewLastLoginDay));
}

namespace DailyLoginExtension {

namespace {

int32_t WholeDays(DateTime from, DateTime to) {
    // 36 hours give 1 day; 12 hours before the start give 0, not -1.
    const int64_t days = (to.Ticks() - from.Ticks()) / TimeSpan::TicksPerDay;  // Toward zero.
    return static_cast<int32_t>(days);
}

TimeSpan NotNegative(TimeSpan span) {
    return span.Ticks() < 0 ? TimeSpan{} : span;
}

}  // namespace

bool IsExpired(const IDailyLogin& login, const ITime& time) {
    const auto definition = login.Definition.GetOrDefault();
    const TimeSpan life = definition ? definition->ExpirationTime : TimeSpan::FromDays(1);
    // With a life of 7 days from midnight on the 1st, the cycle still runs at exactly midnight on
    // the 8th and expires one tick later.
    return login.LastResetDate.AddClamped(life).Ticks() < time.DateTime().Ticks();
}

int32_t GetDayCountFromLastLogin(const IDailyLogin& login, const ITime& time) {
    return WholeDays(login.LastLoginDay, time.DateTime());
}

int32_t GetCurrentStage(const IDailyLogin& login, const ITime& time) {
    return WholeDays(login.LastResetDate, time.DateTime());
}

bool DoesUserMissedStage(const IDailyLogin& login, const ITime& time) {
    // With stage 2 claimed last, stage 3 today gives 1 and nothing is missed, while stage 4 gives
    // 2. The 64-bit subtraction keeps a claimed stage of -1 from overflowing a large stage.
    return int64_t{GetCurrentStage(login, time)} - login.LastClaimedStage > 1;
}

TimeSpan GetTimeLeftToNextStage(const IDailyLogin& login, DateTime now) {
    return NotNegative(TimeSpan(login.LastLoginDay.AddClamped(TimeSpan::FromDays(1)).Ticks() - now.Ticks()));
}

int32_t GetNextStage(const IDailyLogin& login) {
    const auto definition = login.Definition.GetOrDefault();
    // With 7 rewards, a last claimed stage of -1 leads to 0 and 5 leads to 6, but 6 gives 7, which
    // is past the table.
    const int64_t next = int64_t{login.LastClaimedStage} + 1;
    if (definition && next < static_cast<int64_t>(definition->Rewards.size())) return static_cast<int32_t>(next);
    return DailyLoginServiceConstants::NO_NEXT_STAGE;
}

TimeSpan GetTimeLeft(const IDailyLogin& login, DateTime now) {
    const auto definition = login.Definition.GetOrDefault();
    if (!definition) return {};
    return NotNegative(TimeSpan(login.LastResetDate.AddClamped(definition->ExpirationTime).Ticks() - now.Ticks()));
}

}  // namespace DailyLoginExtension

void RegisterDailyLogin() {
    RegisterDefinitions<DailyLoginDefinition>();
    RegisterTypes<DailyLogin, LoadDailyLoginsRequest, LoadDailyLoginsResult, ClaimDailyLoginRequest,
                  ClaimDailyLoginResult, CheatDailyLoginResult>();
}

}  // namespace Tarnwick
