#include "screens/level_up_window/LevelUpWindow.h"

#include "game/launch/EndGameParameters.h"
#include "runtime/TypeBuilder.h"
#include "screens/main/MainEvents.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {

void LevelUpView::Describe(TypeBuilder<LevelUpView> type) {
    type.Base<AWindowView>().Fields(FIELD(level), FIELD(previousLevel), FIELD(CloseAreaButton));
}

Task<> LevelUpViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    FireOnTap(view->CloseAreaButton, ReturnEvent{});
    // Several levels at once come as one event with the highest: the window shows it and the level just below.
    const auto event = info->GetData<LevelUpEvent>();
    const int32_t maxLevel = event ? event->MaxLevel : 0;
    SetLocalized(view->level, std::to_string(maxLevel));
    SetLocalized(view->previousLevel, std::to_string(int64_t(maxLevel) - 1));
    // The whole window is its one button: a tap while it still opens goes on as soon as it is open, instead of
    // being swallowed with the touches that the opening keeps off.
    const Task<> opening = view->Show();
    view->TakeTapsWhileOpening();
    co_await opening;
    TransitionInFinished();
}

Task<> LevelUpViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    if (HasView()) co_await View()->Hide();
    co_await WindowControllerBase::OnTransitionOut(info);
}

void LevelUpWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ReturnEvent>(this, &LevelUpWindow::ReturnHandler);
}

Task<> LevelUpWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    const auto event = info->GetData<LevelUpEvent>();
    savedReward = event && event->Rewards ? event->Rewards : Make<Reward>();
    return CompletedTask();
}

void LevelUpWindow::ReturnHandler() {
    ShowDisplayable(std::string(RewardWindowName), Boxed(savedReward));
}

Task<> LevelUpWindow::OnFocusGained(Ref<TransitionInfo> info) {
    co_await ExtendedDisplayable::OnFocusGained(info);
    SwitchToPreviousCheckpoint();
}

void RegisterLevelUpWindow() {
    DeclareWindow<LevelUpWindow>();
}

}  // namespace Tarnwick
