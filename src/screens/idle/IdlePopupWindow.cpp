/*
 * Shows what one quick earning would give and how many are left today, and claims one for a
 * watched advertisement or for energy. The controller reads the tries from the idle earnings
 * service and fills the view; the view's buttons fire events that the window listens for. Both
 * claim events end in QuickClaim, which closes the popup and passes the result to the checkpoint
 * before it. shownTriesDay ties the display to a day: the timer tick compares it with today and
 * reads the tries again when they differ.
 */
#include "screens/idle/IdlePopupWindow.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/dialogs/ToastsConstants.h"
#include "game/launch/EndGameParameters.h"
#include "game/widgets/RewardArea.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeInfo.h"
#include "screens/idle/IdleEvents.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/elements/IconButtons.h"

namespace Tarnwick {

void IdlePopupView::Describe(TypeBuilder<IdlePopupView> type) {
    type.Base<AWindowView>().Fields(FIELD(EnergyButton), FIELD(AdButton), FIELD(BackButton), FIELD(RewardArea),
                                    FIELD(AdRemaining), FIELD(EnergyRemaining));
}

Task<> IdlePopupViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    // While this is empty the timer tick does nothing, so no second read starts before the first
    // has been shown.
    shownTriesDay.reset();
    // Taken before the request, not after it: if the read starts at 23:59:59 and ends past
    // midnight, the old day is stored, and the next tick sees the difference and reads again.
    const DateTime day = Today();
    const auto tries = co_await CommonLocator::Get<IIdleEarningsApi>()->SkipTriesInfo();
    if (!HasView()) co_return;
    co_await View()->Show();
    co_await SetupRewards(tries->possibleEarns);
    co_await SetupButtons(tries);
    shownTriesDay = day;
    TransitionInFinished();
}

// The server counts the quick earnings by the day of the shared clock.
DateTime IdlePopupViewController::Today() {
    const auto time = CommonLocator::TryGet<ITime>();
    return (time ? time->DateTime() : DateTime::UtcNow()).Date();
}

void IdlePopupViewController::OnTimerTick() {
    AWindowViewController::OnTimerTick();
    if (!HasView() || !shownTriesDay || Today() == *shownTriesDay) return;
    ShowNewDaysTries().Forget();
}

Task<> IdlePopupViewController::ShowNewDaysTries() {
    // The tick does not await this task, so it holds its own controller until the read is shown.
    const Ref<IdlePopupViewController> self(this);
    // Emptied before the first wait, or each tick during the read would start another one.
    shownTriesDay.reset();
    const DateTime day = Today();
    const auto tries = co_await CommonLocator::Get<IIdleEarningsApi>()->SkipTriesInfo();
    if (!HasView()) co_return;
    co_await SetupRewards(tries->possibleEarns);
    co_await SetupButtons(tries);
    shownTriesDay = day;
}

Task<> IdlePopupViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

Task<> IdlePopupViewController::SetupRewards(std::optional<EarnableStuff> earnable) {
    if (!HasView() || !View()->RewardArea) co_return;
    if (!earnable) {
        co_await View()->RewardArea->ShowReward(0, {}, {}, 0);
        co_return;
    }
    co_await ShowEarnable(View()->RewardArea, *earnable);
}

Task<> IdlePopupViewController::SetupButtons(Ref<SkipTriesResult> tries) {
    if (!HasView()) co_return;
    const auto view = View();
    if (view->AdRemaining) SetLocalized(view->AdRemaining, std::to_string(tries->adSkipsTodayRemaining));
    if (view->BackButton) FireOnTap(view->BackButton, ReturnEvent{});
    if (view->AdButton) {
        if (tries->adSkipsTodayRemaining <= 0) {
            view->AdButton->SetState(UIButtonState::Disabled);
        } else {
            // The button keeps this callback, so it holds the controller only weakly; an
            // advertisement that ends after the controller has gone fires nothing.
            const Weak<IdlePopupViewController> self(this);
            view->AdButton->AdWatched = [self](const Ref<IAdActivity>&) {
                if (const auto controller = self.Lock()) controller->eventBuilder->FireEvent(AdClaimEvent{});
            };
            view->AdButton->SetState(UIButtonState::Default);
        }
    }
    if (view->EnergyRemaining) SetLocalized(view->EnergyRemaining, std::to_string(tries->energySkipsTodayRemaining));

    // Stays true when there is no definition to take a cost from, and then the tries left decide
    // alone. With a cost of 15 and 12 energy cached it turns false, as it does without an energy
    // service.
    bool affordable = true;
    std::vector<Ref<IIdleEarningsDefinition>> definitions;
    if (CommonLocator::Get<IVersionContent>()->TryGetAll(definitions) && !definitions.empty()) {
        const int32_t cost = definitions.front()->SkipEnergyCost;
        if (view->EnergyButton) view->EnergyButton->SetLabel(std::to_string(cost));
        const auto energy = CommonLocator::TryGet<IEnergyManagementApi>();
        affordable = energy && energy->CachedEnergyAmount() >= cost;
    }
    if (!view->EnergyButton) co_return;
    if (affordable && tries->energySkipsTodayRemaining > 0) {
        FireOnTap(Ref<UIButton>(view->EnergyButton), EnergyClaimEvent{});
        view->EnergyButton->EnableAction();
    } else {
        view->EnergyButton->DisableAction();
    }
}

void IdlePopupWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<ReturnEvent>(this, &IdlePopupWindow::ReturnHandler);
    events.AddListener<EnergyClaimEvent>(this, &IdlePopupWindow::EnergyClaimHandler);
    events.AddListener<AdClaimEvent>(this, &IdlePopupWindow::AdClaimHandler);
}

void IdlePopupWindow::ReturnHandler() {
    SwitchToPreviousCheckpoint();
}

void IdlePopupWindow::AdClaimHandler() {
    const Ref<IdlePopupWindow> self(this);
    // The captured reference keeps the window alive until the claim ends, since nobody awaits the
    // task.
    asyncBlock.Guard([self] { return self->QuickClaim(true); }).Forget();
}

void IdlePopupWindow::EnergyClaimHandler() {
    const Ref<IdlePopupWindow> self(this);
    asyncBlock.Guard([self] { return self->QuickClaim(false); }).Forget();
}

// Both kinds of claim differ only in the service call, the text of the failure and the name that
// is logged.
Task<> IdlePopupWindow::QuickClaim(bool forAd) {
    const Ref<IdlePopupWindow> self(this);
    const auto idle = ResolveDependency<IIdleEarningsApi>();
    const auto result = co_await (forAd ? idle->ClaimAdEarnings() : idle->ClaimEnergyEarnings());
    if (result->HasError()) {
        if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
            const auto key = forAd ? ToastsConstants::AdClaimFailedTextId : ToastsConstants::EnergyClaimFailedTextId;
            toasts->ShowToast(LocalizationExtensions::ToLocalized(key), ToastType::Error, false);
        }
    } else if (const auto analytics = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        analytics->LogIdleQuickEarning(forAd ? "ad" : "energy");
    }
    // Failed or not, the popup closes and hands the result on; the idle window opens the reward
    // window only if the result holds something to show.
    SwitchToPreviousCheckpoint(Boxed(Ref<Object>(Make<RewardTransitionInfo>(result))));
}

}  // namespace Tarnwick
