/*
 * Turns command descriptions into runnable steps and runs them. CommandFactoryRegister picks a
 * factory by the description's name, and the factory builds the step from the parameter.
 * ScenarioCommand::Execute wraps every step with the skip check, the log lines and the handling of
 * cancellation, so a concrete step supplies just OnExecute and its detail text.
 */
#include "services/test_lab/Commands.h"

#include "platform/toolkit/Button.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Quorvel {

namespace {

class ClickButtonScenarioCommand final : public ScenarioCommand {
public:
    explicit ClickButtonScenarioCommand(std::string buttonPath) : buttonPath(std::move(buttonPath)) {}

    std::string GetDetail() const override { return buttonPath; }

private:
    // Polls until the object turns up, with no limit of its own: the caller's token is what ends a
    // search for a path that never appears. The search and the settling second both count against
    // the caller's time-out.
    Task<> OnExecute(CancellationToken token) override {
        constexpr int SearchIntervalMs = 200;
        constexpr int SettleMs = 1000;
        Ref<SceneObject> object;
        while (!(object = SceneObject::Find(buttonPath))) co_await ScaledDelayMs(SearchIntervalMs, token);
        co_await ScaledDelayMs(SettleMs, token);
        // The object found must carry a Button.
        object->GetComponent<Button>()->Click();
    }

    const std::string buttonPath;
};

class WaitCommand final : public ScenarioCommand {
public:
    explicit WaitCommand(float duration) : duration(duration) {}

    std::string GetDetail() const override { return Format("{0}secs", duration); }

private:
    Task<> OnExecute(CancellationToken token) override { return ScaledDelaySeconds(duration, token); }

    const float duration;
};

}  // namespace

void CommandTemplate::Describe(TypeBuilder<CommandTemplate> type) {
    type.Fields(FIELD(Name), FIELD(Parameter), FIELD(SkipFunction));
}

void ASkipCondition::Describe(TypeBuilder<ASkipCondition> type) {
    type.Base<Behaviour>().Fields(FIELD(Id));
}

void ACommandFactory::Describe(TypeBuilder<ACommandFactory> type) {
    type.Base<Behaviour>().Fields(FIELD(CommandId));
}

// A skipped command returns before it logs anything, and to the caller it looks like one that ran
// to its end.
Task<> ScenarioCommand::Execute(CancellationToken token) {
    if (SkipCondition && co_await SkipCondition->Skip()) co_return;
    Diagnostics::Info("* [TestLab] Started Command: " + Id + " with detail: " + GetDetail());
    try {
        co_await OnExecute(token);
    } catch (const OperationCanceledException&) {
        // A cancellation that did not come from this token is a real failure and goes on to the
        // caller. One that did is swallowed here, so the caller must look at its token source to
        // tell a time-out from a normal end.
        if (!token.IsCancellationRequested()) throw;
    }
    Diagnostics::Info("* [TestLab] Finished Command: " + Id + " with detail: " + GetDetail());
}

Ref<ScenarioCommand> ClickCommandFactory::Create(const CommandTemplate& command) {
    return Make<ClickButtonScenarioCommand>(command.Parameter);
}

// The number is parsed while the scenario is being built, not when the wait begins.
Ref<ScenarioCommand> WaitCommandFactory::Create(const CommandTemplate& command) {
    return Make<WaitCommand>(Parse<float>(command.Parameter));
}

Ref<ScenarioCommand> CommandFactoryRegister::CreateCommand(const CommandTemplate& command) const {
    for (const auto& factory : GetComponents<ACommandFactory>()) {
        // The first factory with a matching id wins, so a later one with the same id is not
        // reached.
        if (factory->CommandId != command.Name) continue;
        const auto created = factory->Create(command);
        created->Id = command.Name;
        return created;
    }
    throw InvalidOperationException("No factory makes the test command '" + command.Name + "'.");
}

// Null means that the command runs unconditionally, whether the id was empty or matched no
// condition.
Ref<ASkipCondition> SkipConditionRegister::Get(std::string_view id) const {
    for (const auto& condition : GetComponents<ASkipCondition>()) {
        if (!id.empty() && condition->Id == id) return condition;
    }
    return nullptr;
}

}  // namespace Quorvel
