/*
 * Shows the patrol's hourly rates, its length and what it has gathered, and pays it out.
 * SetupLabels is the centre: it reads the earnings, fills the view and either opens the claim or
 * starts a countdown to it; opening, regained focus, the regular refresh and a claim all go
 * through it. Between reads the timer tick moves the countdown. The window takes the buttons'
 * events, runs the claim and opens the reward window with the merged result. A quick claim's
 * result arrives with the transition info when focus returns.
 */
#include "screens/idle/IdleWindow.h"

#include <cmath>

#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/dialogs/ToastsConstants.h"
#include "game/formatting/FormattingManager.h"
#include "game/launch/EndGameParameters.h"
#include "game/widgets/RewardArea.h"
#include "game/widgets/TimerView.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "game_logic/rewards/shared/Reward.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"
#include "screens/idle/IdleEvents.h"
#include "screens/idle/IdlePopupWindow.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/texts/TextsApi.h"
#include "services/toasts/IToastManager.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {

namespace {

constexpr int64_t GoldCurrencyId = 1;
constexpr int32_t PerHourLengthLimit = 7;

// The bound is inclusive: a patrol of exactly 10 minutes can be claimed, one of 9 minutes 59
// seconds cannot.
bool ClaimIsOpen(TimeSpan patrol) {
    return patrol.TotalDays() >= 1 || patrol.TotalHours() >= 1 ||
           patrol.TotalMinutes() >= IdleViewController::MINUTES_TO_CLAIM;
}

}  // namespace

// Both idle windows use this, so the popup's preview and the patrol's gatherings are converted
// alike. Without an area nothing is shown; the additional rewards are passed on unchanged.
Task<> ShowEarnable(Ref<RewardArea> area, EarnableStuff earned) {
    if (!area) co_return;
    std::vector<Ref<CurrencyTransactionDefinition>> currencies;
    for (const auto& [currency, amount] : earned.currencies) {
        currencies.push_back(MakeTransaction(currency, Numeric::ToInt<int32_t>(amount)));
    }
    co_await area->ShowReward(Numeric::ToInt<int32_t>(earned.xp), std::move(currencies), earned.additionalRewards, 0);
}

void CurrencyPerHourWidget::Describe(TypeBuilder<CurrencyPerHourWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(label), FIELD(icon));
}

// Joins the number and the short text for an hour with a slash. Either service may be missing:
// without both, 1200 becomes "1200/h". With the formatting service, the joined text goes through
// Expr as well.
void CurrencyPerHourWidget::SetLabel(int32_t amount) {
    if (!label) return;
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    const std::string number =
        formatting ? formatting->FormatNumberLocalized(amount, true, PerHourLengthLimit).GetFinalString()
                   : std::to_string(amount);
    const std::string hour = texts ? texts->GetText("UI/Timers/Units/HourShort") : "h";
    const std::string text = number + "/" + hour;
    SetLocalized(label, formatting ? formatting->Expr(text).GetFinalString() : text);
}

Task<> CurrencyPerHourWidget::Setup(std::string iconAssetKey, int32_t amount) {
    SetLabel(amount);
    co_await SetIcon(std::move(iconAssetKey));
}

Task<> CurrencyPerHourWidget::SetIcon(std::string iconAssetKey) {
    if (icon) co_await icon->SetImage(std::move(iconAssetKey));
}

void IdleView::Describe(TypeBuilder<IdleView> type) {
    type.Base<AWindowView>().Fields(FIELD(CollectButton), FIELD(EarningsButton), FIELD(BackButton), FIELD(GoldLabel),
                                    FIELD(XpLabel), FIELD(RewardArea), FIELD(TopBar), FIELD(MaxTime),
                                    FIELD(CurrentTimeGroup), FIELD(CurrentTime), FIELD(ClaimText), FIELD(TimeClaimText),
                                    FIELD(TimeText));
}

// The shared clock where there is one, the system's UTC time otherwise. The target, the countdown
// and the refresh all use it, so their differences are taken on one clock.
DateTime IdleViewController::Now() {
    const auto time = CommonLocator::TryGet<ITime>();
    return time ? time->DateTime() : DateTime::UtcNow();
}

Task<> IdleViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    SetupButtons();
    // Read before Show, so that the window appears with its labels already filled. The view may go
    // during the wait, hence the check after it.
    co_await SetupLabels();
    if (!HasView()) co_return;
    TransitionInFinished();
    co_await View()->Show();
}

Task<> IdleViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

Task<> IdleViewController::OnFocusGained() {
    co_await SetupLabels();
}

void IdleViewController::SetupButtons() {
    const auto view = View();
    if (view->BackButton) FireOnTap(view->BackButton, ReturnEvent{});
    if (view->EarningsButton) FireOnTap(view->EarningsButton, OpenEarningsEvent{});
    if (view->CollectButton) FireOnTap(view->CollectButton, ClaimEvent{});
}

Task<> IdleViewController::SetupLabels() {
    const Ref<IdleViewController> self(this);
    const auto info = co_await CommonLocator::Get<IIdleEarningsApi>()->GetEarningsInfo();
    if (info->HasError()) {
        Log::Error(info->Error, {}, {}, LogSite::Current("SetupLabels", "IdleViewController"));
        // Leaves before any widget or timer field is touched, so a countdown that was running goes
        // on.
        co_return;
    }
    if (!HasView()) co_return;
    labelsReadAt = Now();
    const auto view = View();
    // Without an entry for gold the label shows 0.
    const auto* gold = info->earningsPerHour.currencyPerHour.Find(static_cast<int32_t>(GoldCurrencyId));
    if (view->GoldLabel) view->GoldLabel->SetLabel(gold ? Numeric::ToInt<int32_t>(*gold) : 0);
    if (view->XpLabel) view->XpLabel->SetLabel(info->earningsPerHour.xpPerHour);

    const auto& earned = info->earnedStuff;
    SetActive(view->MaxTime, earned.maxReached);
    SetActive(view->CurrentTimeGroup, !earned.maxReached);
    if (!earned.maxReached && view->CurrentTime) {
        // Cut, not rounded: 5 hours 54 minutes reads "~ 5".
        const auto hours = static_cast<int64_t>(std::trunc(earned.patrolTime.TotalHours()));
        SetLocalized(view->CurrentTime, "~ " + std::to_string(hours));
    }
    co_await SetupRewards(earned);
    // Showing the rewards waits too, so the view is checked again before the claim's state is set.
    if (!HasView()) co_return;

    if (ClaimIsOpen(earned.patrolTime)) {
        OpenClaim();
        co_return;
    }
    if (view->CollectButton) view->CollectButton->DisableAction();
    if (view->TimeText) view->TimeText->SetVisualState(false);
    SetActive(view->ClaimText, false);
    const DateTime now = Now();
    // The moment the patrol reaches its 10 minutes: with 4 minutes behind it, 6 minutes from now.
    // The same reading of the clock is taken off again below, so the timer starts at exactly those
    // 6 minutes.
    targetTime = now + TimeSpan::FromMinutes(MINUTES_TO_CLAIM) - earned.patrolTime;
    if (view->TimeClaimText) {
        view->TimeClaimText->SetTime(targetTime - now);
        SetActive(view->TimeClaimText, true);
    }
    // Set once targetTime holds the new value: from here the tick counts down to it.
    timerActive = true;
}

// The counterpart of the countdown branch in SetupLabels, run by the tick as well when the time is
// up. It uses the view unchecked, so a caller must have made sure that there is one.
void IdleViewController::OpenClaim() {
    const auto view = View();
    if (view->CollectButton) view->CollectButton->EnableAction();
    if (view->TimeText) view->TimeText->SetVisualState(true);
    SetActive(view->ClaimText, true);
    SetActive(view->TimeClaimText, false);
    timerActive = false;
}

// The tick starts this without awaiting it; the refreshing flag keeps later ticks from starting a
// second read while this one runs.
Task<> IdleViewController::RefreshLabels() {
    const Ref<IdleViewController> self(this);
    refreshing = true;
    // A failed read keeps the view as it was and tries again a while later.
    labelsReadAt = Now();
    co_await SetupLabels();
    refreshing = false;
}

void IdleViewController::DisableCollect() {
    // Claim calls this after a wait, when the view may have gone.
    if (const auto view = EnsuredView(); view && view->CollectButton) view->CollectButton->DisableAction();
}

void IdleViewController::OnTimerTick() {
    AWindowViewController::OnTimerTick();
    if (!HasView()) return;
    const DateTime now = Now();
    // The patrol gathers on with the window open: its hours and gatherings are read again, with the claim's state.
    if (!refreshing && now - labelsReadAt >= TimeSpan::FromSeconds(SECONDS_TO_REFRESH)) {
        // The countdown skips this one tick; the following ticks move it even while the read is
        // still running.
        RefreshLabels().Forget();
        return;
    }
    if (!timerActive) return;
    // Opens the claim by the clock, without another read; the next refresh sets it again from the
    // patrol time it gets. At exactly targetTime the claim is still closed and the timer shows
    // zero.
    if (targetTime < now) {
        OpenClaim();
        return;
    }
    if (View()->TimeClaimText) View()->TimeClaimText->SetTime(targetTime - now);
}

Task<> IdleViewController::SetupRewards(EarnableStuff earned) {
    if (HasView()) co_await ShowEarnable(View()->RewardArea, earned);
}

Task<> IdleViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void IdleWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<ReturnEvent>(this, &IdleWindow::ReturnHandler);
    events.AddListener<ClaimEvent>(this, &IdleWindow::ClaimHandler);
    events.AddListener<OpenEarningsEvent>(this, &IdleWindow::OpenEarningsHandler);
    // Started without waiting for it, as this method is no task; OnFocusGained fills the bar anew.
    viewController->SetupAndPopulateTopBar(Ref<IDisplayableSwitcher>(this)).Forget();
}

// Only logs the screen; the controller's own transition fills and shows the view.
Task<> IdleWindow::OnTransitionIn(Ref<TransitionInfo>) {
    if (const auto analytics = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        analytics->LogUIScreen(*this, "Idle", ScreenCategory::Idle);
    }
    return CompletedTask();
}

Task<> IdleWindow::OnFocusGained(Ref<TransitionInfo> info) {
    const Ref<IdleWindow> self(this);
    co_await viewController->SetupAndPopulateTopBar(Ref<IDisplayableSwitcher>(this));
    // The labels are read before the reward is shown, so what lies under the reward window is
    // already up to date.
    co_await viewController->OnFocusGained();
    const auto quick = info ? info->GetData<RewardTransitionInfo>() : nullptr;
    if (quick && !quick->played) {
        // Set before the wait, so that gaining focus again with the same info does not show the
        // reward twice.
        quick->played = true;
        co_await ShowReward(quick->result);
    }
}

void IdleWindow::ReturnHandler() {
    SwitchToPreviousCheckpoint();
}

void IdleWindow::OpenEarningsHandler() {
    ShowDisplayable("IdlePopupWindow").Forget();
}

void IdleWindow::ClaimHandler() {
    const Ref<IdleWindow> self(this);
    claiming.Guard([self] { return self->Claim(); }).Forget();
}

Task<> IdleWindow::Claim() {
    const Ref<IdleWindow> self(this);
    const auto idle = ResolveDependency<IIdleEarningsApi>();
    // Read before the claim, because the claim starts the patrol again and its length would be
    // lost. It serves the analytics alone: if this read returns an error, the log entry is skipped
    // and the claim still runs.
    const auto info = co_await idle->GetEarningsInfo();
    viewController->DisableCollect();
    const auto result = co_await idle->ClaimTimedEarnings();
    if (result->HasError()) {
        Log::Error(result->Error, {}, {}, LogSite::Current("ClaimHandler"));
        if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
            toasts->ShowToast(LocalizationExtensions::ToLocalized(ToastsConstants::ProblemWithClaimingTextId),
                              ToastType::Error, false);
        }
        // Reads the state again, which also gives the collect button back if the patrol is still
        // long enough.
        co_await viewController->SetupLabels();
        co_return;
    }
    if (const auto analytics = CommonLocator::TryGet<IAnalyticsHubManager>(); analytics && !info->HasError()) {
        analytics->LogIdleClaim(static_cast<float>(info->earnedStuff.patrolTime.TotalHours()));
    }
    // The patrol starts again, so the labels and the button show the new one at once, under the reward window too.
    co_await viewController->SetupLabels();
    co_await ShowReward(result);
}

// Numbers are added up: 50 experience with an extra of 20 makes 70. Currencies are appended and
// not summed, so the same currency may stand in the list more than once. Null extras are skipped.
Ref<Reward> IdleWindow::MergedReward(const ClaimResult& result) {
    const auto reward = Make<Reward>();
    reward->Xp = result.earnedStuff.xp;
    reward->Currencies = result.earnedStuff.currencies;
    for (const auto& extra : result.earnedStuff.additionalRewards) {
        if (!extra) continue;
        reward->Energy += extra->Energy;
        reward->Xp += extra->Xp;
        reward->Currencies.insert(reward->Currencies.end(), extra->Currencies.begin(), extra->Currencies.end());
        reward->GearItems.insert(reward->GearItems.end(), extra->GearItems.begin(), extra->GearItems.end());
    }
    return reward;
}

// A missing result, or one without anything to show, opens no window.
Task<> IdleWindow::ShowReward(Ref<ClaimResult> result) {
    if (!result) co_return;
    const auto reward = MergedReward(*result);
    if (AnythingToShow(*reward)) co_await ShowDisplayable("RewardWindow", Boxed(Ref<Object>(reward)));
}

bool IdleWindow::AnythingToShow(const IGameReward& reward) {
    if (reward.Xp > 0 || reward.Energy > 0 || !reward.GearItems.empty()) return true;
    // An entry alone is not enough: a list that holds only a currency with amount 0 counts as
    // nothing.
    for (const auto& currency : reward.Currencies) {
        if (currency && currency->Amount > 0) return true;
    }
    return false;
}

// The popup has no registration function of its own; its view and window are registered here with
// the idle window's.
void RegisterIdleWindows() {
    RegisterTypes<CurrencyPerHourWidget, IdleView, IdlePopupView>();
    DeclareWindow<IdleWindow>();
    DeclareWindow<IdlePopupWindow>();
}

}  // namespace Tarnwick
