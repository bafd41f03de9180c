/*
 * Each result window is split three ways: a view holds the widgets, a controller fills them and
 * turns taps into events, and a window listens for those events and acts on them. The run's reward
 * arrives as JoyrideResultData in the transition info; the victory controller reads it for the
 * label, and the victory window reads it again for its own total. That total, goldReward, grows
 * when a doubled claim succeeds and is what closing passes to the home screen. The defeat window
 * reads no result and closes with zero gold.
 */
#include "minigames/joyride/JoyrideResultWindows.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/launch/EndGameParameters.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/joyride/client/JoyrideApi.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/TransitionInfo.h"

namespace Tarnwick {

namespace {

constexpr std::string_view FailedToClaimTextId = "Joyride/FailedToClaim";
constexpr std::string_view HomeScreen = "MainState";

}  // namespace

void JoyrideVictoryView::Describe(TypeBuilder<JoyrideVictoryView> type) {
    type.Base<AWindowView>().Fields(FIELD(GoldValue), FIELD(ClaimButton), FIELD(DoubleRewardButton));
}

Task<> JoyrideVictoryViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    const auto view = View();
    const auto result = info->GetData<JoyrideResultData>();
    // A transition that carries no result data shows 0.
    if (view->GoldValue) view->GoldValue->SetText(std::to_string(result ? result->GoldReward : 0));
    if (const auto ad = view->DoubleRewardButton) {
        const auto ads = CommonLocator::TryGet<IAdActivityApi>();
        // Availability is read once, as the window opens. Without an ad service, or without an ad
        // for this button's activity, the offer starts disabled.
        const bool available = ads && ads->IsAdAvailable(ad->AdActivityDefinitionId());
        ad->IsDisabled = !available;
        ad->SetState(available ? ButtonState::Default : ButtonState::Disabled);
        // Watching the ad does not claim anything by itself: the event leads to
        // JoyrideVictoryWindow::DoubleReward, which asks the server.
        ad->AdWatched = [this](const Ref<IAdActivity>&) { eventBuilder->FireEvent(DoubleRewardEvent{}); };
    }
    if (view->ClaimButton) FireOnTap(view->ClaimButton, CloseWindowEvent{});
    co_await view->Show();
    TransitionInFinished();
}

Task<> JoyrideVictoryViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

void JoyrideVictoryViewController::AddDoubleReward(int32_t total) {
    const auto view = View();
    if (view->GoldValue) view->GoldValue->SetText(std::to_string(total));
    if (const auto ad = view->DoubleRewardButton) {
        ad->IsDisabled = true;
        ad->SetState(ButtonState::Disabled);
    }
}

JoyrideVictoryWindow::JoyrideVictoryWindow() : joyrideApi(CommonLocator::TryGet<IJoyrideApi>()) {}

void JoyrideVictoryWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<CloseWindowEvent>(this, &JoyrideVictoryWindow::CloseWindow);
    events.AddListener<DoubleRewardEvent>(this, &JoyrideVictoryWindow::DoubleReward);
}

Task<> JoyrideVictoryWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    // Cleared on each opening, because CloseWindow sets it and would otherwise ignore the tap on
    // claim.
    closing = false;
    const auto result = info ? info->GetData<JoyrideResultData>() : nullptr;
    goldReward = result ? result->GoldReward : 0;
    return CompletedTask();
}

Task<> JoyrideVictoryWindow::DoubleReward() {
    // Holds a reference to the window until the coroutine ends, since members are used again after
    // the wait for the server.
    const Ref<JoyrideVictoryWindow> self(this);
    if (!joyrideApi) co_return;
    const auto result = co_await joyrideApi->DoubleReward(goldReward);
    if (result->HasError()) {
        Log::Error("The joyride's doubled reward was not claimed: " + result->Error, {}, {},
                   LogSite{"DoubleReward", "JoyrideVictoryWindow"});
        if (const auto toasts = CommonLocator::TryGet<IToastManager>())
            toasts->ShowToast(LocalizationExtensions::ToLocalized(FailedToClaimTextId));
        co_return;
    }
    // The reply's amount is added to the total and does not replace it: 40 gold and a reply of 40
    // make 80. A successful reply without a reward leaves the total as it was, yet the offer is
    // still disabled below.
    if (!result->Reward.empty() && result->Reward.front()) goldReward += result->Reward.front()->Amount;
    viewController->AddDoubleReward(goldReward);
}

void JoyrideVictoryWindow::CloseWindow() {
    // The exchange sets the flag and returns its old value, so the first call passes and later
    // ones stop here.
    if (std::exchange(closing, true)) return;
    // Passes the total as it stands now, so a doubled reward is included only if its claim has
    // already been answered.
    ShowDisplayable(std::string(HomeScreen),
                    Boxed(Ref<Object>(Make<EndGameParameters>(goldReward, 0, 0, 0, true, false))));
}

void JoyrideDefeatView::Describe(TypeBuilder<JoyrideDefeatView> type) {
    type.Base<AWindowView>().Fields(FIELD(CloseButton));
}

Task<> JoyrideDefeatViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    const auto view = View();
    if (view->CloseButton) FireOnTap(view->CloseButton, CloseWindowEvent{});
    co_await view->Show();
    TransitionInFinished();
}

Task<> JoyrideDefeatViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

void JoyrideDefeatWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<CloseWindowEvent>(this, &JoyrideDefeatWindow::CloseWindow);
}

void JoyrideDefeatWindow::CloseWindow() {
    if (std::exchange(closing, true)) return;
    // Differs from the victory window's parameters in the zero gold and in the fifth argument,
    // which is false here and true there.
    ShowDisplayable(std::string(HomeScreen), Boxed(Ref<Object>(Make<EndGameParameters>(0, 0, 0, 0, false, false))));
}

void RegisterJoyrideResultWindows() {
    RegisterTypes<JoyrideVictoryView, JoyrideDefeatView>();
    DeclareWindow<JoyrideVictoryWindow>();
    DeclareWindow<JoyrideDefeatWindow>();
}

}  // namespace Tarnwick
