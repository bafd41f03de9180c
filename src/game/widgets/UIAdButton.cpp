/*
 * Runs advertisement buttons and interstitials from the check of a placement to the report of how
 * the showing ended. The button's periodic check turns the placement's uses, the player's ad-free
 * status and the global limits into a button state and a look, both remembered so that unchanged
 * values cost nothing. A tap asks the service afresh, then takes the free path, shows a waiting
 * time or goes through Watch, which ends in the AdWatched callback. The interstitial player
 * follows the same steps as Watch without a reward, and both use AdImpressions for their reports.
 */
#include "game/widgets/UIAdButton.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/formatting/FormattingManager.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Visibility.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/extension/Window.h"
#include "ui/extension/playables/APlayable.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {

using LocalizationExtensions::ToLocalized;
using SceneObjectExtensions::GetHierarchyPath;

namespace {

// Looks the profile up on each call, and a missing profile service counts as not ad-free.
bool ProfileIsAdFree() {
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    return profile && profile->IsAdFree();
}

bool ProfileIsPremium() {
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    return profile && profile->IsPremium();
}

}  // namespace

void AdFreeComponent::Describe(TypeBuilder<AdFreeComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(adImage), FIELD(optionalPremiumImage), FIELD(optionalFreeChargeImage),
                                  FIELD(adButtonLabel), FIELD(adButtonTextId));
}

// Either kind of free claim hides the advertisement icon and turns the label into the claim text.
// The premium badge needs a premium profile as well, so a profile that is ad-free without being
// premium gets the label alone. With both flags false the label is left untouched.
void AdFreeComponent::SetAsAdFree(bool isAdFree, bool freeCharges) {
    SetActive(adImage, !isAdFree && !freeCharges);
    if (optionalPremiumImage && !freeCharges) optionalPremiumImage->SetActive(isAdFree && ProfileIsPremium());
    if (optionalFreeChargeImage) optionalFreeChargeImage->SetActive(freeCharges);
    if ((isAdFree || freeCharges) && adButtonLabel) {
        adButtonLabel->GetSceneObject()->SetActive(true);
        ChangeLocalizedTextUI(adButtonLabel, ToLocalized(adButtonTextId), adButtonTextId);
    }
}

void UIAdButton::Describe(TypeBuilder<UIAdButton> type) {
    type.Base<UIButton>().Fields(FIELD(touchBlockDuration), FIELD(showBlockingLayer), FIELD(adImage),
                                 FIELD(adFreeImage), FIELD(optionalLimitText), FIELD(adActivityDefinitionId),
                                 FIELD(freeChargeSprite), FIELD(defaultAdGameContext));
}

void UIAdButton::OnCreated() {
    UIButton::OnCreated();
    Clicked.Add(this, [this] { RunTap(); });
}

void UIAdButton::OnEnabled() {
    // The next check applies everything again.
    currentState.reset();
    isAdFreeSet.reset();
    freeChargesSet.reset();
    UIButton::OnEnabled();
    CheckState();
}

// The tap cooldown runs down even while the button is disabled, but the check timer stands still
// then. If 0.3 seconds were left when IsDisabled was set, the next check comes 0.3 seconds after
// it is cleared.
void UIAdButton::OnUpdate() {
    touchBlockCooldown = std::max(0.0f, touchBlockCooldown - FrameTime::Delta());
    // A holder may disable the button after the check that its set-up ran: the look follows at the next frame.
    if (IsDisabled) {
        // Runs on each disabled frame, which is cheap because ApplyState returns at once when the
        // state has not changed.
        ApplyState(ButtonState::Disabled);
        return;
    }
    visualUpdateTimer -= FrameTime::Delta();
    if (visualUpdateTimer > 0) return;
    visualUpdateTimer = VisualUpdateDelay;
    CheckState();
}

void UIAdButton::SetAdActivityDefinitionId(int64_t id) {
    adActivityDefinitionId = id;
    CheckState();
}

void UIAdButton::InitGameContext(std::optional<std::string> gameContext, std::optional<std::string> referenceType,
                                 std::optional<std::string> referenceSubType) {
    // Defaults are copied in here, so a later change to them does not reach a context already set.
    // Until this has run, Watch falls back to the whole default context.
    adGameContext = Tarnwick::AdGameContext{
        .ReferenceType = referenceType.value_or(defaultAdGameContext.ReferenceType),
        .ReferenceSubType = referenceSubType.value_or(defaultAdGameContext.ReferenceSubType),
        .GameContext = gameContext.value_or(defaultAdGameContext.GameContext),
    };
}

Task<> UIAdButton::Refresh() {
    return CheckState();
}

Ref<IAdActivityApi> UIAdButton::AdApi() {
    // A failed lookup is not remembered, so a service registered later is picked up by the next
    // call.
    if (!adApi) adApi = CommonLocator::TryGet<IAdActivityApi>();
    return adApi;
}

bool UIAdButton::IsProfileAdFree() {
    if (!profile) profile = CommonLocator::TryGet<IPlayerProfileManager>();
    return profile && profile->IsAdFree();
}

// Reads the placement and applies a button state first, then the free-claim look. The paths that
// fail early set the disabled state and leave the look as it was. Nothing is awaited in here, so
// the values read belong to one moment.
Task<> UIAdButton::CheckState() {
    // Zero means that no placement has been set yet: the look is plain and the button state is not
    // touched.
    if (adActivityDefinitionId == 0) {
        ApplyAdFreeLook(false, false);
        co_return;
    }
    const auto api = AdApi();
    // Without the advertisement service no advertisement can be watched.
    if (!api) {
        ApplyState(ButtonState::Disabled);
        co_return;
    }
    Ref<IAdActivity> activity;
    try {
        activity = api->GetAdsActivityByDefinition(Selection<IAdActivityDefinition>(adActivityDefinitionId));
    } catch (...) {
        // Cancellation has to reach the caller; other failures are logged and shown as a disabled
        // button.
        if (IsCancellation(std::current_exception())) throw;
        Log::Error(Format("Failed to get user ad activity for definition {0}: {1}", adActivityDefinitionId,
                          DescribeError(std::current_exception())));
        ApplyState(ButtonState::Disabled);
        co_return;
    }
    if (!activity) {
        Log::Error(Format("User Ad activity not found for definition {0}", adActivityDefinitionId));
        ApplyState(ButtonState::Disabled);
        co_return;
    }
    if (activity->MetaUsesLeft > 0 && optionalLimitText) {
        const auto definition = activity->Definition.GetOrDefault();
        // With 3 uses left of 5 the text gets X as 3 and Y as 5; a definition that cannot be
        // resolved gives Y as 0.
        const int32_t maxUses = definition ? definition->MetaCycleMaxUses : 0;
        optionalLimitText->SetText(ToLocalized(
            "UI/Labels/AdLimit", {{"X", std::to_string(activity->MetaUsesLeft)}, {"Y", std::to_string(maxUses)}}));
    }
    const bool available = api->IsAdAvailable(activity);
    bool adFree = IsProfileAdFree();
    bool freeCharges = activity->MetaFreeChargesLeft > 0;
    const bool globalOk = api->IsGlobalRvAdLimitsSatisfied(activity);
    if (!available || IsDisabled) {
        ApplyState(ButtonState::Disabled);
    } else if (adFree || freeCharges || globalOk) {
        ApplyState(ButtonState::Default);
        // A template without the look keeps its own sprite rather than showing none.
        if (const auto image = GetTargetImage(); freeCharges && image && freeChargeSprite)
            image->SetSprite(freeChargeSprite);
    } else {
        // The placement itself is available and only the global limit blocks it. This state
        // differs from Disabled because RunTap answers such a tap with a toast that tells the
        // waiting time. Both flags are already false in this branch.
        ApplyState(ButtonState::DisabledWithInteraction);
        adFree = false;
        freeCharges = false;
    }
    ApplyAdFreeLook(adFree, freeCharges);
}

void UIAdButton::ApplyState(AUIButtonState state) {
    if (currentState == state) return;
    currentState = state;
    // The newer kind of button takes the whole state, the older one just its Behaviour part.
    if (IsNewFunctionality()) {
        SetState(state);
    } else {
        SetState(state.Behaviour);
    }
}

void UIAdButton::ApplyAdFreeLook(bool isAdFree, bool freeCharges) {
    // An empty optional equals neither true nor false, so the first call after OnEnabled has reset
    // them applies the look even if both flags are false.
    if (isAdFreeSet == isAdFree && freeChargesSet == freeCharges) return;
    isAdFreeSet = isAdFree;
    freeChargesSet = freeCharges;
    // The flag is set whether or not a component is found, so a button without one does not search
    // again and uses its own two images below.
    if (!std::exchange(adFreeLookSought, true)) adFreeLook = GetSceneObject()->GetComponent<AdFreeComponent>();
    if (const auto component = adFreeLook.Lock()) {
        component->SetAsAdFree(isAdFree, freeCharges);
        return;
    }
    if (adImage) adImage->GetSceneObject()->SetActive(!isAdFree && !freeCharges);
    if (adFreeImage) adFreeImage->GetSceneObject()->SetActive(isAdFree && ProfileIsPremium());
}

// Gives the time even when there is no analytics service, so callers can pass it to LogEnd in
// either case. No result exists yet, hence the empty info and the duration of 0.
float AdImpressions::LogStart(const Ref<IAdActivity>& activity, const AdGameContext& context) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        hub->LogAdImpression(activity, std::nullopt, AdWatchState::Start, 0, context);
    }
    return FrameTime::Now();
}

void AdImpressions::LogEnd(const Ref<IAdActivity>& activity, const AdResult& result, float startTime,
                           const AdGameContext& context) {
    // Without data on the advertisement there is nothing to attribute the ending to, so no report
    // is made.
    if (result.ADData.empty()) return;
    // Success wins over the error text. A result without success is FailedToShow if ErrorInfo has
    // text and Skipped if it is empty.
    const AdWatchState state = result.Success              ? AdWatchState::Completed
                               : !result.ErrorInfo.empty() ? AdWatchState::FailedToShow
                                                           : AdWatchState::Skipped;
    const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
    if (!hub) return;
    hub->LogAdImpression(activity, result.Info, state, Numeric::ToInt<int32_t>(FrameTime::Now() - startTime), context,
                         result.Error);
}

void UIInterstitialAdPlayer::Describe(TypeBuilder<UIInterstitialAdPlayer> type) {
    type.Base<Behaviour>().Fields(FIELD(showBlockingLayer), FIELD(defaultAdGameContext),
                                  FIELD(adActivityDefinitionSelection));
}

void UIInterstitialAdPlayer::InitGameContext(std::optional<std::string> gameContext,
                                             std::optional<std::string> referenceType,
                                             std::optional<std::string> referenceSubType) {
    AdGameContext context;
    context.ReferenceType = referenceType ? *referenceType : defaultAdGameContext.ReferenceType;
    context.ReferenceSubType = referenceSubType ? *referenceSubType : defaultAdGameContext.ReferenceSubType;
    context.GameContext = gameContext ? *gameContext : defaultAdGameContext.GameContext;
    adGameContext = context;
}

// Everything that can refuse the advertisement is checked before the layer goes up, so a false
// result leaves the screen untouched. Once the watch has been asked for, the result is true even
// if the service reported an error, but an exception is passed on to the caller.
Task<bool> UIInterstitialAdPlayer::TriggerAd() {
    // Keeps this object alive across the awaits below, after which its members are read again.
    const Ref<UIInterstitialAdPlayer> self(this);
    if (!adApi) adApi = CommonLocator::TryGet<IAdActivityApi>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto definition = content ? content->Find<AdActivityDefinition>(adActivityDefinitionSelection) : nullptr;
    if (!definition) {
        Log::Error(Format("No ad activity with definition id {0}", adActivityDefinitionSelection.DefinitionId));
        co_return false;
    }
    if (!adApi) co_return false;
    const auto selection = Selection<IAdActivityDefinition>(definition->Id);
    auto activity = adApi->GetAdsActivityByDefinition(selection);
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    if (!activity || !adApi->IsAdAvailable(activity) || (profile && profile->IsAdFree())) co_return false;

    const auto layer = showBlockingLayer ? CommonLocator::TryGet<IBlockingLayer>() : nullptr;
    if (layer) co_await layer->Show();
    const AdGameContext context = adGameContext ? *adGameContext : defaultAdGameContext;
    const float start = AdImpressions::LogStart(activity, context);
    std::exception_ptr failure;
    try {
        const auto [result, adResult] = co_await adApi->WatchInterstitialAd(activity);
        // Fetched again so that the end report carries the placement as it stands after the watch.
        activity = adApi->GetAdsActivityByDefinition(selection);
        if (result && !result->HasError()) AdImpressions::LogEnd(activity, adResult, start, context);
    } catch (...) {
        // C++ does not allow co_await inside a catch block, so the exception is kept, the layer is
        // hidden outside, and only then is it thrown on.
        failure = std::current_exception();
    }
    // As for the button: the layer never stays up to swallow every touch.
    if (layer) co_await layer->Hide();
    if (failure) std::rethrow_exception(failure);
    co_return true;
}

// RunTap calls this after it has found both the service and the activity, and neither is checked
// again here.
Task<> UIAdButton::Watch(Ref<IAdActivity> activity) {
    const auto layer = showBlockingLayer ? CommonLocator::TryGet<IBlockingLayer>() : nullptr;
    if (layer) co_await layer->Show();
    // The showing is timed from under the layer to the reward, which comes while the layer still covers the screen.
    const AdGameContext context = adGameContext ? *adGameContext : defaultAdGameContext;
    const float start = AdImpressions::LogStart(activity, context);
    std::exception_ptr failure;
    try {
        const auto api = AdApi();
        const auto [result, adResult] = co_await api->WatchRewardAd(std::move(activity));
        // The old reference was moved into the call above, so the activity must be fetched again
        // before the report and the reward use it.
        activity = api->GetAdsActivityByDefinition(Selection<IAdActivityDefinition>(adActivityDefinitionId));
        if (result && !result->HasError()) {
            AdImpressions::LogEnd(activity, adResult, start, context);
            // The callback is checked again because the screen may have cleared it while the
            // advertisement ran. A watch without success is reported but pays nothing.
            if (adResult.Success && AdWatched) {
                AdWatched(activity);
            } else if (adResult.Success) {
                Log::Error("Ad button reaction action should never be null: " + GetHierarchyPath(GetSceneObject()));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A watch that throws must not leave the layer swallowing every touch.
    if (layer) co_await layer->Hide();
    if (failure) std::rethrow_exception(failure);
}

Task<> UIAdButton::RunTap() {
    if (IsDisabled) co_return;
    // With a block of 0.3 seconds, a second tap 0.2 seconds after the first is dropped, while one
    // after 0.4 seconds goes on to the checks below.
    if (touchBlockCooldown > 0) {
        Log::Trace("Ad button spam prevention kicking in");
        co_return;
    }
    if (!AdWatched) {
        Log::Warning("Tapped on ad button after action unregistered: " + GetHierarchyPath(GetSceneObject()));
        co_return;
    }
    touchBlockCooldown = touchBlockDuration;
    // The window's other controls take no tap until the watch has ended: a choice taken with another finger meanwhile
    // would close the window under the advertisement, whose reward then finds no window to reward.
    const auto watching = AWindowView::ChoiceHold(FindInParents<AWindowView>().Get());
    const auto api = AdApi();
    if (!api) co_return;
    // Asked anew at the tap, since the state on screen may be up to VisualUpdateDelay seconds old.
    auto activity = api->GetAdsActivityByDefinition(Selection<IAdActivityDefinition>(adActivityDefinitionId));
    if (!activity) co_return;
    const bool available = api->IsAdAvailable(activity);

    // The free path comes before the global limit, which therefore does not hold it back. It
    // rewards straight from the service's result, with no blocking layer and no impression reports
    // from here.
    if (available && (activity->MetaFreeChargesLeft >= 1 || ProfileIsAdFree())) {
        const auto [result, adResult] = co_await api->WatchRewardAd(activity);
        if (result && !result->HasError() && adResult.Success && AdWatched) AdWatched(activity);
        co_return;
    }
    // Tested before availability, so a player at the global limit is told the waiting time even if
    // the placement is unavailable as well.
    if (!api->IsGlobalRvAdLimitsSatisfied(activity)) {
        const auto formatting = CommonLocator::TryGet<IFormattingManager>();
        const std::string time =
            formatting ? formatting->FormatTimeShort(api->TimeUntilRvGlobalLimitSatisfied()).GetFinalString() : "";
        if (const auto toasts = CommonLocator::TryGet<IToastManager>())
            toasts->ShowToast(ToLocalized("Toasts/NextAdAvailableIn", {{"time", time}}));
        co_return;
    }
    if (!available) {
        Log::Warning("Ad not available");
        co_return;
    }

    co_await Watch(activity);
    // Shows the use just spent at once instead of at the next periodic check.
    CheckState();
}

}  // namespace Tarnwick
