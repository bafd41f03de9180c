/*
 * Runs the joyride from its entry window to the claim. The controller keeps the labels, timer and
 * start button in step with IJoyrideApi, and turns taps into events for JoyrideWindow. On start
 * the window looks up the minigame, books a run on the server and opens the minigame screen with a
 * callback; that callback converts the score to gold, claims it and returns to the home screen.
 * The base and scaled rewards are set when the window opens and must be there before a start,
 * because the payout coefficient is their ratio. JoyrideTimer works apart from the window and
 * polls the same API on every update.
 */
#include "minigames/joyride/JoyrideWindow.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/launch/EndGameParameters.h"
#include "game/notifications/UIHighlightNotification.h"
#include "game/widgets/TimerView.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/joyride/client/JoyrideApi.h"
#include "game_logic/rewards/client/ScalableSystemClient.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "runtime/Numeric.h"
#include "runtime/TypeBuilder.h"
#include "services/audio/AudioSettings.h"
#include "services/audio/IAudioManager.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/IViewVortexManager.h"
#include "ui/navigation/TransitionInfo.h"

namespace Tarnwick {

namespace {

constexpr std::string_view FailedToClaimTextId = "Joyride/FailedToClaim";
constexpr std::string_view MinigameScreen = "MinigameState";
constexpr std::string_view HomeScreen = "MainState";

void Write(const Ref<Label>& label, int32_t value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

void JoyrideView::Describe(TypeBuilder<JoyrideView> type) {
    type.Base<AWindowView>().Fields(FIELD(StartButton), FIELD(CloseButton), FIELD(TimeClaimText), FIELD(RewardText),
                                    FIELD(AvailableEntriesText), FIELD(EntriesMaximumText), FIELD(Playlist));
}

Task<> JoyrideViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    // Must come before SetupView, whose UpdateTiming and UpdateEntries use the API without a null
    // check.
    joyrideApi = CommonLocator::Get<IJoyrideApi>();
    SetupView();
    co_await View()->Show();
    TransitionInFinished();
}

Task<> JoyrideViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

void JoyrideViewController::SetupView() {
    const auto view = View();
    if (view->CloseButton) FireOnTap(view->CloseButton, ReturnEvent{});
    // Goes through StartMinigame instead of firing the event directly, so that the playlist starts
    // before the window hears of the tap.
    if (view->StartButton) view->StartButton->AddEventTrigger(this, [this] { StartMinigame(); });
    UpdateTiming();
    UpdateEntries();
}

void JoyrideViewController::OnTimerTick() {
    AWindowViewController::OnTimerTick();
    // A tick can come before OnTransitionIn has fetched the API, so both the view and the API are
    // checked.
    if (EnsuredView() && joyrideApi) UpdateTiming();
}

void JoyrideViewController::UpdateTiming() {
    const auto view = View();
    const TimeSpan span = joyrideApi->GetTimeToNextRound();
    // Once no time is left, the cached round is reset and the run counts are redrawn. HasFreeEntry
    // is asked after this, so the start button follows the state after the reset.
    if (span <= TimeSpan{}) {
        joyrideApi->ResetData();
        UpdateEntries();
    }
    const bool free = joyrideApi->HasFreeEntry();
    if (view->TimeClaimText) {
        view->TimeClaimText->SetTime(span);
        if (!free) view->TimeClaimText->GetSceneObject()->SetActive(true);
    }
    if (view->StartButton) view->StartButton->SetState(free ? ButtonState::Default : ButtonState::Disabled);
}

void JoyrideViewController::UpdateEntries() {
    const auto view = View();
    const auto definition = joyrideApi->GetCurrentDefinition();
    const int32_t limit = definition ? definition->EntryLimit : 0;
    // GetEntries counts runs already used: a limit of 3 with 1 used shows 2. The floor of 0 covers
    // a missing definition, whose limit counts as 0, and a count above the limit.
    Write(view->AvailableEntriesText, std::max(0, limit - joyrideApi->GetEntries()));
    Write(view->EntriesMaximumText, limit);
}

void JoyrideViewController::UpdateReward(int32_t reward) {
    Write(View()->RewardText, reward);
}

void JoyrideViewController::StartMinigame() {
    const auto view = View();
    if (view->Playlist) {
        if (const auto audio = CommonLocator::TryGet<IAudioManager>(); audio && audio->MusicPlayer())
            audio->MusicPlayer()->Play(view->Playlist);
    }
    eventBuilder->FireEvent(StartMinigameEvent{});
}

JoyrideWindow::JoyrideWindow() : joyrideApi(CommonLocator::TryGet<IJoyrideApi>()) {}

void JoyrideWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ReturnEvent>(this, &JoyrideWindow::OnReturn);
    events.AddListener<StartMinigameEvent>(this, &JoyrideWindow::OnStartMinigame);
}

Ref<RewardRowDefinition> JoyrideWindow::GetBaseRewardDefinition() const {
    // Each lookup depends on the one before, so a missing API, definition, content or table, or an
    // empty table, ends in null. Only the table's first row is used.
    const auto definition = joyrideApi ? joyrideApi->GetCurrentDefinition() : nullptr;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto table = definition && content ? content->Find(definition->Reward) : nullptr;
    return table && !table->RewardRowDefinitions.empty() ? table->RewardRowDefinitions.front() : nullptr;
}

int32_t JoyrideWindow::GetReward() const {
    const auto row = GetBaseRewardDefinition();
    if (!row) return 0;
    const auto scaled = ScalableSystemClient::ScaleReward(std::vector<Ref<RewardRowDefinition>>{row});
    // If scaling returns no rows, the unscaled maximum is used.
    return scaled.empty() ? row->Max : scaled.front().Max;
}

Task<> JoyrideWindow::OnTransitionIn(Ref<TransitionInfo>) {
    const auto row = GetBaseRewardDefinition();
    // Both figures are kept: the minigame is launched with the base one, while the label shows the
    // scaled one.
    baseReward = row ? row->Max : 0;
    scaledReward = GetReward();
    viewController->UpdateReward(scaledReward);
    return CompletedTask();
}

void JoyrideWindow::OnReturn() {
    ShowDisplayable(std::string(HomeScreen));
}

Task<> JoyrideWindow::OnStartMinigame() {
    // Keeps the window alive across the waits below, after which its controller is used again.
    const Ref<JoyrideWindow> self(this);
    // A second tap while the run is being booked or the screen is changing would spend a second run.
    const auto busy = starting.TryEnter();
    if (!busy || !joyrideApi) co_return;
    const auto definition = joyrideApi->GetCurrentDefinition();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto minigame = definition && content ? content->Find(definition->Minigame) : nullptr;
    // This check comes before Entry, so a joyride without a minigame does not cost the player a
    // run.
    if (!minigame) {
        Log::Error("The joyride names no minigame");
        co_return;
    }
    // A base reward of 0 pays nothing, rather than dividing by it.
    const float coefficient = baseReward > 0 ? static_cast<float>(scaledReward) / static_cast<float>(baseReward) : 0.0f;
    // The minigame is given the unscaled reward, and the coefficient brings its score up to the
    // player's scale afterwards. With a base of 100 and a scaled reward of 150 it is 1.5, so a
    // score of 80 pays 120.
    const auto launch = Make<MinigameLaunchParams>(
        minigame->Settings, joyrideApi->GetMinigamesData(), baseReward, false, nullptr,
        [coefficient](const MinigameResult& result, const Ref<MinigameLaunchParams>&,
                      const Ref<IMinigameUserData>& userData) {
            // The callback captures the coefficient by value and not the window, so it does not
            // need the window to exist when the minigame ends. That is also why OnMinigameFinished
            // is static and looks its services up again.
            OnMinigameFinished(result, userData, coefficient).Forget();
        },
        baseReward);

    // A refused run (none left, or the round's last second) starts nothing: the window shows what the server holds.
    const bool accepted = co_await joyrideApi->Entry();
    if (!accepted) {
        viewController->UpdateEntries();
        viewController->UpdateTiming();
        co_return;
    }
    // Waiting here keeps the guard held until the screen change is done.
    co_await ShowDisplayable(std::string(MinigameScreen), Boxed(Ref<Object>(launch)));
}

Task<> JoyrideWindow::OnMinigameFinished(MinigameResult result, Ref<IMinigameUserData> userData, float coefficient) {
    const auto joyride = CommonLocator::TryGet<IJoyrideApi>();
    const auto navigation = CommonLocator::TryGet<IViewVortexManager>();
    if (!joyride) co_return;
    const int32_t reward = Numeric::RoundToInt(static_cast<double>(coefficient * static_cast<float>(result.Score)));
    // The minigame's own data is stored before the claim, so a claim that fails does not lose it.
    if (userData) co_await joyride->UpdateMinigamesData(userData);
    const auto claim = co_await joyride->ClaimReward(reward);
    if (claim->HasError()) {
        Log::Error(claim->Error);
        if (const auto toasts = CommonLocator::TryGet<IToastManager>())
            toasts->ShowToast(LocalizationExtensions::ToLocalized(FailedToClaimTextId));
        // After a failed claim the home screen gets no JoyrideResultData, so no reward is reported
        // to it.
        if (navigation) navigation->ShowDisplayable(std::string(HomeScreen));
        co_return;
    }
    if (navigation)
        navigation->ShowDisplayable(std::string(HomeScreen), Boxed(Ref<Object>(Make<JoyrideResultData>(reward))));
}

void JoyrideTimer::Describe(TypeBuilder<JoyrideTimer> type) {
    type.Base<Behaviour>().Fields(FIELD(timer), FIELD(notification));
}

void JoyrideTimer::OnStart() {
    if (!joyrideApi) joyrideApi = CommonLocator::TryGet<IJoyrideApi>();
    SetNextTime();
}

void JoyrideTimer::SetNextTime() {
    if (!joyrideApi || !timer) return;
    const bool free = joyrideApi->HasFreeEntry();
    const auto object = timer->GetSceneObject();
    // The order matters: with a run free, the timer object is still active only until the next
    // line hides it. The highlight is therefore checked once per change to free, not on every
    // update.
    if (free && object->IsActiveSelf() && notification) notification->CheckHighlight().Forget();
    // The timer should be active exactly when no run is free, so equal values mean it is in the
    // wrong state. SetActive is called only then, although this runs every update.
    if (object->IsActiveSelf() == free) object->SetActive(!free);
    if (!free) timer->SetTime(joyrideApi->GetTimeToNextRound());
}

void RegisterJoyrideWindow() {
    RegisterTypes<JoyrideView, JoyrideTimer>();
    DeclareWindow<JoyrideWindow>();
}

}  // namespace Tarnwick
