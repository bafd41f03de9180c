/*
 * Pays the player for the time since the last claim and for skips bought with energy or an
 * advertisement. Income follows from the row of the player's stage and is gathered, with its
 * fractions, on the idle record; DistributeAccumulatedRewards then hands it to the wallet, the
 * profile and the reward distributor. LastClaim says when the patrol began and LastCheck how far
 * its time is settled. The claims check definition and record first, then accrue, pay, save and
 * count statistics, in that order.
 */
#include "game_logic/idle/server/IdleEarningsService.h"

#include <algorithm>
#include <cmath>

#include "framework/logging/Log.h"
#include "game_logic/ads/server/AdsRepositories.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/energy/server/IEnergyManagementService.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/rewards/shared/RewardGenerator.h"
#include "game_logic/settings/server/SettingsRepositories.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

using namespace IdleServiceConstants;

namespace {

/// The currency whose payouts the gold statistic counts.
constexpr int32_t GOLD_CURRENCY_ID = 1;

// The text goes into the cause of a payout's transactions. An added type needs a case here, or its
// cause carries an empty text.
const char* NameOf(IdleEarningsService::EarningsType type) {
    switch (type) {
        case IdleEarningsService::EarningsType::Timed: return "Timed";
        case IdleEarningsService::EarningsType::Ad: return "Ad";
        case IdleEarningsService::EarningsType::Energy: return "Energy";
    }
    return "";
}

// Compares the dates, not the distance: 23:59 and 00:01 two minutes later are different days.
bool IsSameUtcDay(DateTime a, DateTime b) {
    return a.Date().Ticks() == b.Date().Ticks();
}

}  // namespace

namespace ListRewardExtension {

// Lets an empty list grow to one table at most: the first is stored as it is, and each later one
// is merged with the front, whose reference the result replaces. Tables behind the front are left
// alone.
void AddOrMerge(std::vector<Ref<RewardTable>>& tables, const Ref<RewardTable>& table) {
    if (tables.empty()) {
        tables.push_back(table);
        return;
    }
    tables.front() = RewardTableOperations::Merge(*tables.front(), *table);
}

// Folds the tables in one by one: three added to an empty list leave a single entry that merges
// them.
void AddOrMerge(std::vector<Ref<RewardTable>>& tables, const std::vector<Ref<RewardTable>>& added) {
    for (const auto& table : added) AddOrMerge(tables, table);
}

}  // namespace ListRewardExtension

// Ties each message id to its method. The client's facade sends the same constants, so an id must
// keep one meaning on both sides. TIME_SKIP is the only action here that takes a request.
IdleEarningsService::IdleEarningsService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(CLAIM_TIMED, &IdleEarningsService::ClaimTimedEarnings);
    RegisterAction(CHECK_INTERNAL, &IdleEarningsService::CheckCurrentEarningsInternal);
    RegisterAction(GET_IDLE_INFO, &IdleEarningsService::GetEarningsInfo);
    RegisterAction(CLAIM_ENERGY, &IdleEarningsService::GetEnergyEarnings);
    RegisterAction(CLAIM_AD, &IdleEarningsService::GetAdEarnings);
    RegisterAction(CHECK_OR_CREATE_PROFILE, &IdleEarningsService::CheckOrCreateProfile);
    RegisterAction(SKIP_TRIES, &IdleEarningsService::SkipTries);
    RegisterAction(TIME_SKIP, &IdleEarningsService::TimeSkip);
}

// Looked up afresh at each call, and null when the table has no row, so a caller checks it or
// relies on an earlier check in the same action.
Ref<IdleEarningsDefinition> IdleEarningsService::Definition() const {
    return server.Get<IIdleEarningsDefinitionsRepository>().GetDefault();
}

// The error also makes GameService::Answered refuse the action, so what was changed before this
// answer is not kept.
Ref<ClaimResult> IdleEarningsService::ClaimFailure(const std::string& error) {
    const auto result = Make<ClaimResult>();
    result->Error = error;
    return result;
}

// Takes the last row in list order that the player has reached, so the rows must run from the
// lowest stage to the highest. With chapter 3, stage 2 unlocked, rows 2-9 and 3-2 match and 3-3
// does not, which gives 3-2. Null when no row is reached or there is no definition.
Ref<EarningPerChapter> IdleEarningsService::GetEarningsDefinition(const Session& session) const {
    const ChapterProgress progress = server.Get<IPlayerProfileHandler>().GetBaseStageInfo(session);
    const auto definition = Definition();
    if (!definition) {
        Log::Error(NO_DEFINITIONS);
        return nullptr;
    }
    Ref<EarningPerChapter> reached;
    for (const auto& row : definition->EarningPerStages) {
        if (row->ChapterLevel < progress.chapterUnlocked ||
            (row->ChapterLevel == progress.chapterUnlocked && row->StageLevel <= progress.stageUnlocked))
            reached = row;
    }
    return reached;
}

// Turns each full 100 of `progress` into one generated reward and leaves the rest in it: 250 gives
// two rewards and leaves 50. When the reward table is missing, nothing is rolled and the progress
// stays whole for the caller to keep.
std::vector<Ref<RewardTable>> IdleEarningsService::RollExtra(const EarningPerChapter& row, float& progress) {
    std::vector<Ref<RewardTable>> rolled;
    if (progress < 100) return rolled;
    const auto table = Content().Find(row.AdditionalReward);
    if (!table) {
        Log::Error(Format("Wanted reward table with Id {0} does not exist", row.AdditionalReward.DefinitionId));
        return rolled;
    }
    while (progress >= 100) {
        rolled.push_back(server.Get<IRewardGenerator>().GenerateReward(*table));
        progress -= 100;
    }
    return rolled;
}

// Works out what the hours bring without touching the record; the caller stores or shows it.
// Amounts keep their fractions, and the random draws mean that two calls for the same hours can
// differ. None when the player has no row.
std::optional<IdleEarningsService::EarnedStuffInternal> IdleEarningsService::CreateIncome(const Session& session,
                                                                                          float hours) {
    const auto row = GetEarningsDefinition(session);
    if (!row) return std::nullopt;
    Log::Debug(Format("xp Per Hour {0}, hours: {1}", row->XpPerHour, hours));

    EarnedStuffInternal income;
    for (const auto& rate : row->CurrenciesToGain) {
        float factor = 1;
        // Widened to 64 bits before the addition, since two large int32 deviations could overflow.
        // A spread of 0 skips the draw and leaves the factor at 1.
        const int64_t spread =
            int64_t{std::max(rate->PercentNegativeDeviation, 0)} + std::max(rate->PercentPositiveDeviation, 0);
        if (spread > 0) {
            const auto drawn = static_cast<float>(random.NextInt64(0, spread));
            // Shifts the draw to start at the negative deviation: with 10 below and 20 above, a
            // draw of 0 gives 0.9 and a draw of 15 gives 1.05. Each rate draws for itself.
            factor = (drawn - static_cast<float>(rate->PercentNegativeDeviation)) / 100.0F + 1.0F;
        }
        // Added rather than assigned, so that two rates for the same currency sum up.
        income.currencies[static_cast<int32_t>(rate->Currency.DefinitionId)] += factor * (rate->Value * hours);
    }
    if (!row->AdditionalReward.IsEmpty() && row->PercentPerHour >= 1) {
        income.rewardProgress = hours * static_cast<float>(row->PercentPerHour);
        // RollExtra takes the full hundreds out of rewardProgress: 2.5 hours at 50 percent make
        // 125, so one reward is rolled and 25 is left for the record to carry.
        income.additionalRewards = RollExtra(*row, income.rewardProgress);
    }
    income.xp = hours * static_cast<float>(row->XpPerHour);
    return income;
}

// For actions that have no answer without an income: a player with no row makes them throw.
IdleEarningsService::EarnedStuffInternal IdleEarningsService::RequireIncome(const Session& session, float hours) {
    auto income = CreateIncome(session, hours);
    if (!income) throw InvalidOperationException("There was problem with income computing.");
    return std::move(*income);
}

// Adds an income to what the record already holds; it neither pays nor saves.
void IdleEarningsService::AddEarnedStuffInternal(const Session& session, PlayerIdleData& record,
                                                 const EarnedStuffInternal& income) {
    record.XpEarned += income.xp;
    ListRewardExtension::AddOrMerge(record.OptionalRewardEarned, income.additionalRewards);
    record.PartOfOptionalRewardEarned += income.rewardProgress;
    // Remainders of separate incomes can reach 100 together: 80 on the record and 25 new make 105,
    // which rolls one more reward and leaves 5. With no row or no reward table the progress waits
    // on the record.
    if (record.PartOfOptionalRewardEarned >= 100) {
        if (const auto row = GetEarningsDefinition(session))
            ListRewardExtension::AddOrMerge(record.OptionalRewardEarned,
                                            RollExtra(*row, record.PartOfOptionalRewardEarned));
    }
    for (const auto& [currency, amount] : income.currencies) record.CurrencyEarned[currency] += amount;
}

// Settles onto the record the time from LastCheck to now, or to the moment the patrol is full.
// Returns either the record or an error, not both. With `autosave` false the caller has to call
// Save, as a claim does after paying.
std::pair<Ref<PlayerIdleData>, std::optional<std::string>> IdleEarningsService::UpdateCurrentEarningsInternal(
    const ActionContext& context, bool autosave) {
    const Session& session = *context->Session;
    const auto definition = Definition();
    if (!definition) {
        Log::Error(NO_DEFINITIONS);
        return {nullptr, NO_DEFINITIONS};
    }
    const auto record = records->GetDataByUserId(session.UserId);
    if (!record) {
        const std::string error = Format("Missing player data table with UserID: {0}.", session.UserId);
        Log::Error(error, "UpdateCurrentEarningsInternal");
        return {nullptr, error};
    }
    const DateTime now = Now();
    const DateTime full = record->LastClaim.AddClamped(TimeSpan::FromHours(definition->MaxHourCapacity));
    // With a capacity of 12 hours, a claim at 0:00, a check at 10:00 and now at 15:00, the end is
    // 12:00 and 2 hours accrue. A further check finds the same end, which LastCheck has reached,
    // and adds nothing.
    const DateTime end = now >= full ? full : now;
    // A clock set back, or a capacity lowered since, would make the span and so the income negative, which a payout
    // would take from the wallet: nothing accrues then, and the last check stays.
    if (end > record->LastCheck) {
        const TimeSpan span = end - record->LastCheck;
        // Moves only after the span is taken, and to the same end, so that no stretch of time is
        // counted twice.
        record->LastCheck = end;
        const auto income = RequireIncome(session, static_cast<float>(span.TotalHours()));
        Log::Debug(Format("total hours: {0}", span.TotalHours()));
        AddEarnedStuffInternal(session, *record, income);
    }
    if (autosave) records->Save();
    return {record, std::nullopt};
}

// Pays everything the record holds, not just the latest income, and starts a new patrol.
// PartOfOptionalRewardEarned is left as it is, so progress towards the next extra reward carries
// over. The caller saves.
EarnedStuff IdleEarningsService::DistributeAccumulatedRewards(const ActionContext& context, PlayerIdleData& record,
                                                              EarningsType type) {
    const TransactionCauseAnalyticData cause{"Idle", NameOf(type)};
    EarnedStuff paid;
    for (const auto& [currency, amount] : record.CurrencyEarned) {
        const auto transaction = MakeTransaction(currency, Numeric::ToInt<int32_t>(amount));
        transaction->Cause = cause;
        paid.currencies.push_back(transaction);
    }
    paid.xp = Numeric::ToInt<int32_t>(record.XpEarned);
    server.Get<IPlayerProfileHandler>().AddXp(context, paid.xp);

    auto merged = Make<RewardTable>();
    for (const auto& table : record.OptionalRewardEarned) merged = RewardTableOperations::Merge(*merged, *table);
    // The waiting tables go out as one merged reward, so the distributor is called once, with an
    // empty table when none waits.
    paid.additionalRewards.push_back(server.Get<IRewardDistributor>().Distribute(context, merged, cause));

    if (!paid.currencies.empty()) server.Get<ICurrencyTeller>().ProceedAddTransaction(context, paid.currencies, cause);

    // Only what was paid is taken off. If 12 is paid of 12.75, the 0.75 stays and counts towards
    // the next payout; setting the sums to zero would lose it.
    record.XpEarned -= static_cast<float>(paid.xp);
    record.OptionalRewardEarned.clear();
    for (const auto& transaction : paid.currencies)
        record.CurrencyEarned[static_cast<int32_t>(transaction->DefinitionId())] -=
            static_cast<float>(transaction->Amount);
    // The patrol's time is the difference of these two, so setting both starts it from zero, after
    // a skip as well.
    record.LastClaim = record.LastCheck = Now();
    return paid;
}

// Starts a counter anew when its last claim was on another UTC day, then gives what is left: with
// 3 ad skips a day and 2 used yesterday, the counter goes to 0 and 3 remain. It changes the record
// but does not save it. Without a definition the result carries only the error.
Ref<SkipTriesResult> IdleEarningsService::RecheckTodayTries(PlayerIdleData& record) const {
    const auto result = Make<SkipTriesResult>();
    const auto definition = Definition();
    if (!definition) {
        Log::Error(NO_DEFINITIONS);
        result->Error = NO_DEFINITIONS;
        return result;
    }
    const DateTime now = Now();
    if (record.TodayAdClaims > 0 && !IsSameUtcDay(record.LastAdClaim, now)) record.TodayAdClaims = 0;
    if (record.TodayEnergyClaims > 0 && !IsSameUtcDay(record.LastEnergyClaim, now)) record.TodayEnergyClaims = 0;
    // Falls below zero when the limit is lowered after claims were made, so callers compare with
    // <= 0.
    result->adSkipsTodayRemaining = definition->MaxAdBuys - record.TodayAdClaims;
    result->energySkipsTodayRemaining = definition->MaxEnergyBuys - record.TodayEnergyClaims;
    return result;
}

// Counts one claim, as quick for a skip, and the gold paid; an empty definition id turns its
// statistic off. The payout makes one transaction per currency, so the first match is the whole
// sum. Gold inside the extra rewards is not counted.
void IdleEarningsService::UpdateStatistics(const ActionContext& context, const IdleEarningsDefinition& definition,
                                           const EarnedStuff& paid, bool quick) {
    auto& statistics = server.Get<IStatisticsCollector>();
    const auto& claimed =
        quick ? definition.ClaimQuickEarningsStatisticDefinition : definition.ClaimEarningsStatisticDefinition;
    if (!claimed.IsEmpty()) statistics.UpdateStatistic(context, claimed.DefinitionId, 1);
    const auto gold = std::ranges::find_if(
        paid.currencies, [](const auto& transaction) { return transaction->DefinitionId() == GOLD_CURRENCY_ID; });
    if (gold != paid.currencies.end() && !definition.ClaimGoldStatisticDefinition.IsEmpty())
        statistics.UpdateStatistic(context, definition.ClaimGoldStatisticDefinition.DefinitionId, (*gold)->Amount);
}

Ref<ClaimResult> IdleEarningsService::ClaimTimedEarnings(const ActionContext& context) {
    const auto [record, error] = UpdateCurrentEarningsInternal(context, false);
    if (error || !record) return ClaimFailure(error.value_or(NO_DEFINITIONS));
    const auto result = Make<ClaimResult>();
    result->earnedStuff = DistributeAccumulatedRewards(context, *record, EarningsType::Timed);
    records->Save();
    // Definition() can be dereferenced here because the update above answers an error when there
    // is none.
    UpdateStatistics(context, *Definition(), result->earnedStuff, false);
    return result;
}

// The one caller that lets the update save, as no payout follows.
Ref<Result> IdleEarningsService::CheckCurrentEarningsInternal(const ActionContext& context) {
    const auto [record, error] = UpdateCurrentEarningsInternal(context, true);
    const auto result = Make<Result>();
    if (error) result->Error = *error;
    return result;
}

// A question that also writes: it settles the time first, so that the answer reaches up to now,
// and has the table saved. When the update gives no record, the answer is NO_PLAYER_DATA, whatever
// the update's own error was.
Ref<Tarnwick::GetEarningsInfo> IdleEarningsService::GetEarningsInfo(const ActionContext& context) {
    const auto record = UpdateCurrentEarningsInternal(context, false).first;
    records->Save();

    const auto result = Make<Tarnwick::GetEarningsInfo>();
    if (const auto row = GetEarningsDefinition(*context->Session)) {
        result->earningsPerHour.xpPerHour = row->XpPerHour;
        for (const auto& rate : row->CurrenciesToGain)
            result->earningsPerHour.currencyPerHour[static_cast<int32_t>(rate->Currency.DefinitionId)] = rate->Value;
        result->earningsPerHour.chanceForExtra = row->PercentPerHour;
        result->earningsPerHour.extraRewardDefinitionId = row->AdditionalReward.DefinitionId;
    } else {
        Log::Warning("There is no suitable definition (maybe your level is not high enough)");
    }
    if (!record) {
        Log::Error(
            "Player Idle Data are null. But they already were used in this method in different function. WEIRD.");
        result->earningsPerHour = {};
        result->Error = NO_PLAYER_DATA;
        return result;
    }
    const auto definition = Definition();
    if (!definition)
        Log::Error("Idle earnings are null. But they already were used in this methodin different function. WEIRD.");
    const int32_t capacity = definition ? definition->MaxHourCapacity : 0;
    // LastCheck is not moved past the moment the patrol is full: 20 hours after a claim, with a
    // capacity of 8, this is 8 hours and maxReached is true.
    const TimeSpan patrol = record->LastCheck - record->LastClaim;
    result->earnedStuff = {.xp = std::trunc(record->XpEarned),
                           .currencies = record->CurrencyEarned,
                           .additionalRewards = record->OptionalRewardEarned,
                           .patrolTime = patrol,
                           .maxReached = patrol.TotalHours() >= capacity};
    return result;
}

// Sells HourSkipEnergyGain hours for energy. The day's tries are checked before the energy is
// taken, so a claim over the limit costs nothing. The skip's income joins what the record already
// holds, and the payout takes both.
Ref<ClaimResult> IdleEarningsService::GetEnergyEarnings(const ActionContext& context) {
    const auto definition = Definition();
    if (!definition) {
        Log::Error(NO_DEFINITIONS);
        return ClaimFailure(NO_DEFINITIONS);
    }
    const auto record = records->GetDataByUserId(context->Session->UserId);
    if (!record) return ClaimFailure(Format("Missing player data table with UserID: {0}.", context->Session->UserId));
    if (RecheckTodayTries(*record)->energySkipsTodayRemaining <= 0) {
        Log::Warning(NO_ENERGY_BUYS);
        return ClaimFailure(NO_ENERGY_BUYS);
    }
    // A refused payment must not use up the day's try: it is counted once the energy is taken.
    auto& energy = server.Get<IEnergyManagementService>();
    if (!energy.RemoveEnergyInternal(context, definition->SkipEnergyCost, {"idle", "Energy"})) {
        Log::Error("Cannot subtract energy.");
        return ClaimFailure("Cannot subtract energy.");
    }
    record->TodayEnergyClaims += 1;
    // RecheckTodayTries compares this stamp with the present day; if it were not set, the new
    // count could be taken for an old one and reset.
    record->LastEnergyClaim = Now();
    AddEarnedStuffInternal(*context->Session, *record,
                           RequireIncome(*context->Session, definition->HourSkipEnergyGain));
    const auto result = Make<ClaimResult>();
    result->earnedStuff = DistributeAccumulatedRewards(context, *record, EarningsType::Energy);
    records->Save();
    UpdateStatistics(context, *definition, result->earnedStuff, true);
    return result;
}

Ref<ClaimResult> IdleEarningsService::GetAdEarnings(const ActionContext& context) {
    const auto definition = Definition();
    if (!definition) {
        Log::Error(NO_DEFINITIONS);
        return ClaimFailure(NO_DEFINITIONS);
    }
    const auto record = records->GetDataByUserId(context->Session->UserId);
    if (!record) return ClaimFailure(Format("Missing player data table with UserID: {0}.", context->Session->UserId));
    // Checked before the watch is taken, so that a claim over the day's limit does not use one up.
    if (RecheckTodayTries(*record)->adSkipsTodayRemaining <= 0) {
        Log::Warning(NO_AD_BUYS);
        return ClaimFailure(NO_AD_BUYS);
    }
    // The client shows the placement's advertisement first, which the ads service counts; each watch pays once.
    const auto settings = server.Get<IGameSettingsDefinitionsRepository>().GetDefault();
    if (!settings || !TakeUnpaidAdWatch(server, context->Session->UserId, settings->IdleAdActivity.DefinitionId))
        return ClaimFailure(NO_AD_WATCHED);
    const auto income = RequireIncome(*context->Session, definition->HourSkipAdGain);
    record->TodayAdClaims += 1;
    record->LastAdClaim = Now();
    AddEarnedStuffInternal(*context->Session, *record, income);
    const auto result = Make<ClaimResult>();
    result->earnedStuff = DistributeAccumulatedRewards(context, *record, EarningsType::Ad);
    records->Save();
    UpdateStatistics(context, *definition, result->earnedStuff, true);
    return result;
}

// Can be called at every start: an existing record is left untouched, so its patrol runs on.
Ref<Result> IdleEarningsService::CheckOrCreateProfile(const ActionContext& context) {
    if (!records->GetDataByUserId(context->Session->UserId)) {
        records->AddNew(context->Session->UserId, Now());
        records->Save();
    }
    return Make<Result>();
}

// Shows what a skip could bring, without paying. The income is rolled for this answer and not put
// on the record, so a later claim rolls its own and may bring other amounts. Unlike in the claims,
// a missing record throws.
Ref<SkipTriesResult> IdleEarningsService::SkipTries(const ActionContext& context) {
    const auto record = records->GetDataByUserId(context->Session->UserId);
    if (!record)
        throw InvalidOperationException(
            Format("Missing player data table with UserID: {0}.", context->Session->UserId));
    const auto result = RecheckTodayTries(*record);
    if (result->HasError()) return result;
    // The error check above covers a missing definition, so it can be dereferenced.
    const auto income = RequireIncome(*context->Session, Definition()->HourSkipAdGain);
    result->possibleEarns = EarnableStuff{
        .xp = std::trunc(income.xp), .currencies = income.currencies, .additionalRewards = income.additionalRewards};
    return result;
}

// Moves the stamps into the past instead of adding income, so that the usual accrual finds the
// hours. Claimed 3 hours ago and checked 1 hour ago, a skip of 5 makes that 8 and 6, and the next
// check settles 6 hours if the capacity is at least 8. The skip stamps may land on an earlier day,
// which renews the day's tries.
Ref<Result> IdleEarningsService::TimeSkip(const ActionContext& context, const Ref<IdleTimeSkipCheatRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    if (const auto record = records->GetDataByUserId(context->Session->UserId)) {
        const TimeSpan back = -TimeSpan::FromHours(request->Hours);
        for (DateTime* stamp : {&record->LastClaim, &record->LastAdClaim, &record->LastCheck, &record->LastEnergyClaim})
            *stamp = stamp->AddClamped(back);
        records->Save();
    }
    return Make<Result>();
}

}  // namespace Tarnwick
