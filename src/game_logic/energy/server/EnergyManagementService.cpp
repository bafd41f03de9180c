/*
 * Keeps a player's energy as a wallet balance plus a record with the cap, the recharge interval,
 * the next due time and the day's purchases. No timer runs: Load and GetEnergyInfo credit the
 * points that have come due, and Load and GetEnergyDeal reset the purchase counter on a new day.
 * Additions go through Book, spends and prices straight through the currency teller. Client
 * requests and the Internal methods for other server code share the same AddEnergy and
 * RemoveEnergy cores. Info is built after the wallet and the record have changed, so a reply shows
 * the new state.
 */
#include "game_logic/energy/server/EnergyManagementService.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/settings/server/SettingsRepositories.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

using namespace EnergyManagementServiceConstants;

namespace {

std::string MissingProfile(int64_t userId) {
    return Format("Missing player energy profile with userID: {0}", userId);
}

}  // namespace

EnergyManagementService::EnergyManagementService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD, &EnergyManagementService::Load);
    RegisterAction(GET_DEAL, &EnergyManagementService::GetEnergyDeal);
    RegisterAction(GET_ENERGY_INFO, &EnergyManagementService::GetEnergyInfo);
    using Self = EnergyManagementService;
    // RemoveEnergy and AddEnergy are each overloaded with a core that takes an amount and a cause;
    // the casts select the overload that takes the client's request.
    RegisterAction(
        REMOVE_ENERGY,
        static_cast<Ref<RemoveEnergyResult> (Self::*)(const ActionContext&, const Ref<RemoveEnergyRequest>&)>(
            &Self::RemoveEnergy));
    RegisterAction(ADD_ENERGY,
                   static_cast<Ref<AddEnergyResult> (Self::*)(const ActionContext&, const Ref<AddEnergyRequest>&)>(
                       &Self::AddEnergy));
    RegisterAction(BUY_ENERGY, &EnergyManagementService::BuyCurrentEnergyDeal);
    RegisterAction(BUY_ENERGY_WITH_AD, &EnergyManagementService::BuyEnergyWithAd);
}

// For actions that can't go on without a record. The AddEnergy and RemoveEnergy cores look the
// record up themselves, so that a missing one is logged and reported in their return value instead
// of thrown.
Ref<EnergyPlayerData> EnergyManagementService::RequireRecord(const Session& session) const {
    const auto record = records->GetDataByUserId(session.UserId);
    if (!record) throw NullReferenceException(Format("Missing player energy profile (UserId: {0})", session.UserId));
    return record;
}

// Taken from the default game settings on each call, so reading, booking and spending all use the
// same currency.
int64_t EnergyManagementService::EnergyCurrency() const {
    return server.Get<IGameSettingsDefinitionsRepository>().GetDefault()->EnergyCurrency.DefinitionId;
}

Ref<EnergyDealDefinition> EnergyManagementService::FindDeal(int32_t boughtToday) const {
    return server.Get<IEnergyDealDefinitionsRepository>().GetDefinitionByBoughtAmount(boughtToday);
}

int32_t EnergyManagementService::GetEnergy(const Session& session) const {
    return server.Get<ICurrencyTeller>().GetBalance(session, EnergyCurrency());
}

// Reads the wallet at the moment of the call, while the other values come from the record. Callers
// must book and update the record first, or the info shows the state before the change.
EnergyInfo EnergyManagementService::InfoOf(const Session& session, const EnergyPlayerData& record) const {
    return {.currentEnergy = GetEnergy(session),
            .maxEnergy = record.MaxEnergy,
            .rechargeTimePerPoint = record.RechargeTimePerPoint,
            .nextUpdate = record.NextEnergyUpdate};
}

// Applies no cap: deals, advertisements and other features may lift the energy above MaxEnergy.
// Regeneration limits its amount before it calls this.
void EnergyManagementService::Book(const ActionContext& context, int32_t amount,
                                   const TransactionCauseAnalyticData& cause) {
    server.Get<ICurrencyTeller>().ProceedAddTransaction(context, {MakeTransaction(EnergyCurrency(), amount)}, cause);
}

void EnergyManagementService::RecheckDailyDeals(const Session& session) {
    const auto record = RequireRecord(session);
    if (record->EnergyTodayBought <= 0) return;
    // Both dates by the local calendar: the stored time is UTC, and comparing its UTC date with the local one would
    // reset the counter after every purchase made between local and UTC midnight.
    const DateTime lastDay = EnergyDealsDay(record->LastEnergyBought);
    const DateTime today = EnergyDealsDay(Now());
    // An equal day keeps the count, and so does an earlier one, as after a clock set back; only a
    // later day resets it.
    if (lastDay.Ticks() >= today.Ticks()) return;
    record->EnergyTodayBought = 0;
    records->Save();
}

// Computes the regeneration from the time passed. With a cap of 30, 27 held, an interval of 300 s
// and a point due 700 s ago, due is 700 / 300 + 1 = 3, all 3 are booked, and the next due time
// moves on by 900 s, to 200 s from now.
EnergyInfo EnergyManagementService::RecheckAndGetEnergyInfo(const ActionContext& context) {
    const Session& session = *context->Session;
    const auto record = RequireRecord(session);
    const int32_t amount = GetEnergy(session);
    const DateTime now = Now();
    DateTime next = record->NextEnergyUpdate;
    // Zero or negative when the tank is full or above the cap; nothing is then credited and the
    // due time stays as it is. Widened to 64 bits so that the subtraction can't overflow.
    const int64_t missing = int64_t{record->MaxEnergy} - amount;
    if (missing > 0 && now.Ticks() >= next.Ticks()) {
        // Whole intervals only: the unfinished part of one stays in the next due time.
        const int64_t interval = Numeric::SaturatingMultiply(record->RechargeTimePerPoint, TimeSpan::TicksPerSecond);
        // The + 1 is the point due at `next` itself, so a check at exactly that moment gives one.
        // An interval of zero or less fills the tank at once and avoids a division by zero.
        const int64_t due = interval > 0 ? (now.Ticks() - next.Ticks()) / interval + 1 : missing;
        const int64_t added = std::min(due, missing);
        // Advances by the points credited, not by those due. With 1 missing and 3 due, the time
        // moves one interval and may stay in the past; the next spend from the full tank sets it
        // anew.
        next = next.AddClamped(TimeSpan(Numeric::SaturatingMultiply(std::max<int64_t>(interval, 0), added)));
        Book(context, static_cast<int32_t>(added), {"Energy", "regen"});
        record->NextEnergyUpdate = next;
        records->Save();
    }
    // InfoOf reads the wallet again, since `amount` dates from before the booking.
    return InfoOf(session, *record);
}

// An amount of zero or less books nothing, yet the current balance is still returned.
int32_t EnergyManagementService::AddEnergy(const ActionContext& context, int32_t amount,
                                           const TransactionCauseAnalyticData& cause) {
    const Session& session = *context->Session;
    if (!records->GetDataByUserId(session.UserId)) {
        Log::Error(MissingProfile(session.UserId));
        return 0;
    }
    if (amount > 0) Book(context, amount, cause);
    return GetEnergy(session);
}

// Attaches the resulting balance to the context; without a record that balance is reported as 0.
void EnergyManagementService::AddEnergyInternal(const ActionContext& context, int32_t amount,
                                                const TransactionCauseAnalyticData& cause) {
    const auto change = Make<EnergyChangeContextData>();
    change->CurrentEnergy = AddEnergy(context, amount, cause);
    context->Add(change);
}

// The balance test alone decides success. Callers in this class pass `save` as true; one that
// passes false must save the record itself, because a spend from a full tank changes its due time.
std::pair<bool, std::optional<EnergyInfo>> EnergyManagementService::RemoveEnergy(
    const ActionContext& context, int32_t amount, const TransactionCauseAnalyticData& cause, bool save) {
    const Session& session = *context->Session;
    const auto record = records->GetDataByUserId(session.UserId);
    if (!record) {
        Log::Error(MissingProfile(session.UserId));
        return {false, std::nullopt};
    }
    // Read before the subtraction: both the full-tank test and the balance test need the amount
    // held before the spend.
    const int32_t energy = GetEnergy(session);
    // A spend from a full tank starts the recharge, even when it then fails.
    if (energy >= record->MaxEnergy)
        record->NextEnergyUpdate = Now().AddClamped(TimeSpan::FromSeconds(record->RechargeTimePerPoint));
    // A negative amount would pass the balance test and add energy.
    const bool spent = amount >= 0 && energy >= amount;
    // Spending 0 succeeds without a transaction.
    if (spent && amount > 0) {
        const auto paid = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(
            context, {MakeTransaction(EnergyCurrency(), amount)}, cause);
        (void)paid;
    }
    const EnergyInfo info = InfoOf(session, *record);
    if (save) records->Save();
    return {spent, info};
}

// EnergyData stays empty without a record, while CurrentEnergy is read from the wallet separately
// and is filled in either way.
bool EnergyManagementService::RemoveEnergyInternal(const ActionContext& context, int32_t amount,
                                                   const TransactionCauseAnalyticData& cause) {
    const auto [spent, info] = RemoveEnergy(context, amount, cause, true);
    const auto change = Make<EnergyInfoContextData>();
    change->EnergyData = info;
    change->CurrentEnergy = GetEnergy(*context->Session);
    context->Add(change);
    return spent;
}

// Order matters: the daily reset comes before FindDeal, or yesterday's count would pick today's
// deal, and the regeneration comes before GetEnergy, so that currentEnergy includes the points
// just credited.
Ref<LoadEnergyResult> EnergyManagementService::Load(const ActionContext& context) {
    const Session& session = *context->Session;
    RecheckDailyDeals(session);
    const auto result = Make<LoadEnergyResult>();
    result->definition = FindDeal(RequireRecord(session)->EnergyTodayBought);
    result->energyInfo = RecheckAndGetEnergyInfo(context);
    result->currentEnergy = GetEnergy(session);
    return result;
}

Ref<GetEnergyDealResult> EnergyManagementService::GetEnergyDeal(const ActionContext& context,
                                                                const Ref<GetEnergyDealRequest>&) {
    const Session& session = *context->Session;
    RecheckDailyDeals(session);
    const auto result = Make<GetEnergyDealResult>();
    result->definition = FindDeal(RequireRecord(session)->EnergyTodayBought);
    return result;
}

Ref<GetEnergyInfoResult> EnergyManagementService::GetEnergyInfo(const ActionContext& context,
                                                                const Ref<GetEnergyInfoRequest>&) {
    const auto result = Make<GetEnergyInfoResult>();
    result->energyInfo = RecheckAndGetEnergyInfo(context);
    result->currentEnergy = GetEnergy(*context->Session);
    return result;
}

Ref<RemoveEnergyResult> EnergyManagementService::RemoveEnergy(const ActionContext& context,
                                                              const Ref<RemoveEnergyRequest>& request) {
    const auto [spent, info] = RemoveEnergy(context, request->amount, {request->cause, request->subCause}, true);
    const auto result = Make<RemoveEnergyResult>();
    // Without a record there is no info, and the client gets the all-zero default along with the
    // error.
    result->refreshedInfo = info.value_or(EnergyInfo{});
    if (!spent) {
        // A spend refused from a full tank has still restarted its recharge, and says so.
        records->SaveEvenIfRefused();
        result->Error = CANNOT_SUBTRACT;
    }
    return result;
}

Ref<AddEnergyResult> EnergyManagementService::AddEnergy(const ActionContext& context,
                                                        const Ref<AddEnergyRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto result = Make<AddEnergyResult>();
    // Any other amount adds nothing and leaves currentEnergy at 0, without an error.
    if (request->amount == CHEAT_AMOUNT) result->currentEnergy = AddEnergy(context, CHEAT_AMOUNT, {"cheat", ""});
    return result;
}

// Takes the price first; a refused payment passes on its error and leaves counter and energy
// untouched. With 2 bought today, the deal whose BoughtRequirement is 2 is sold and the counter
// becomes 3, which selects the next deal. A count without a deal throws before anything is paid.
Ref<BuyEnergyResult> EnergyManagementService::BuyCurrentEnergyDeal(const ActionContext& context,
                                                                   const Ref<BuyEnergyRequest>&) {
    const Session& session = *context->Session;
    const auto record = RequireRecord(session);
    const auto deal = FindDeal(record->EnergyTodayBought);
    if (!deal)
        throw InvalidOperationException(Format("No energy deal for {0} bought today", record->EnergyTodayBought));

    const TransactionCauseAnalyticData cause{"Energy", "refill_" + deal->Name};
    const auto paid = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, deal->InGamePrice, cause);
    if (paid->HasError()) {
        const auto refused = Make<BuyEnergyResult>();
        refused->Error = paid->Error;
        return refused;
    }
    record->EnergyTodayBought += 1;
    // RecheckDailyDeals compares this day with the current one to decide on the reset.
    record->LastEnergyBought = Now();
    if (deal->EnergyAmount > 0) Book(context, deal->EnergyAmount, cause);
    records->Save();
    if (!deal->StatisticDefinition.IsEmpty())
        server.Get<IStatisticsCollector>().UpdateStatistic(context, deal->StatisticDefinition.DefinitionId, 1);

    const auto result = Make<BuyEnergyResult>();
    result->refreshedInfo = InfoOf(session, *record);
    return result;
}

std::optional<DateTime> EnergyManagementService::UnpaidEnergyAdWatch(const Session& session,
                                                                     const EnergyPlayerData& record,
                                                                     int64_t placement) const {
    // Without the table or a configured placement no watch can be found, and BuyEnergyWithAd
    // refuses.
    const auto* watches = server.Find<PlayerTable<AdActivity>>();
    if (!watches || placement == 0) return std::nullopt;
    for (const auto& activity : watches->GetAll()) {
        if (activity->UserId != session.UserId || activity->Definition.DefinitionId != placement) continue;
        // Each watch stamps its own time, which a clock set back may put before the last one paid: any other time
        // than the one paid is a new watch.
        if (activity->LastWatchedTime != record.LastAdGrantWatch) return activity->LastWatchedTime;
    }
    return std::nullopt;
}

Ref<BuyEnergyResult> EnergyManagementService::BuyEnergyWithAd(const ActionContext& context,
                                                              const Ref<BuyEnergyRequest>&) {
    const Session& session = *context->Session;
    const auto record = RequireRecord(session);
    const auto settings = server.Get<IGameSettingsDefinitionsRepository>().GetDefault();
    // The client watches the energy's advertisement first, which the ads service counts; each watch pays once.
    const auto watched = UnpaidEnergyAdWatch(session, *record, settings->EnergyAdActivity.DefinitionId);
    if (!watched) return Result::Failure("No advertisement was watched for energy");
    // Marks the watch as paid before booking. A repeated request finds the same time in the
    // activity and is refused until another watch changes it. The mark is set even when the
    // settings grant no energy.
    record->LastAdGrantWatch = *watched;
    records->Save();
    if (settings->EnergyAmountForAd > 0) Book(context, settings->EnergyAmountForAd, {"Idle", "Ad"});
    const auto result = Make<BuyEnergyResult>();
    result->refreshedInfo = InfoOf(session, *record);
    if (!settings->BuyEnergyWithAdStatisticDefinition.IsEmpty())
        server.Get<IStatisticsCollector>().UpdateStatistic(
            context, settings->BuyEnergyWithAdStatisticDefinition.DefinitionId, 1);
    return result;
}

}  // namespace Tarnwick
