// The steps of a test scenario, the factories that make them from their descriptions, and the two that are built in.
#pragma once

#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Quorvel {

struct CommandTemplate {
    static void Describe(TypeBuilder<CommandTemplate> type);

    /// The id of a factory.
    std::string Name;
    std::string Parameter;
    /// The id of a skip condition, or empty.
    std::string SkipFunction;
};

class ASkipCondition : public Behaviour {
public:
    static void Describe(TypeBuilder<ASkipCondition> type);

    virtual Task<bool> Skip() = 0;

    std::string Id;
};

class ScenarioCommand : public Object {
public:
    /// A command whose token is cancelled ends quietly.
    Task<> Execute(CancellationToken token);
    virtual std::string GetDetail() const { return {}; }

    std::string Id;
    Ref<ASkipCondition> SkipCondition;

protected:
    virtual Task<> OnExecute(CancellationToken token) = 0;
};

class ACommandFactory : public Behaviour {
public:
    static void Describe(TypeBuilder<ACommandFactory> type);

    virtual Ref<ScenarioCommand> Create(const CommandTemplate& command) = 0;

    std::string CommandId;
};

/// Its parameter is the name or path of a button's object, which it waits for.
class ClickCommandFactory final : public ACommandFactory {
public:
    Ref<ScenarioCommand> Create(const CommandTemplate& command) override;
};

/// Its parameter is a number of seconds.
class WaitCommandFactory final : public ACommandFactory {
public:
    Ref<ScenarioCommand> Create(const CommandTemplate& command) override;
};

/// Knows the factories on its own object.
class CommandFactoryRegister final : public Behaviour {
public:
    /// Throws when no factory has that id.
    Ref<ScenarioCommand> CreateCommand(const CommandTemplate& command) const;
};

/// Knows the conditions on its own object.
class SkipConditionRegister final : public Behaviour {
public:
    Ref<ASkipCondition> Get(std::string_view id) const;
};

}  // namespace Quorvel
