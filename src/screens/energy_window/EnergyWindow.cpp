/*
 * Fills the energy window with today's deal and the advertisement's refill, and carries out either
 * purchase. Taps and a finished advertisement become events, which the window handles by running
 * the view controller's purchase inside one shared guard; a true result sends the window back to
 * the previous checkpoint. The controller keeps the fetched deal together with the day it was
 * asked for: the timer compares that day with the current one and fetches again when they differ.
 * The deal service must be looked up before the first fetch, and the view is checked again after
 * waits, since it can be gone by then.
 */
#include "screens/energy_window/EnergyWindow.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/launch/EndGameParameters.h"
#include "game/redirections/RedirectWindowEvents.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeInfo.h"
#include "screens/energy_window/EnergyWindowEvents.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

/// The view controller's steps log under its own name: this file holds the window's three classes.
constexpr LogSite OpeningSite{"OnTransitionIn", "EnergyWindowViewController"};

}  // namespace

void EnergyWindowView::Describe(TypeBuilder<EnergyWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(BackButton), FIELD(BuyButton), FIELD(BuyWithAdButton), FIELD(EnergyAmount),
                                    FIELD(Cost), FIELD(Currency), FIELD(PayedDeal), FIELD(NoDeal), FIELD(AdRefillText));
}

Task<> EnergyWindowViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    const auto view = View();
    if (view->BackButton) FireOnTap(view->BackButton, ReturnEvent{});
    if (view->BuyButton) FireOnTap(view->BuyButton, BuyEnergyEvent{});
    if (view->BuyWithAdButton) {
        // The button keeps this callback, so it holds the controller weakly: an advertisement that
        // ends after the controller is gone does nothing.
        const Weak<EnergyWindowViewController> self(this);
        view->BuyWithAdButton->AdWatched = [self](const Ref<IAdActivity>&) {
            if (const auto controller = self.Lock()) controller->eventBuilder->FireEvent(BuyWithAdEnergyEvent{});
        };
    }
    energyManager = CommonLocator::Get<IEnergyManagementApi>();
    analytics = CommonLocator::TryGet<IAnalyticsHubManager>();
    ShowAdRefill(*view);
    // The deal is filled in before the view is shown, so the window does not appear with the texts
    // and icon of an earlier showing.
    co_await ShowDeal();
    if (!HasView()) co_return;
    co_await view->Show();
    TransitionInFinished();
}

DateTime EnergyWindowViewController::DealDay() {
    const auto time = CommonLocator::TryGet<ITime>();
    // Without a time service the day comes from the device's UTC clock.
    const DateTime now = time ? time->DateTime() : DateTime::UtcNow();
    return EnergyDealsDay(now);
}

Task<> EnergyWindowViewController::ShowDeal() {
    // Holds the controller through the waits below, as the timer starts this task without keeping
    // it.
    const Ref<EnergyWindowViewController> self(this);
    // An empty day stops OnTimerTick from sending a second request while this one runs. It also
    // stays empty if the view is gone when the answer comes.
    shownDealDay.reset();
    // Taken before the request, not after: if it is sent just before midnight and answered just
    // after, the old day is stored, and the next tick sees the difference and asks again.
    const DateTime day = DealDay();
    cache = co_await energyManager->GetEnergyDeal();
    if (!HasView()) co_return;
    const auto view = View();
    shownDealDay = day;
    SetActive(view->PayedDeal, bool(cache));
    SetActive(view->NoDeal, !cache);
    if (cache) {
        // The layout has one cost label and one icon, so exactly one price can be shown. None or
        // several are logged, and the labels keep what they had; this check also makes front()
        // below valid.
        if (cache->InGamePrice.size() != 1) {
            Log::Error("Something's wrong, I can feel it...", {}, {}, OpeningSite);
            co_return;
        }
        const auto& price = cache->InGamePrice.front();
        if (view->Cost) view->Cost->SetText(std::to_string(price->Amount));
        if (view->EnergyAmount) view->EnergyAmount->SetText("+" + std::to_string(cache->EnergyAmount));
        if (view->Currency) {
            // Hidden until its image has loaded, so that the previous currency's icon does not
            // stand beside the new price. It stays hidden when the definition is not found.
            SetActive(view->Currency->GetSceneObject(), false);
            const auto currency =
                CommonLocator::Get<IVersionContent>()->Find<CurrencyDefinition>(price->DefinitionId());
            if (currency) {
                co_await view->Currency->SetImage(currency->Asset2DKey.Asset2DKey);
                if (!HasView()) co_return;
                SetActive(view->Currency->GetSceneObject(), true);
            } else {
                Log::Error("Failed to find currency definition " + price->CurrencyDefinitionId.ToString(), {}, {},
                           OpeningSite);
            }
        }
    }
}

void EnergyWindowViewController::OnTimerTick() {
    AWindowViewController::OnTimerTick();
    if (!HasView() || !energyManager || !shownDealDay || DealDay() == *shownDealDay) return;
    ShowDeal().Forget();
}

// The refill pays what the game settings give for an advertisement, whatever today's deal sells.
void EnergyWindowViewController::ShowAdRefill(const EnergyWindowView& view) {
    if (!view.AdRefillText) return;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto settings = content ? content->FirstOrDefault<GameSettingsDefinition>() : nullptr;
    // Without content or settings the text shows a refill of 0.
    const int32_t amount = settings ? settings->EnergyAmountForAd : 0;
    SetLocalized(view.AdRefillText,
                 LocalizationExtensions::ToLocalized("UI/Energy/Refill", {{"amount", std::to_string(amount)}}));
}

Task<> EnergyWindowViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

Task<bool> EnergyWindowViewController::MakeTransaction() {
    const Ref<EnergyWindowViewController> self(this);
    // A new day's fetch can replace the cached deal during the purchase; this copy keeps the price
    // that was checked for the analytics entry below. Without a deal the method ends with no
    // toast.
    const auto deal = cache;
    if (!deal) co_return false;
    const auto enough = CommonLocator::Get<ICurrencyApi>()->HasEnoughCurrency(deal->InGamePrice);
    if (enough->HasError()) {
        if (enough->Error == CurrencySharedConstants::NOT_ENOUGH_CURRENCY) {
            // The window's own handler for this event already goes back, so false is returned to
            // keep Buy from going back a second time.
            eventBuilder->FireEvent(ShowRedirectWindow(RedirectionPlacements::SHOP_GEMS));
        } else {
            Log::Error(enough->Error, {}, {}, LogSite{"MakeTransaction", "EnergyWindowViewController"});
            ShowPurchaseFailed();
        }
        co_return false;
    }
    // The wallet follows the server inside the API; a refusal keeps the window open, as a purchase that did not
    // happen must not pass for one.
    if (!co_await energyManager->BuyEnergy()) {
        ShowPurchaseFailed();
        co_return false;
    }
    if (analytics && !deal->InGamePrice.empty()) analytics->LogEnergyRefill(deal->InGamePrice.front()->Amount, "gems");
    co_return true;
}

Task<bool> EnergyWindowViewController::BuyWithAd() {
    const Ref<EnergyWindowViewController> self(this);
    // A refused refill returns false without a toast, unlike a refused deal.
    if (!co_await energyManager->BuyEnergyWithAd()) co_return false;
    std::vector<Ref<GameSettingsDefinition>> settings;
    if (analytics && CommonLocator::Get<IVersionContent>()->TryGetAll(settings)) {
        analytics->LogEnergyRefill(settings.empty() ? 0 : settings.front()->EnergyAmountForAd, "ad");
    }
    co_return true;
}

void EnergyWindowViewController::ShowPurchaseFailed() {
    if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
        toasts->ShowToast(LocalizationExtensions::ToLocalized("Toasts/FailedToPurchase"), ToastType::Error, true);
    }
}

void EnergyWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ReturnEvent>(this, &EnergyWindow::ReturnHandler);
    events.AddListener<BuyEnergyEvent>(this, &EnergyWindow::BuyEnergyHandler);
    events.AddListener<BuyWithAdEnergyEvent>(this, &EnergyWindow::BuyWithAdEnergyHandler);
    events.AddListener<ShowRedirectWindow>(this, &EnergyWindow::ShowRedirectWindowHandler);
}

void EnergyWindow::ReturnHandler() {
    SwitchToPreviousCheckpoint();
}

void EnergyWindow::BuyEnergyHandler() {
    const Ref<EnergyWindow> self(this);
    // The purchase is created inside the lambda, so a dropped tap does not reach MakeTransaction.
    // The advertisement's handler uses the same guard, which keeps the two kinds of purchase from
    // overlapping.
    purchasing.Guard([self] { return self->Buy(self->viewController->MakeTransaction()); }).Forget();
}

void EnergyWindow::BuyWithAdEnergyHandler() {
    const Ref<EnergyWindow> self(this);
    purchasing.Guard([self] { return self->Buy(self->viewController->BuyWithAd()); }).Forget();
}

Task<> EnergyWindow::Buy(Task<bool> purchase) {
    const Ref<EnergyWindow> self(this);
    if (co_await purchase) SwitchToPreviousCheckpoint();
}

void EnergyWindow::ShowRedirectWindowHandler(ShowRedirectWindow event) {
    // Going back comes first, so that this step leaves the energy window and not the redirect
    // window opened next.
    SwitchToPreviousCheckpoint();
    ShowDisplayable("RedirectWindow", Boxed(Make<RedirectParameter>(event.Placement))).Forget();
}

void RegisterEnergyWindow() {
    RegisterTypes<EnergyWindowView>();
    DeclareWindow<EnergyWindow>();
}

}  // namespace Tarnwick
