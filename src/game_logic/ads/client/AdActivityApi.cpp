/*
 * Keeps the player's advertisement activities and limits in memory and runs the watch flow against
 * them. Load fills the cache, look-ups by definition refresh due budgets by the local clock, and
 * the server's answers replace the records. A watch passes the type check, the availability check
 * and, when an advertisement must be shown, the global limits and the adapter's readiness, before
 * it is reported to the server. Services that were not supplied are fetched from the common
 * locator when first needed.
 */
#include "game_logic/ads/client/AdActivityApi.h"

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "game_logic/ads/shared/AdDefinitionActivityExtensions.h"
#include "game_logic/ads/shared/AdMessages.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "runtime/Diagnostics.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Guards.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

namespace {

using namespace AdServiceConstants;
namespace Rules = AdDefinitionActivityExtensions;
using WatchOutcome = std::pair<Ref<Result>, AdResult>;

// Wraps each server call of this feature as one message, all under the same retry settings of 3
// attempts and a 2 second delay. For an activity just its id is sent, so budgets changed locally
// do not travel with the request.
class AdActivityFacade final : public AServiceFacade {
public:
    AdActivityFacade() : AServiceFacade({}, {.RetryAttempts = 3, .RetryDelay = TimeSpan::FromSeconds(2)}) {}

    auto Load() { return SendMessageAsync(LOAD); }
    auto AdWatched(const IAdActivity& activity) {
        const auto request = Make<AdWatchedRequest>();
        request->AdActivityId = activity.Id;
        return SendMessageAsync(WATCH_AD, request);
    }
    auto ResetAdWatchCount(const IAdActivity& activity) {
        const auto request = Make<ResetAdWatchCountRequest>();
        request->AdActivityId = activity.Id;
        return SendMessageAsync(RESET_AD_COUNT, request);
    }
    auto CheatAdReset() { return SendMessageAsync(D_RESET); }
    auto AdvanceAdTime(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) {
        const auto request = Make<AdvanceAdTimeRequest>();
        request->Days = days;
        request->Hours = hours;
        request->Minutes = minutes;
        request->Seconds = seconds;
        return SendMessageAsync(D_ADVANCE_TIME, request);
    }
};

// A refusal is returned as a result with an error text, not thrown, so callers have to test the
// result.
WatchOutcome Refused(std::string error) {
    return {Make<Result>(std::move(error)), AdResult{}};
}

class AdActivityApi final : public AApi<AdActivityFacade>, public virtual IAdActivityApi {
public:
    Task<> Init(Ref<IAdNetworkAdapterFactory> adapterFactory, Ref<ITime> clock,
                std::function<bool()> adsFree) override {
        const auto made = adapterFactory->Create();
        // Set before the adapter has finished initialising, so a non-null adapter does not prove
        // that it is ready. The clock and the ad-free question follow after the wait.
        adapter = made;
        co_await made->Init();
        timeProvider = std::move(clock);
        adsFreeStateProvider = std::move(adsFree);
    }

    Task<> Load() override {
        const auto result = co_await serviceFacade->Load();
        // Cleared after the answer has arrived, so the old records stay readable while the request
        // runs.
        activities.clear();
        for (const auto& activity : result->AdActivities) activities[activity->Id] = activity;
        adLimits = result->AdLimits;
        // Without limits the watch flow could not keep to them; the loading flow shows its error instead.
        if (result->HasError() || !adLimits)
            throw InvalidOperationException("The advertisement states could not be loaded: " + result->Error);
        // Must follow the check above, which guarantees that adLimits is not null.
        adLimitsDefinition = adLimits->Definition.Get();
        versionContent = CommonLocator::Get<IVersionContent>();
        // May be null here; IsAvailable asks the locator again when a requirement has to be
        // evaluated.
        requirementChecker = CommonLocator::TryGet<IRequirementCheckerClient>();
    }

    // Judges the record as passed in, without refreshing it. The overload by definition id goes
    // through GetAdsActivityByDefinition and so refills a due budget first.
    bool IsAdAvailable(const Ref<IAdActivity>& adActivity) const override {
        if (!adActivity) return false;
        const auto definition = TryGetDefinition(*adActivity);
        return definition && IsAvailable(*definition, *adActivity);
    }

    bool IsAdAvailable(int64_t definitionId) override {
        const auto activity = GetAdsActivityByDefinition(Selection<IAdActivityDefinition>(definitionId));
        // The definition is looked up just when the player has an activity for it; without one the
        // answer is false.
        const auto definition = activity ? Content().Find<AdActivityDefinition>(definitionId) : nullptr;
        return definition && IsAvailable(*definition, *activity);
    }

    bool IsGlobalRvAdLimitsSatisfied(int64_t adActivityDefinitionId) override {
        const auto activity = GetAdsActivityByDefinition(Selection<IAdActivityDefinition>(adActivityDefinitionId));
        return activity && IsGlobalRvAdLimitsSatisfied(activity);
    }

    bool IsGlobalRvAdLimitsSatisfied(const Ref<IAdActivity>& adActivity) const override {
        if (!adActivity) return false;
        const auto definition = TryGetDefinition(*adActivity);
        return definition && LimitsAllow(*definition);
    }

    TimeSpan TimeUntilRvGlobalLimitSatisfied() const override {
        // No limits means no wait, in line with LimitsAllow, which lets everything through in that
        // case.
        if (!adLimits || !adLimitsDefinition) return TimeSpan::Zero;
        const TimeSpan elapsed = Clock().DateTime() - adLimits->LastResetTime;
        const TimeSpan cooldown = Rules::HoursToSpan(adLimitsDefinition->RvGlobalCooldownHours);
        // With a cooldown of 2 hours and a last reset 30 minutes ago this gives 1 hour 30 minutes.
        // After 3 hours the difference would be negative, so zero is returned.
        return cooldown > elapsed ? cooldown - elapsed : TimeSpan::Zero;
    }

    Task<WatchOutcome> WatchRewardAd(Ref<IAdActivity> adActivity) override {
        return WatchOfType(std::move(adActivity), AdType::RewardedVideo);
    }

    Task<WatchOutcome> WatchInterstitialAd(Ref<IAdActivity> adActivity) override {
        return WatchOfType(std::move(adActivity), AdType::Interstitial);
    }

    // The activity must not be null. A null result means that the server reported an error or that
    // the definition is not in the content.
    Task<Ref<Result>> ResetAdWatchCount(Ref<IAdActivity> adActivity) override {
        const auto result = co_await serviceFacade->ResetAdWatchCount(*adActivity);
        if (result->HasError()) {
            Log::Error("Failed to process ad reset: " + result->Error);
            co_return nullptr;
        }
        const auto definition = TryGetDefinition(*adActivity);
        if (!definition) co_return nullptr;
        // Refills the cached record, found by id, which may be another object than the one passed
        // in. The amount comes from the definition, not from the answer.
        if (const auto* cached = activities.Find(adActivity->Id)) (*cached)->WatchAmountLeft = definition->WatchAmount;
        co_return result;
    }

    std::vector<Ref<IAdActivity>> GetAdsActivity() const override {
        std::vector<Ref<IAdActivity>> all;
        for (const auto& [id, activity] : activities) all.push_back(activity);
        return all;
    }

    // Walks the cache, as it is keyed by activity id and not by definition id; the first match is
    // taken. The refresh changes the cached record in place, so everyone holding it sees the new
    // budget. If the selection has no definition, the record is returned as it stands.
    Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>& selection) override {
        Ref<IAdActivity> found;
        for (const auto& [id, activity] : activities) {
            if (activity->Definition.DefinitionId != selection.DefinitionId) continue;
            found = activity;
            break;
        }
        if (!found) return nullptr;
        if (const auto definition = selection.Get()) Refresh(*definition, *found);
        return found;
    }

    void UpdateLocalActivities(const std::vector<Ref<IAdActivity>>& updatedActivities) override {
        for (const auto& activity : updatedActivities) {
            if (!activity) continue;
            // Adds or replaces by id. A reference taken earlier keeps pointing at the replaced
            // record, so holders must ask again to see the new values.
            activities[activity->Id] = activity;
            Log::Trace(Format("Ad activity {0} updated externally", activity->Id));
        }
    }

    Task<Ref<Result>> CheatAdReset() override {
        const auto result = co_await serviceFacade->CheatAdReset();
        if (!result->HasError()) {
            // The reset rebuilds the whole cache, while CheatAdvanceAdTime below overwrites the
            // returned activities and keeps the rest. On an error both leave the cache alone.
            activities.clear();
            for (const auto& activity : result->AdActivities) activities[activity->Id] = activity;
            adLimits = result->AdLimits;
        }
        co_return result;
    }

    Task<> CheatAdvanceAdTime(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) override {
        const auto result = co_await serviceFacade->AdvanceAdTime(days, hours, minutes, seconds);
        if (result->HasError()) co_return;
        for (const auto& activity : result->AdActivities) activities[activity->Id] = activity;
        adLimits = result->AdLimits;
    }

    Task<std::optional<std::string>> ManageExistingPrivacySettings() override {
        // The returned text is an error, so an empty optional means success.
        if (!adapter) co_return std::string("Advertisements are not initialised");
        co_return co_await adapter->ManageExistingPrivacySettings();
    }

private:
    const IVersionContent& Content() const {
        if (!versionContent) versionContent = CommonLocator::Get<IVersionContent>();
        return *versionContent;
    }

    const ITime& Clock() const {
        // Serves calls made before Init has stored its clock; Init then overwrites whatever was
        // fetched here.
        if (!timeProvider) timeProvider = CommonLocator::Get<ITime>();
        return *timeProvider;
    }

    // Logs a missing definition with both ids and returns null, which the availability and limit
    // checks turn into false.
    Ref<IAdActivityDefinition> TryGetDefinition(const IAdActivity& activity) const {
        const auto definition = Content().Find(activity.Definition);
        if (!definition)
            Log::Error(Format("Failed to find definition {0} for the ad activity {1}", activity.Definition.DefinitionId,
                              activity.Id));
        return definition;
    }

    bool IsAvailable(const IAdActivityDefinition& definition, const IAdActivity& activity) const {
        if (!Rules::IsAdAvailable(definition, activity, Clock())) return false;
        if (!definition.PlayRequirement) return true;
        if (!requirementChecker) requirementChecker = CommonLocator::TryGet<IRequirementCheckerClient>();
        // A requirement that cannot be evaluated blocks the placement, whereas missing limits in
        // LimitsAllow do not.
        return requirementChecker && requirementChecker->Evaluate(definition.PlayRequirement);
    }

    /// Data without limits holds nobody back.
    bool LimitsAllow(const IAdActivityDefinition& definition) const {
        if (!adLimits || !adLimitsDefinition) return true;
        return Rules::AreGlobalAdLimitsSatisfied(definition, *adLimitsDefinition, *adLimits, Clock());
    }

    // Applies two independent cycles, the watch budget and the meta charges, each with its own
    // reset type and time stamp. With a WatchAmount of 5 and 1 watch left, a due reset sets 5
    // again and stamps the current time. This touches the local record alone; nothing is sent to
    // the server.
    void Refresh(const IAdActivityDefinition& definition, IAdActivity& activity) const {
        const DateTime now = Clock().DateTime();
        if (definition.ResetType != AdActivityResetType::None && Rules::IsTimeForReset(definition, activity, Clock())) {
            activity.WatchAmountLeft = definition.WatchAmount;
            activity.LastResetTime = now;
        }
        if (definition.MetaCycleResetType != AdActivityResetType::None &&
            Rules::IsTimeForMetaReset(definition, activity, Clock())) {
            activity.MetaFreeChargesLeft = definition.MetaCycleFreeCharges;
            activity.MetaUsesLeft = definition.MetaCycleMaxUses;
            activity.LastMetaResetTime = now;
        }
    }

    Task<WatchOutcome> WatchOfType(Ref<IAdActivity> adActivity, AdType type) {
        if (!adActivity) co_return Refused("Ad activity is null");
        Ref<IAdActivityDefinition> definition;
        if (!adActivity->Definition.TryGet(definition))
            co_return Refused(
                Format("Ad activity definition with id {0} doesn't exist", adActivity->Definition.DefinitionId));
        // Checked before anything is shown, so a caller cannot play one type of advertisement
        // through the other type's method.
        if (definition->AdType != type) {
            co_return Refused(type == AdType::RewardedVideo
                                  ? Format("Ad activity definition with id {0} isn't reward video", definition->Id)
                                  : Format("Ad activity definition with id {0} isn't interstitial ad", definition->Id));
        }
        co_return co_await WatchAd(definition, adActivity);
    }

    Task<WatchOutcome> WatchAd(Ref<IAdActivityDefinition> definition, Ref<IAdActivity> adActivity) {
        if (!adActivity) co_return Refused("Ad activity is null");
        // Applies to free charges and ad-free players too; they skip the advertisement, not the
        // placement's own budget and requirement.
        if (!IsAdAvailable(adActivity)) co_return Refused("No watch attempts left for now");
        const bool adFree = adsFreeStateProvider && adsFreeStateProvider();
        // With 1 free charge left, or for an ad-free player, nothing is shown, and the global
        // limits and the adapter's readiness are not consulted. With 0 charges and no ad-free
        // state, both must pass.
        const bool mustShow = adActivity->MetaFreeChargesLeft <= 0 && !adFree;
        if (mustShow && !LimitsAllow(*definition)) co_return Refused("Global ad limits not satisfied");

        // Starts as a success so that a watch without an advertisement goes straight on to the
        // report.
        AdResult adResult{.Success = true};
        if (mustShow) {
            // A local reference keeps the adapter alive across the wait, even if the member is
            // replaced meanwhile.
            const Ref<IAdNetworkAdapter> shown = adapter;
            const bool interstitial = definition->AdType == AdType::Interstitial;
            // Stays false without an adapter and for a type that is neither interstitial nor
            // rewarded, so both end in a refusal.
            bool ready = false;
            if (shown && interstitial) ready = shown->IsInterstitialAdReady();
            if (shown && definition->AdType == AdType::RewardedVideo) ready = shown->IsRewardedAdReady();
            if (!ready) co_return Refused("No ad is ready");
            // Raised after the last refusal, so a watch that is turned down raises nothing.
            OnAdShowing.Raise(true);
            // Told on every way out, a failed show among them, or what stands still under it would stand for good.
            const Finally shownEnds([this] { Diagnostics::RunGuarded([this] { OnAdShowing.Raise(false); }); });
            // The guard above ends with this block, so listeners hear false before the watch is
            // reported to the server.
            adResult = interstitial ? co_await shown->ShowInterstitialAd() : co_await shown->ShowRewardedAd();
        }
        // The result carries no error here although the advertisement failed. Callers must test
        // the AdResult as well, and the server is not told of the watch.
        if (!adResult.Success) co_return WatchOutcome{Make<Result>(), adResult};

        const auto answer = co_await AdWatched(adActivity);
        if (!answer->HasError()) {
            // The activity, the limits and the tokens change just on an answer without error, so a
            // failed report leaves the cache and the wallet as they were.
            activities[adActivity->Id] = answer->AdActivity;
            adLimits = answer->AdLimits;
            // Token changes are passed to the wallet for rewarded videos and not for
            // interstitials.
            if (definition->AdType == AdType::RewardedVideo) Wallet().ProceedIncome(answer->AdTokenChanges);
        }
        co_return WatchOutcome{answer, adResult};
    }

    // Reports the watch and stores the returned activity under the id that was sent. An error is
    // logged and still handed back, so WatchAd can pass it on to its caller.
    Task<Ref<ModifiedAdActivityResult>> AdWatched(Ref<IAdActivity> adActivity) {
        const auto answer = co_await serviceFacade->AdWatched(*adActivity);
        if (answer->HasError()) {
            Log::Error("Failed to process ad watched: " + answer->Error);
        } else {
            activities[adActivity->Id] = answer->AdActivity;
        }
        co_return answer;
    }

    ICurrencyApi& Wallet() {
        if (!currencyApi) currencyApi = CommonLocator::Get<ICurrencyApi>();
        return *currencyApi;
    }

    // Keyed by the activity's id, not by its definition's id.
    OrderedMap<int64_t, Ref<IAdActivity>> activities;
    // Null until Load; replaced by watch answers and by both development aids.
    Ref<IAdLimits> adLimits;
    // Resolved in Load and kept when a later answer replaces adLimits.
    Ref<IAdLimitsDefinition> adLimitsDefinition;
    Ref<IAdNetworkAdapter> adapter;
    // This and the next two are mutable because const methods fetch them on first use.
    mutable Ref<IVersionContent> versionContent;
    mutable Ref<IRequirementCheckerClient> requirementChecker;
    mutable Ref<ITime> timeProvider;
    Ref<ICurrencyApi> currencyApi;
    // An empty function counts as a player who is not ad-free.
    std::function<bool()> adsFreeStateProvider;
};

}  // namespace

// A new object holds no activities, so checks by definition id answer false until Load or
// UpdateLocalActivities has added some.
Ref<IAdActivityApi> MakeAdActivityApi() {
    return Make<AdActivityApi>();
}

}  // namespace Tarnwick
