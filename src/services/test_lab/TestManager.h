// Drives the game through a scripted scenario after start-up, and reports the outcome. Start the game with "-testlab
// <id>", or store the id under the preference "testing_environment".
#pragma once

#include "framework/core/IManager.h"
#include "platform/assets/Asset.h"
#include "runtime/OrderedMap.h"
#include "services/test_lab/Commands.h"

namespace Quorvel {

class CommandLineArguments;
class LogChannels;
class ResultProcessors;

class ScenarioDefinition final : public Asset {
public:
    static void Describe(TypeBuilder<ScenarioDefinition> type);

    int32_t Id = 0;
    std::string Name;
    std::vector<CommandTemplate> Commands;
};

class Scenario final : public Object {
public:
    Scenario(int32_t id, std::string name, Ref<LogChannels> logChannels)
        : Id(id), Name(std::move(name)), logChannels(std::move(logChannels)) {}

    std::string Title() const;
    Scenario& AddCommand(Ref<ScenarioCommand> command);
    /// False as soon as a command has run out of time.
    Task<bool> Run();

    const int32_t Id;
    const std::string Name;
    float CommandTimeOutInSeconds = 10;

private:
    const Ref<LogChannels> logChannels;
    std::vector<Ref<ScenarioCommand>> commands;
};

/// Code may add a scenario here, which then runs in place of the authored one with its id.
class ScenarioRegister final : public Object {
public:
    explicit ScenarioRegister(Ref<LogChannels> logChannels) : logChannels(std::move(logChannels)) {}

    Ref<Scenario> GetScenario(int32_t id) const { return scenarios.GetOr(id); }
    void AddScenario(const Ref<Scenario>& scenario) { scenarios.Add(scenario->Id, scenario); }
    Ref<Scenario> CreateEmptyScenario(int32_t id, std::string name) const;
    Ref<Scenario> CreateScenario(const ScenarioDefinition& definition, const CommandFactoryRegister& factories,
                                 const SkipConditionRegister& skipConditions) const;

private:
    const Ref<LogChannels> logChannels;
    OrderedMap<int32_t, Ref<Scenario>> scenarios;
};

class ITestManager : public virtual Object {
public:
    /// None outside a testing environment.
    virtual Ref<Quorvel::ScenarioRegister> ScenarioRegister() const = 0;
    /// Starts the scenario that was asked for, if any.
    virtual void TryRun() = 0;
    virtual bool HasStartedFromTestingEnvironment() const = 0;
};

class TestManager final : public Behaviour, public ITestManager, public IManager {
public:
    static void Describe(TypeBuilder<TestManager> type);

    Task<> Initialize() override;
    Ref<Quorvel::ScenarioRegister> ScenarioRegister() const override { return scenarioRegister; }
    void TryRun() override;
    bool HasStartedFromTestingEnvironment() const override;
    bool IsScenarioTestRunning() const { return scenarioTestRunning; }

private:
    bool IsAllowed() const;
    int32_t GameScenario() const;
    void CreateScenario(int32_t id);
    Task<> RunScenario(int32_t id);
    /// Reports a run that hangs or has thrown, without stopping it.
    Task<> WaitForScenarioFinished(Ref<Scenario> scenario);
    void Report(const Scenario& scenario, bool successful) const;

    std::vector<Ref<ScenarioDefinition>> scenarioDefinitions;
    Ref<CommandLineArguments> commandLineArguments;
    Ref<CommandFactoryRegister> commandFactoryRegister;
    Ref<SkipConditionRegister> skipConditionRegister;
    Ref<ResultProcessors> resultProcessors;
    Ref<LogChannels> logChannels;
    float maxScenarioDurationInMinutes = 4;
    bool runOnDevelopmentBuildOnly = false;
    std::string commandLineArgument = "testlab";

    Ref<Quorvel::ScenarioRegister> scenarioRegister;
    bool scenarioTestRunning = false;
};

}  // namespace Quorvel
