// The game's additions to the test lab: a command that wins the running battle at once, and a condition that passes
// over a step while notifications are allowed already. The test lab's object in the boot scene holds both.
#pragma once

#include "services/test_lab/Commands.h"

namespace Tarnwick {

/// Moves the battle past its last wave and kills every demon; outside a battle it does nothing and counts as done.
class WinBattleScenarioCommand final : public Quorvel::ScenarioCommand {
protected:
    Task<> OnExecute(CancellationToken token) override;
};

class WinCommandFactory final : public Quorvel::ACommandFactory {
public:
    static void Describe(TypeBuilder<WinCommandFactory> type);

    Ref<Quorvel::ScenarioCommand> Create(const Quorvel::CommandTemplate& command) override;
};

/// Skips a step when the notification permission is granted; a notification service that is not there answers no.
class NotificationSkipCondition final : public Quorvel::ASkipCondition {
public:
    static void Describe(TypeBuilder<NotificationSkipCondition> type);

    Task<bool> Skip() override;
};

void RegisterGameTestLab();

}  // namespace Tarnwick
