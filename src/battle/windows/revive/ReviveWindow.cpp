/*
 * Counts down while the player may buy a revive with gems, earn it with an advertisement or give
 * up. The view controller runs the timer and turns taps and expiry into events; the window listens
 * and passes each outcome through ResolveAndClose, which lets only the first one act. While a
 * purchase is awaited, netActivity holds back giving up and a second purchase. Losing focus stops
 * the countdown, and regaining it starts again from the full time.
 */
#include "battle/windows/revive/ReviveWindow.h"

#include <cmath>

#include "battle/screen/InBattleEvents.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/redirections/RedirectWindowEvents.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "platform/scene/Clock.h"
#include "runtime/Errors.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

namespace {

constexpr const char* RedirectWindow = "RedirectWindow";
constexpr const char* ShopPopupWindow = "ShopPopupWindow";

}  // namespace

void Revive::Timer::Describe(TypeBuilder<Timer> type) {
    type.Base<Behaviour>().Fields(FIELD(timeLabel), FIELD(unscaledTime));
}

// Sets and shows the time but does not start the countdown; that takes a call to Run.
void Revive::Timer::Set(float duration) {
    timer = duration;
    UpdateLabel();
}

void Revive::Timer::UpdateLabel() {
    // Cuts off the fraction, so 4.9 reads 4 and the label shows 0 during the whole last second,
    // before the timer has finished.
    if (timeLabel) timeLabel->SetText(std::to_string(static_cast<int32_t>(std::trunc(timer))));
}

void Revive::Timer::OnUpdate() {
    if (!isRunning) return;
    // Clamped at zero, so a long last frame cannot show a negative time: 0.01 left less a 0.02
    // frame gives 0 and finishes at once. With unscaledTime set, the countdown ignores the game's
    // time scale.
    timer = std::max(0.0f, timer - (unscaledTime ? FrameTime::UnscaledDelta() : FrameTime::Delta()));
    UpdateLabel();
    if (timer > 0) return;
    // Cleared before the action runs, so one countdown finishes once and the action may start the
    // timer anew.
    isRunning = false;
    if (TimerFinishedAction) TimerFinishedAction();
}

void ReviveWindowView::Describe(TypeBuilder<ReviveWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(AdButton), FIELD(PurchaseButton), FIELD(PurchaseCostText), FIELD(CloseButton),
                                    FIELD(Timer), FIELD(ButtonArea));
}

// Shared by the button's state and the check before paying. When the settings, the currency
// service or the currency itself is missing, the balance counts as 0.
int32_t ReviveViewController::Gems() {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto currencies = CommonLocator::TryGet<ICurrencyApi>();
    const auto settings = content ? content->FirstOrDefault<IGameSettingsDefinition>() : nullptr;
    if (!settings || !currencies) return 0;
    const auto gems = currencies->GetCurrencyByDefinitionId(settings->GemsCurrency);
    return gems ? gems->Amount : 0;
}

Task<> ReviveViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    const auto view = View();
    // The buttons stay hidden until Populate has shown the view and waited out REVIVE_DELAY.
    if (view->ButtonArea) view->ButtonArea->SetActive(false);
    viewParams = info->GetData<ReviveWindowParameters>();
    co_await Populate(false);
}

// With justTimer it only refills and restarts the countdown. Otherwise it also wires the buttons,
// sets the price and states and plays the opening.
Task<> ReviveViewController::Populate(bool justTimer) {
    const auto view = View();
    view->Timer->Set(REVIVE_TIME);
    if (justTimer) {
        view->Timer->Run();
        co_return;
    }
    view->CloseButton->AddEventTrigger(this, [this] { eventBuilder->FireEvent(CancelReviveEvent{}); });
    if (view->AdButton) {
        co_await view->AdButton->Refresh();
        view->AdButton->Clicked.Add(this, &ReviveViewController::OnAdClicked);
        const Weak<ReviveViewController> self(this);
        view->AdButton->AdWatched = [self](const Ref<IAdActivity>&) {
            if (const auto controller = self.Lock()) controller->eventBuilder->FireEvent(AdWatchedEvent{});
        };
        view->AdButton->InitGameContext(viewParams ? ToString(viewParams->ProgressContext) : std::string());
    }
    // The view holds this action, so it captures the controller weakly and does nothing once the
    // controller is gone.
    view->Timer->TimerFinishedAction = [self = Weak<ReviveViewController>(this)] {
        if (const auto controller = self.Lock()) controller->eventBuilder->FireEvent(TimerFinishedEvent{});
    };
    const int32_t cost = viewParams ? viewParams->ReviveCost : 0;
    if (view->PurchaseCostText) SetLocalized(view->PurchaseCostText, std::to_string(cost));
    view->PurchaseButton->AddEventTrigger(this, &ReviveViewController::OnPurchaseClicked);
    // A balance equal to the cost is enough: at a cost of 50, 50 gems give Default and 49 give
    // DisabledWithInteraction. A purchase event sent without enough gems leads to the redirect in
    // OnRevivePurchasedEvent.
    view->PurchaseButton->SetState(Gems() < cost ? ButtonState::DisabledWithInteraction : ButtonState::Default);
    co_await view->Show();
    if (view->AdButton) {
        const auto ads = CommonLocator::TryGet<IAdActivityApi>();
        // Without an advertisement service the button is disabled, just as when no advertisement
        // is available.
        const bool available = ads && ads->IsAdAvailable(view->AdButton->AdActivityDefinitionId());
        view->AdButton->SetState(available ? ButtonState::Default : ButtonState::Disabled);
    }
    // The countdown starts after this delay, so the player has the full REVIVE_TIME with the
    // buttons in sight. The view may close during the wait, hence the check that follows.
    co_await ScaledDelaySeconds(REVIVE_DELAY);
    if (!HasView()) co_return;
    if (view->ButtonArea) view->ButtonArea->SetActive(true);
    view->Timer->Run();
}

void ReviveViewController::OnAdClicked() {
    // Stopped so that the countdown cannot run out and give up while the advertisement plays.
    if (HasView()) View()->Timer->Stop();
}

void ReviveViewController::OnPurchaseClicked() {
    // Stopped before the event goes out, so expiry does not compete with the purchase.
    if (HasView()) View()->Timer->Stop();
    eventBuilder->FireEvent(PurchaseReviveEvent{});
}

void ReviveViewController::OnFocusLost() {
    if (HasView()) View()->Timer->Stop();
}

Task<> ReviveViewController::OnFocusGained(Ref<TransitionInfo> info) {
    if (!HasView()) co_return;
    // Coming back from the shop popup calls for the full pass, since the gem balance may have
    // changed. From elsewhere, or with no info, the timer alone restarts.
    co_await Populate(!(info && info->SourceState == ShopPopupWindow));
}

Task<> ReviveViewController::OnTransitionOut(Ref<TransitionInfo>) {
    if (!HasView()) co_return;
    const auto view = View();
    if (view->AdButton) view->AdButton->Clicked.Remove(this, &ReviveViewController::OnAdClicked);
    view->PurchaseButton->Clicked.Clear();
    // Stopped before the hide is awaited, so no expiry event comes from a closing view.
    view->Timer->Stop();
    co_await view->Hide();
}

void ReviveWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<CancelReviveEvent>(this, &ReviveWindow::GiveUp);
    // Expiry counts as a refusal, so it shares the handler of the close button.
    events.AddListener<TimerFinishedEvent>(this, &ReviveWindow::GiveUp);
    events.AddListener<AdWatchedEvent>(this, &ReviveWindow::OnAdFinishedEvent);
    events.AddListener<PurchaseReviveEvent>(this, &ReviveWindow::OnRevivePurchasedEvent);
}

Task<> ReviveWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    resolved = false;
    parameters = info->GetData<ReviveWindowParameters>();
    return CompletedTask();
}

Task<> ReviveWindow::OnFocusLost(Ref<TransitionInfo>) {
    viewController->OnFocusLost();
    return CompletedTask();
}

Task<> ReviveWindow::OnFocusGained(Ref<TransitionInfo> info) {
    co_await viewController->OnFocusGained(info);
}

void ReviveWindow::ResolveAndClose(const std::function<void()>& action) {
    if (resolved) return;
    // Set before the action, so an event that the action itself sets off finds the window
    // resolved. The action runs before the switch away, and a null action just closes.
    resolved = true;
    if (action) action();
    SwitchToPreviousCheckpoint();
}

void ReviveWindow::GiveUp() {
    // The gems of a purchase on its way are charged already; its answer decides.
    if (netActivity) return;
    ResolveAndClose(parameters ? parameters->GiveUpAction : nullptr);
}

void ReviveWindow::OnAdFinishedEvent() {
    if (!parameters || !parameters->ReviveAction) return ResolveAndClose(nullptr);
    const auto revive = parameters->ReviveAction;
    // The arguments tell the receiver that an advertisement paid and that no gems were spent; a
    // purchase passes false and its cost.
    ResolveAndClose([revive] { revive(true, 0); });
}

Task<> ReviveWindow::OnRevivePurchasedEvent() {
    if (netActivity || resolved || !parameters) co_return;
    netActivity = true;
    // Read once before the wait, so the amount checked against the balance is also the one
    // reported to ReviveAction.
    const int32_t cost = parameters->ReviveCost;
    if (ReviveViewController::Gems() < cost) {
        // The window leads on to the gem shop's popup; the player can still watch the advertisement or give up.
        ShowDisplayable(RedirectWindow,
                        Boxed(Ref<Object>(Make<RedirectParameter>(RedirectionPlacements::SHOP_POPUP_GEMS))));
        // Released because nothing was bought; left set, it would block giving up and later
        // purchases.
        netActivity = false;
        co_return;
    }
    // The answer decides: the advertisement tapped meanwhile with another finger would pay for a second revive.
    const auto paying = viewController->HoldForChoice();
    Ref<ReviveResult> result;
    try {
        const auto stages = CommonLocator::TryGet<IStageApi>();
        // Without a stage service the result stays null and is handled as a failed purchase below.
        if (stages) result = co_await stages->UseRevive();
    } catch (...) {
        // An exception must release the flag too, or GiveUp would return early from then on. The
        // error still travels to the caller.
        netActivity = false;
        throw;
    }
    netActivity = false;
    // A failed purchase runs neither action and leaves resolved false, so another choice can still
    // end the offer.
    if (!result || result->HasError()) {
        Log::Error(result ? result->Error : std::string("Failed to purchase battle revive"));
        co_return;
    }
    const auto revive = parameters->ReviveAction;
    ResolveAndClose([revive, cost] {
        if (revive) revive(false, cost);
    });
}

void RegisterReviveWindow() {
    RegisterTypes<Revive::Timer, ReviveWindowView>();
    DeclareWindow<ReviveWindow>();
}

}  // namespace Tarnwick
