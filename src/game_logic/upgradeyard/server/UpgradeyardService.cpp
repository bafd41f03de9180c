/*
 * Answers the yard's requests by changing one player's record and sending that record back. Pulls
 * and reshuffles let ChooseBonuses fill the record's open offer from the pool of the player's
 * level, after payment where currency is due; FinishTransaction turns one entry of that offer into
 * a bonus level and closes it. Load has to come first, since it creates the record that the other
 * actions only look up. The methods here check before they change anything, so a refusal leaves
 * the record as it was, and changes to the record are saved before the answer is built.
 */
#include "game_logic/upgradeyard/server/UpgradeyardService.h"

#include <algorithm>
#include <cmath>

#include "framework/logging/Log.h"
#include "game_logic/ads/server/AdsRepositories.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/upgradeyard/Module.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

using namespace UpgradeyardServiceConstants;
using namespace GraveProgressionDefinitionExtensions;

namespace {

Ref<LoadGraveDataResult> Refuse(const std::string& error) {
    const auto result = Make<LoadGraveDataResult>();
    result->Error = error;
    return result;
}

// Answers a missing record with a logged refusal. The two pull actions go through RequireRecord
// instead, which throws.
Ref<LoadGraveDataResult> MissingRecord(const Session& session) {
    Log::Error(Format("Grave upgrade of player {0} is missing.", session.UserId));
    return Refuse(MISSING_PROFILE);
}

}  // namespace

// The base is constructed before the members, so its server is already set when the initializer of
// the records member reads it.
UpgradeyardService::UpgradeyardService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD_DATA, &UpgradeyardService::Load);
    RegisterAction(UPGRADE_FOR_COIN, &UpgradeyardService::UpgradeStatsPayed);
    RegisterAction(UPGRADE_FOR_FREE, &UpgradeyardService::UpgradeStatsFree);
    RegisterAction(REROLL, &UpgradeyardService::ReRoll);
    RegisterAction(FINISH_TRANSACTION, &UpgradeyardService::FinishTransaction);
    RegisterAction(AD_REROLL, &UpgradeyardService::AdReRoll);
    RegisterAction(GET_FREE_PULLS, &UpgradeyardService::GetFreePulls);
    RegisterAction(CHEAT_SET_VALUES, &UpgradeyardService::CheatSetValues);
}

// Looked up anew on each call. The result can be null, so callers test it before use.
Ref<GraveProgressionDefinition> UpgradeyardService::Progression() const {
    return server.Get<IGraveProgressionDefinitionRepository>().GetDefault();
}

Ref<GraveUpgradeData> UpgradeyardService::RequireRecord(const Session& session) const {
    const auto record = records->GetDataByUserId(session.UserId);
    if (!record) throw InvalidOperationException(Format("Grave upgrade of player {0} is missing.", session.UserId));
    return record;
}

Ref<LoadGraveDataResult> UpgradeyardService::Answer(const Ref<GraveUpgradeData>& record) {
    const auto result = Make<LoadGraveDataResult>();
    result->UpgradeData = record;
    return result;
}

// A missing record is no error here, unlike in the other actions: it marks a player's first load.
Ref<LoadGraveDataResult> UpgradeyardService::Load(const ActionContext& context) {
    auto record = records->GetDataByUserId(context->Session->UserId);
    if (!record) record = CreateFreshUser(*context->Session);
    return Answer(record);
}

Ref<GraveUpgradeData> UpgradeyardService::CreateFreshUser(const Session& session) {
    const auto record = records->AddNew(session.UserId);
    records->Save();
    return record;
}

// The order matters: tries and price are checked first, then the teller takes the currency, and
// the record changes only once that succeeded. A failed payment passes on the teller's error and
// leaves the paid level and the offer alone.
Ref<LoadGraveDataResult> UpgradeyardService::UpgradeStatsPayed(const ActionContext& context,
                                                               const Ref<GetRollsRequest>& request) {
    const auto progression = Progression();
    if (!progression) throw InvalidOperationException(MISSING_DEFINITION);
    const auto record = RequireRecord(*context->Session);
    // No tries would open an offer for nothing.
    if (request->Tries < 1) return Refuse(INVALID_TRIES);
    // PaidPullsPrice returns 0 for an empty list, so without this test such content would make
    // pulls free.
    const auto costs = Content().Find(progression->GraveCosts);
    if (!costs || costs->GoldToNextLevel.empty()) throw InvalidOperationException(MISSING_DEFINITION);

    const auto count = static_cast<int64_t>(costs->GoldToNextLevel.size());
    // Going past the end of the list is logged but allowed. The sum is widened to 64 bits because
    // PaidLevels plus a large Tries could overflow 32.
    if (int64_t{record->PaidLevels} + request->Tries > count) Log::Warning("Max payed player level reached.");
    // Summed in 64 bits and refused beyond 32, so that a huge count neither wraps nor stalls the server.
    const int64_t total = PaidPullsPrice(*costs, record->PaidLevels, request->Tries);
    if (total > INT32_MAX) return Refuse(CurrencySharedConstants::NOT_ENOUGH_CURRENCY);

    const auto paid = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(
        context, {MakeTransaction(progression->BaseCurrencyType.DefinitionId, static_cast<int32_t>(total))},
        {"Grave upgrade", ""});
    if (paid->HasError()) return Refuse(paid->Error);
    // Capped at the length of the list: with 10 prices, 9 paid levels and 3 tries give 10, not 12.
    // From there on, each pull costs the last price.
    record->PaidLevels = static_cast<int32_t>(std::min<int64_t>(int64_t{record->PaidLevels} + request->Tries, count));
    // Amount is the number of bonuses to offer, while Tries sets only the price and the paid
    // level. Step 0 marks a pull, which draws without any reshuffle bonus.
    ChooseBonuses(request->Amount, *record, 0);
    records->Save();
    const auto result = Answer(record);
    result->UpdatedAdActivities = ResetAdActivity(*context->Session);
    return result;
}

// Tokens pay here instead of gold. A progression is still required, because ChooseBonuses takes
// the pool from it.
Ref<LoadGraveDataResult> UpgradeyardService::UpgradeStatsFree(const ActionContext& context,
                                                              const Ref<GetRollsRequest>& request) {
    if (!Progression()) throw InvalidOperationException(MISSING_DEFINITION);
    const auto record = RequireRecord(*context->Session);
    // A negative count would pass the test below and add free pulls.
    if (request->Tries < 1) return Refuse(INVALID_TRIES);
    if (record->FreePulls < request->Tries) {
        Log::Warning(Format("Player {0} tries to buy with free pulls he does not have.", context->Session->UserId));
        return Refuse(NOT_ENOUGH_FREE_PULLS);
    }
    ChooseBonuses(request->Amount, *record, 0);
    // Taken off after the draw, so a draw that throws ends the request with the tokens still
    // counted. The test above keeps the result from falling below zero.
    record->FreePulls -= request->Tries;
    records->Save();
    const auto result = Answer(record);
    result->UpdatedAdActivities = ResetAdActivity(*context->Session);
    return result;
}

Ref<LoadGraveDataResult> UpgradeyardService::ReRoll(const ActionContext& context, const Ref<GetRollsRequest>& request) {
    return Reshuffle(context, request, false);
}

Ref<LoadGraveDataResult> UpgradeyardService::AdReRoll(const ActionContext& context,
                                                      const Ref<GetRollsRequest>& request) {
    return Reshuffle(context, request, true);
}

// Gem and advertisement reshuffles share this path and one allowance; they differ in the currency
// charged and in the counter that moves.
Ref<LoadGraveDataResult> UpgradeyardService::Reshuffle(const ActionContext& context,
                                                       const Ref<GetRollsRequest>& request, bool forAd) {
    const auto record = records->GetDataByUserId(context->Session->UserId);
    if (!record) return MissingRecord(*context->Session);
    const auto progression = Progression();
    if (!progression) throw InvalidOperationException(MISSING_DEFINITION);
    if (!progression->IsReshufflingUnlimited && TotalReshufflesLeft(*progression, *record) <= 0) {
        Log::Error(Format("Grave upgrade reroll {0} is missing tries.", context->Session->UserId));
        return Refuse(OUT_OF_REROLLS);
    }
    // Read before the counters change below. It counts gem reshuffles alone, so one paid by
    // advertisement does not raise the next gem price.
    const int32_t index = GemsReshufflesIndex(*progression, *record);
    const auto price =
        forAd ? MakeTransaction(progression->ReshuffleAdCurrencyType.DefinitionId, 1)
              : MakeTransaction(progression->ReshuffleCurrencyType.DefinitionId, GetReshuffleCost(*progression, index));
    const auto paid =
        server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, {price}, {"Grave upgrade reshuffle", ""});
    if (paid->HasError()) return Refuse(paid->Error);

    // ChooseBonuses appends, so the old offer has to go first or both would stand side by side.
    // Clearing only after the payment lets a player who cannot pay keep the old offer.
    record->ChosenBonuses.clear();
    // The first gem reshuffle has index 0 but draws with step 1, since step 0 would give no bonus
    // to the weights.
    ChooseBonuses(request->Amount, *record, index + 1);
    // One counter rises and the other falls, yet both leave one reshuffle less, because
    // TotalReshufflesLeft subtracts the first from the second.
    if (forAd)
        record->ReshufflesForAdFinished += 1;
    else
        record->Reshuffles -= 1;
    records->Save();
    return Answer(record);
}

Ref<LoadGraveDataResult> UpgradeyardService::FinishTransaction(const ActionContext& context,
                                                               const Ref<UpgradeGraveStatsRequest>& request) {
    const auto record = records->GetDataByUserId(context->Session->UserId);
    if (!record) return MissingRecord(*context->Session);
    const auto progression = Progression();
    if (!progression) {
        Log::Error(MISSING_DEFINITION);
        return Refuse(MISSING_DEFINITION);
    }
    // The screens send one pick of amount 1 from the open offer; anything else would hand out bonuses for nothing.
    const auto& picks = request->AmountUpgraded;
    // The offer is cleared once a pick succeeds, so the same request sent again finds no match and
    // is refused.
    const bool offered =
        picks.size() == 1 && picks[0].Item2 == 1 &&
        std::ranges::find(record->ChosenBonuses, picks[0].Item1.DefinitionId) != record->ChosenBonuses.end();
    if (!offered || request->Tries != 1) return Refuse(INVALID_PICK);
    UpgradeStats(*record, picks);
    // One reshuffle for each listed cost. This also brings GemsReshufflesIndex back to 0, so the
    // next offer starts at the first price again.
    record->Reshuffles = static_cast<int32_t>(progression->ReshuffleCost.size());
    record->ReshufflesForAdFinished = 0;
    record->ChosenBonuses.clear();
    // CurrentLevel selects the pool, so the next pull may draw from a different set of bonuses.
    record->CurrentLevel += request->Tries;
    records->Save();
    return Answer(record);
}

// The record gets an entry for a bonus when it is first needed, so a first pick adds one before
// raising it.
void UpgradeyardService::UpgradeStats(GraveUpgradeData& record, const std::vector<BonusPick>& picks) const {
    for (const auto& [selection, amount] : picks) {
        const auto bonus = Content().Find(selection);
        if (!bonus) throw InvalidOperationException(Format("Grave bonus {0} is missing.", selection.DefinitionId));
        auto entry = std::ranges::find_if(
            record.UpgradeValues, [&](const auto& value) { return value.definition.DefinitionId == bonus->Id; });
        if (entry == record.UpgradeValues.end()) {
            record.UpgradeValues.push_back({.definition = bonus->Id});
            // push_back may move the vector's storage and so invalidate the old iterator; it is
            // taken again from the end.
            entry = std::prev(record.UpgradeValues.end());
        }
        // A full bonus gains nothing, but the pick is still used up: the caller closes the offer
        // and raises the player's level all the same.
        if (entry->level >= bonus->MaxLevel) {
            Log::Warning("User tried to add more than maximum in bonus!");
            continue;
        }
        // The value is built up step by step and not computed from the level, so a later change of
        // ValuePerLevel affects only levels still to be gained.
        entry->value += bonus->ValuePerLevel * static_cast<float>(amount);
        entry->level += 1;
    }
}

Ref<LoadGraveDataResult> UpgradeyardService::GetFreePulls(const ActionContext& context,
                                                          const Ref<GetFreePullsRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto record = records->GetDataByUserId(context->Session->UserId);
    if (!record) return MissingRecord(*context->Session);
    if (request->Amount < 0) return Refuse(INVALID_TRIES);
    // A plain addition could overflow; stopping at the limit keeps the count positive, which
    // UpgradeStatsFree needs to accept a pull.
    record->FreePulls = Numeric::SaturatingAdd(record->FreePulls, request->Amount);
    records->Save();
    return Answer(record);
}

Ref<LoadGraveDataResult> UpgradeyardService::CheatSetValues(const ActionContext& context,
                                                            const Ref<CheatSetUpgradeValuesRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto record = records->GetDataByUserId(context->Session->UserId);
    if (!record) return MissingRecord(*context->Session);
    // All or nothing: a value for no bonus, or one that is not a number, changes none of them.
    for (const auto& wanted : request->Values) {
        if (!Content().Find(wanted.definition) || !std::isfinite(wanted.value)) return Refuse(INVALID_VALUE);
    }
    for (const auto& wanted : request->Values) {
        auto entry = std::ranges::find_if(record->UpgradeValues, [&](const auto& value) {
            return value.definition.DefinitionId == wanted.definition.DefinitionId;
        });
        if (entry == record->UpgradeValues.end()) {
            record->UpgradeValues.push_back({.definition = wanted.definition});
            entry = std::prev(record->UpgradeValues.end());
        }
        // Replaces the value, where a pick adds to it, and leaves the level alone, so the bonus
        // stays in or out of the pool as before. If a bonus is listed twice, the last value
        // stands.
        entry->value = wanted.value;
    }
    records->Save();
    return Answer(record);
}

// Refills the watch count of the progression's advertisement placement and returns the activity,
// so that the answer can carry its new state. The list stays empty when the placement, the
// repository or the player's activity is absent, or when the placement is not of the manual reset
// type.
std::vector<Ref<IAdActivity>> UpgradeyardService::ResetAdActivity(const Session& session) {
    std::vector<Ref<IAdActivity>> reset;
    const auto progression = Progression();
    const auto placement = progression ? Content().Find(progression->AdActivity) : nullptr;
    auto* activities = server.Find<IAdActivityRepository>();
    if (placement && activities && placement->ResetType == AdActivityResetType::Manual) {
        if (const auto activity = activities->GetAdActivityByDefinition(session.UserId, placement->Id)) {
            activity->WatchAmountLeft = placement->WatchAmount;
            activity->LastResetTime = Now();
            reset.push_back(activity);
        }
    }
    if (activities) activities->Save();
    return reset;
}

GraveUpgradeData& UpgradeyardService::ChooseBonuses(int32_t amount, GraveUpgradeData& record, int32_t rerollStep) {
    const auto progression = Progression();
    if (!progression) throw InvalidOperationException(MISSING_DEFINITION);
    // A copy, because the function returns a reference into the progression and full bonuses are
    // erased from the list here.
    std::vector<Selection<IGraveBonusDefinition>> pool = CurrentLevelRewards(*progression, record);
    std::erase_if(pool, [&](const Selection<IGraveBonusDefinition>& entry) {
        const auto held = std::ranges::find_if(record.UpgradeValues, [&](const auto& value) {
            return value.definition.DefinitionId == entry.DefinitionId;
        });
        if (held == record.UpgradeValues.end()) return false;
        const auto bonus = Content().Find(held->definition);
        if (!bonus) throw InvalidOperationException(Format("Grave bonus {0} is missing.", entry.DefinitionId));
        return held->level >= bonus->MaxLevel;
    });
    // When the pool is no larger than the offer, everything in it is offered and weights play no
    // part: 3 wanted with 2 left gives those 2, even at weight 0.
    if (amount >= std::ssize(pool)) {
        for (const auto& entry : pool) record.ChosenBonuses.push_back(entry.DefinitionId);
        return record;
    }
    std::vector<Ref<GraveBonusDefinition>> available;
    for (const auto& entry : pool) {
        if (const auto bonus = Content().Find(entry)) available.push_back(bonus);
    }
    // The percent is the same for every reshuffle; what grows with the step is the
    // BonusWeightPerRoll part of each weight.
    const float percent = rerollStep >= 1 ? progression->HighestRarityReshuffleChanceBonusPercent : 0;
    auto weighted = CalculateUpgradeWeights(available, std::max(rerollStep, 0), percent);
    // Each draw removes its entry, so the total is summed again every time. Negative weights count
    // as 0 both here and in the walk below; the two must agree, or the walk could miss its entry.
    for (int32_t drawn = 0; drawn < amount; ++drawn) {
        int64_t total = 0;
        for (const auto& [bonus, weight] : weighted) total += std::max(weight, 0);
        // With no weight left the offer keeps what was drawn so far.
        if (total <= 0) break;
        // The walk needs a number below the total. With weights 5, 3 and 2, a 6 becomes 1 after
        // the first entry and -2 after the second, which is picked; a 10 would run off the end.
        int64_t remaining = random.NextInt64(0, total);
        auto picked = weighted.begin();
        for (; picked != weighted.end(); ++picked) {
            remaining -= std::max(picked->second, 0);
            if (remaining < 0) break;
        }
        record.ChosenBonuses.push_back(picked->first->Id);
        weighted.erase(picked);
    }
    return record;
}

std::vector<std::pair<Ref<GraveBonusDefinition>, int32_t>> UpgradeyardService::CalculateUpgradeWeights(
    const std::vector<Ref<GraveBonusDefinition>>& bonuses, int32_t rerollStep, float percent) {
    std::vector<std::pair<Ref<GraveBonusDefinition>, int32_t>> weights;
    if (bonuses.empty()) return weights;
    // The highest rarity among the bonuses passed in, not the highest there is: if only Common and
    // Rare remain, Rare gets the raise.
    BonusRarity highest = BonusRarity::Common;
    for (const auto& bonus : bonuses) {
        // A base weight of 10 with 5 for each roll gives 20 at step 2. Computed in 64 bits and
        // then limited to the 32-bit range.
        const int64_t weight = int64_t{bonus->DropChanceWeight} + int64_t{bonus->BonusWeightPerRoll} * rerollStep;
        weights.emplace_back(bonus, Numeric::SaturatingCast<int32_t>(weight));
        highest = std::max(highest, bonus->Rarity);
    }
    int64_t top = 0;
    int64_t others = 0;
    for (const auto& [bonus, weight] : weights) (bonus->Rarity == highest ? top : others) += weight;
    // With one side at zero there is no share to shift, and a zero top would be a divisor below.
    if (top == 0 || others == 0) return weights;

    // The raise is relative: weights of 40 for the highest rarity and 60 for the rest give a share
    // of 0.4, which 25 percent lifts to 0.5.
    const float share = (percent * 0.01F + 1.0F) * (static_cast<float>(top) / static_cast<float>(top + others));
    // At 80 against 20, 50 percent would ask for a share of 1.2. The others then drop to 0, and
    // the division by 1 - share is avoided.
    if (share >= 1) {
        for (auto& [bonus, weight] : weights) {
            if (bonus->Rarity != highest) weight = 0;
        }
        return weights;
    }
    // Finds the factor that gives the highest rarity its new share while the other weights stay
    // put. In the case of 40 against 60 with a share of 0.5, it is 1.5, so the 40 becomes about
    // 60, level with the rest.
    const float scale = ((share * static_cast<float>(others)) / (1 - share)) / static_cast<float>(top);
    for (auto& [bonus, weight] : weights) {
        if (bonus->Rarity == highest) weight = Numeric::ToInt<int32_t>(scale * static_cast<float>(weight));
    }
    return weights;
}

}  // namespace Tarnwick
