/*
 * Connects the test lab to the game's cheats and notification service. The factory turns a command
 * template into a win command, which runs two cheats when executed; the condition asks the
 * notification service whether to skip.
 */
#include "debug/test_lab/GameTestLab.h"

#include "battle/systems/CheatSystem.h"
#include "framework/core/CommonLocator.h"
#include "runtime/TypeBuilder.h"
#include "services/notifications/LocalNotificationsManager.h"

namespace Tarnwick {

// Both cheats run in order without suspending, and the cancellation token is not consulted.
Task<> WinBattleScenarioCommand::OnExecute(CancellationToken) {
    CheatSystem::CheatFinishWaves();
    CheatSystem::CheatKillThemAll();
    co_return;
}

void WinCommandFactory::Describe(TypeBuilder<WinCommandFactory> type) {
    type.Base<ACommandFactory>();
}

Ref<ScenarioCommand> WinCommandFactory::Create(const CommandTemplate& command) {
    const auto win = Make<WinBattleScenarioCommand>();
    win->Id = command.Name;
    return win;
}

void NotificationSkipCondition::Describe(TypeBuilder<NotificationSkipCondition> type) {
    type.Base<ASkipCondition>();
}

Task<bool> NotificationSkipCondition::Skip() {
    const auto notifications = CommonLocator::TryGet<ILocalNotificationsManager>();
    // Without the service the answer is false, so the step is not skipped.
    if (!notifications) co_return false;
    co_return co_await notifications->CheckPermission();
}

void RegisterGameTestLab() {
    RegisterTypes<WinCommandFactory, NotificationSkipCondition>();
}

}  // namespace Tarnwick
