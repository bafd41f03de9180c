/*
 * Checks and spends a player's advertisement budgets on three levels: the watches of a placement,
 * its meta cycle of free charges and capped uses, and the global limits across placements. The
 * Rules functions judge whether a use is allowed or a refill is due, and the helpers here change
 * the records in place. Load brings the records in line with the current definitions, while
 * AdWatched makes every check before its first change, so a refused watch costs nothing. The
 * remaining three actions need cheats enabled. Changes are made on the shared records, so each
 * path that alters them has to end with a Save.
 */
#include "game_logic/ads/server/AdActivityService.h"

#include <algorithm>
#include <set>

#include "runtime/Numeric.h"

#include "game_logic/ads/shared/AdDefinitionActivityExtensions.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"

namespace Tarnwick {

using namespace AdServiceConstants;
namespace Rules = AdDefinitionActivityExtensions;

namespace {

/// A count of uses left after one more use. It stops at nought: a watch past the budget, of an account free of
/// advertisements or a free charge, uses up nothing further, and the rules read nought and below alike.
int32_t UseOne(int32_t left) {
    // For example 3 becomes 2, 0 stays 0, and a stored -2 is lifted to 0. The saturating
    // subtraction keeps the lowest integer from wrapping round to a large positive count.
    return std::max(0, Numeric::SaturatingSubtract(left, 1));
}

}  // namespace

AdActivityService::AdActivityService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD, &AdActivityService::Load);
    RegisterAction(WATCH_AD, &AdActivityService::AdWatched);
    RegisterAction(RESET_AD_COUNT, &AdActivityService::ResetAdCount);
    RegisterAction(D_RESET, &AdActivityService::CheatReset);
    RegisterAction(D_ADVANCE_TIME, &AdActivityService::AdvanceTime);
}

bool AdActivityService::IsAdAvailable(const IAdActivity& activity, const IAdActivityDefinition& definition) const {
    return Rules::IsAdAvailable(definition, activity, *server.Time);
}

// Two exemptions come before the global limits: a player who meets the ad-free requirement, and a
// use that the rules count as free. Either one passes even when the global budget is spent. The
// placement's own budget is not judged here; AdWatched tests it first through IsAdAvailable.
bool AdActivityService::AreLimitsSatisfied(const ActionContext& context, const IAdActivity& activity,
                                           const IAdActivityDefinition& definition, const IAdLimits& limits,
                                           const IAdLimitsDefinition& limitsDefinition) const {
    if (server.Get<IRequirementCheckerService>().IsRequirementSatisfied(context, limitsDefinition.IsAdFree))
        return true;
    if (Rules::IsAdFree(definition, activity, *server.Time)) return true;
    return Rules::AreGlobalAdLimitsSatisfied(definition, limitsDefinition, limits, *server.Time);
}

void AdActivityService::CheckForResetActivity(const IAdActivityDefinition& definition, IAdActivity& activity) const {
    if (!Rules::IsTimeForReset(definition, activity, *server.Time)) return;
    // The budget is set, not added to, so unused watches do not carry over: 2 left of 5 become 5,
    // not 7. The new cycle counts from this moment, not from when the refill fell due.
    activity.WatchAmountLeft = definition.WatchAmount;
    activity.LastResetTime = Now();
}

void AdActivityService::UpdateActivity(const IAdActivityDefinition& definition, IAdActivity& activity) const {
    // The refill must come before the spending. With 0 left, a budget of 5 and a refill due, this
    // order gives 5 and then 4; the other way round the watch would cost nothing and leave 5.
    CheckForResetActivity(definition, activity);
    activity.WatchAmountLeft = UseOne(activity.WatchAmountLeft);
}

void AdActivityService::CheckForResetMetaActivity(const IAdActivityDefinition& definition,
                                                  IAdActivity& activity) const {
    if (!Rules::IsTimeForMetaReset(definition, activity, *server.Time)) return;
    // Free charges and capped uses share one stamp, so they are always refilled together here.
    activity.MetaFreeChargesLeft = definition.MetaCycleFreeCharges;
    activity.MetaUsesLeft = definition.MetaCycleMaxUses;
    activity.LastMetaResetTime = Now();
}

void AdActivityService::UpdateMetaActivity(const IAdActivityDefinition& definition, IAdActivity& activity) const {
    CheckForResetMetaActivity(definition, activity);
    // One watch draws on both counters: 2 free charges and 5 uses become 1 and 4. The guard keeps
    // the charges from falling below nought, as their field demands. A cap of nought or below
    // means no cap, so there is nothing to count down.
    if (activity.MetaFreeChargesLeft > 0) --activity.MetaFreeChargesLeft;
    if (definition.MetaCycleMaxUses > 0) activity.MetaUsesLeft = UseOne(activity.MetaUsesLeft);
}

void AdActivityService::UpdateLimits(const IAdActivityDefinition& definition,
                                     const IAdLimitsDefinition& limitsDefinition, IAdLimits& limits) const {
    const DateTime now = Now();
    // Only a rewarded video opens a new window, and only strictly after the old one has ended:
    // with a cooldown of 24 hours and a stamp of 10:00, a watch at exactly 10:00 the next day
    // still belongs to the old window. The clamped addition keeps a very long cooldown from
    // running past the last possible date.
    if (definition.AdType == AdType::RewardedVideo &&
        limits.LastResetTime.AddClamped(Rules::HoursToSpan(limitsDefinition.RvGlobalCooldownHours)) < now) {
        limits.LastResetTime = now;
        limits.WatchAmountLeft = limitsDefinition.RvGlobalWatchAmount;
    }
    // Comes after the refill, so the watch that opens a window is its first: a budget of 10 is
    // left at 9.
    limits.WatchAmountLeft = UseOne(limits.WatchAmountLeft);
}

// Unlike the two checks for a reset, this asks neither whether a refill is due nor which reset
// type applies. Both stamps move to now, so the next regular refill is counted from here.
void AdActivityService::Refill(const IAdActivityDefinition& definition, IAdActivity& activity) const {
    activity.WatchAmountLeft = definition.WatchAmount;
    activity.LastResetTime = Now();
    activity.MetaFreeChargesLeft = definition.MetaCycleFreeCharges;
    activity.MetaUsesLeft = definition.MetaCycleMaxUses;
    activity.LastMetaResetTime = Now();
}

// Reads the records as they stand, without refilling, creating or removing any. The limits are
// null for a player who has none.
Ref<LoadAdStatesResult> AdActivityService::States(const Session& session) const {
    const auto result = Make<LoadAdStatesResult>();
    result->AdActivities = adActivityRepository->GetAllAdActivities(session.UserId);
    result->AdLimits = adLimitsRepository->FirstOfUser(session.UserId);
    return result;
}

Ref<LoadAdStatesResult> AdActivityService::Load(const Ref<Session>& session) {
    const int64_t userId = session->UserId;
    std::vector<Ref<IAdActivity>> activities = adActivityRepository->GetAllAdActivities(userId);
    // Collected before new records are appended, this tells which placements the player already
    // has a record for.
    std::set<int64_t> known;
    for (const auto& activity : activities) known.insert(activity->Definition.DefinitionId);

    OrderedMap<int64_t, Ref<AdActivityDefinition>> definitions;
    for (const auto& definition : server.Get<IAdActivityDefinitionsRepository>().GetAll())
        definitions.Add(definition->Id, definition);
    for (const auto& activity : activities) {
        const auto* definition = definitions.Find(activity->Definition.DefinitionId);
        // The placement of this record is no longer defined, so there is no budget to refill from;
        // the removal pass below deals with it.
        if (!definition) continue;
        CheckForResetActivity(**definition, *activity);
        CheckForResetMetaActivity(**definition, *activity);
    }

    Ref<IAdLimits> limits = adLimitsRepository->FirstOfUser(userId);
    // A record is created only when the data defines limits; otherwise the result carries null. An
    // existing record is returned without a refill, since UpdateLimits opens a new window only
    // when a watch is counted.
    if (!limits) {
        if (const auto limitsDefinition = server.Get<IAdLimitsDefinitionsRepository>().GetDefault()) {
            limits = Make<AdLimits>();
            limits->UserId = userId;
            limits->LastResetTime = Now();
            limits->Definition = limitsDefinition->Id;
            limits->WatchAmountLeft = limitsDefinition->RvGlobalWatchAmount;
            adLimitsRepository->Add(limits);
            adLimitsRepository->Save();
        }
    }

    for (const auto& [id, definition] : definitions) {
        // A placement new to this player starts with full budgets, so a definition added to the
        // data reaches existing players at their next load.
        if (known.contains(id)) continue;
        const auto activity = Make<AdActivity>();
        activity->UserId = userId;
        activity->Definition = id;
        activity->WatchAmountLeft = definition->WatchAmount;
        activity->LastResetTime = Now();
        activity->MetaFreeChargesLeft = definition->MetaCycleFreeCharges;
        activity->MetaUsesLeft = definition->MetaCycleMaxUses;
        // The record returned by Add is the one listed for the client.
        activities.push_back(adActivityRepository->Add(activity));
    }

    // Walks over a copy, because erasing from the vector being iterated would invalidate the loop.
    // Records whose placement has left the data go from both the answer and the table.
    for (const auto& activity : std::vector(activities)) {
        if (definitions.Find(activity->Definition.DefinitionId)) continue;
        std::erase(activities, activity);
        adActivityRepository->Remove(activity->Id);
    }
    // One save covers the refills, the additions and the removals above.
    adActivityRepository->Save();

    const auto result = Make<LoadAdStatesResult>();
    result->AdActivities = std::move(activities);
    result->AdLimits = limits;
    return result;
}

Ref<ModifiedAdActivityResult> AdActivityService::AdWatched(const ActionContext& context,
                                                           const Ref<AdWatchedRequest>& request) {
    const int64_t userId = context->Session->UserId;
    const auto activity = adActivityRepository->Get(request->AdActivityId);
    // The id comes from the request, so ownership is checked as well; another player's record gets
    // the same answer as one that does not exist.
    if (!activity || activity->UserId != userId) {
        logger.Error(NOT_FOUND, request->AdActivityId);
        return Result::Failure(NOT_FOUND);
    }
    const auto definition = Content().Find(activity->Definition);
    if (!definition) {
        logger.Error("Ad activity {DefinitionId} definition not found", activity->Definition.DefinitionId);
        return Result::Failure(DEFINITION_NOT_FOUND);
    }
    const bool limitsExist = server.Get<IAdLimitsDefinitionsRepository>().GetDefault() != nullptr;
    const auto limits = adLimitsRepository->FirstOfUser(userId);
    // The limits are judged by the definition that the player's own record names, while the
    // default only tells whether limits apply at all. A missing record leaves this null, so the
    // test below also guarantees that limits can be dereferenced further down.
    const auto limitsDefinition = limits ? Content().Find(limits->Definition) : nullptr;
    if (limitsExist && !limitsDefinition) {
        logger.Error(LIMITS_NOT_FOUND);
        return Result::Failure(LIMITS_NOT_FOUND);
    }
    if (!IsAdAvailable(*activity, *definition)) return Result::Failure(NO_MORE_ADS);
    if (limitsExist) {
        if (!AreLimitsSatisfied(context, *activity, *definition, *limits, *limitsDefinition))
            return Result::Failure(NO_MORE_ADS);
        // Tested before a free charge is spent below, so that a free use does not count against the window.
        if (!Rules::IsAdFree(*definition, *activity, *server.Time))
            UpdateLimits(*definition, *limitsDefinition, *limits);
    }
    // A placement that never resets has no counted budget, so its watches are left untouched. The
    // meta cycle is decided separately: a placement may use one, both or neither.
    if (definition->ResetType != AdActivityResetType::None) UpdateActivity(*definition, *activity);
    if (definition->MetaCycleResetType != AdActivityResetType::None) UpdateMetaActivity(*definition, *activity);

    // Stays empty when the placement has no reward token; the client then receives an empty list
    // of changes.
    Transactions tokens;
    if (!definition->InternalRewardToken.IsEmpty()) {
        tokens.push_back(MakeTransaction(definition->InternalRewardToken.DefinitionId, 1));
        server.Get<ICurrencyTeller>().ProceedAddTransaction(context, tokens, {TOKEN_CAUSE, ""});
    }
    activity->LastWatchedTime = Now();
    // A flag, not a count: TakeUnpaidAdWatch clears it when the reward is paid, and a second watch
    // before that still leaves just one to pay.
    activity->UnpaidWatch = true;
    adActivityRepository->Save();
    if (!definition->WatchStatistic.IsEmpty())
        server.Get<IStatisticsCollector>().UpdateStatistic(context, definition->WatchStatistic.DefinitionId, 1);
    adLimitsRepository->Save();

    const auto result = Make<ModifiedAdActivityResult>();
    result->AdActivity = activity;
    result->AdTokenChanges = std::move(tokens);
    result->AdLimits = limits;
    return result;
}

Ref<ModifiedAdActivityResult> AdActivityService::ResetAdCount(const Ref<Session>& session,
                                                              const Ref<ResetAdWatchCountRequest>& request) {
    // A refill for nothing: the battle's own placements are refilled by the stage's start.
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto activity = adActivityRepository->Get(request->AdActivityId);
    if (!activity || activity->UserId != session->UserId) return Result::Failure(NOT_FOUND);
    const auto definition = Content().Find(activity->Definition);
    if (!definition) return Result::Failure(DEFINITION_NOT_FOUND);
    // Refills this placement alone. The global limits are neither changed nor put into the result.
    Refill(*definition, *activity);
    adActivityRepository->Save();
    const auto result = Make<ModifiedAdActivityResult>();
    result->AdActivity = activity;
    return result;
}

Ref<LoadAdStatesResult> AdActivityService::CheatReset(const Ref<Session>& session) {
    // Every placement full again for nothing: a development aid only.
    if (!server.CheatsEnabled) return CheatsDisabled();
    for (const auto& activity : adActivityRepository->GetAllAdActivities(session->UserId)) {
        // Records whose definition is gone are skipped, as there is no budget to copy.
        if (const auto definition = Content().Find(activity->Definition)) Refill(*definition, *activity);
    }
    if (server.Get<IAdLimitsDefinitionsRepository>().GetDefault()) {
        const auto limits = adLimitsRepository->FirstOfUser(session->UserId);
        const auto definition = limits ? Content().Find(limits->Definition) : nullptr;
        if (definition) {
            limits->WatchAmountLeft = definition->RvGlobalWatchAmount;
            limits->LastResetTime = Now();
        } else {
            // Only logged: the placements refilled above are still saved and returned.
            logger.Error(LIMITS_NOT_FOUND);
        }
    }
    adActivityRepository->Save();
    adLimitsRepository->Save();
    return States(*session);
}

// Lets time pass for one player by moving that player's reset stamps into the past, so the
// server's clock and other players are unaffected. After an advance of 3 hours, a stamp of 12:00
// reads 09:00.
Ref<LoadAdStatesResult> AdActivityService::AdvanceTime(const Ref<Session>& session,
                                                       const Ref<AdvanceAdTimeRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    const TimeSpan span(request->Days, request->Hours, request->Minutes, request->Seconds);
    // A negative span would push the stamps into the future and delay refills. Zero is allowed:
    // the stamps stay, but refills already due are still made.
    if (span < TimeSpan::Zero) return Result::Failure("Ad time can only be advanced");
    // The earliest stamp that can be moved without falling below the smallest date. With a span of
    // 2 days, a stamp 1 day after that date stays, while one 3 days after it moves to 1 day. The
    // clamp covers spans longer than the whole range of dates.
    const DateTime threshold = DateTime::MinValue.AddClamped(span);
    const auto moveBack = [&](DateTime& time) {
        if (time >= threshold) time -= span;
    };
    for (const auto& activity : adActivityRepository->GetAllAdActivities(session->UserId)) {
        moveBack(activity->LastResetTime);
        moveBack(activity->LastMetaResetTime);
        if (const auto definition = Content().Find(activity->Definition)) {
            // Refilled at once, so that the states returned below already show what the advance
            // has brought.
            CheckForResetActivity(*definition, *activity);
            CheckForResetMetaActivity(*definition, *activity);
        }
    }
    if (server.Get<IAdLimitsDefinitionsRepository>().GetDefault()) {
        if (const auto limits = adLimitsRepository->FirstOfUser(session->UserId)) {
            // Only the stamp moves. The global budget itself is refilled by UpdateLimits, when the
            // next rewarded video is counted against it.
            moveBack(limits->LastResetTime);
        } else {
            logger.Error(LIMITS_NOT_FOUND);
        }
    }
    adActivityRepository->Save();
    adLimitsRepository->Save();
    return States(*session);
}

}  // namespace Tarnwick
