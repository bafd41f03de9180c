// Drives the game through a scripted scenario after start-up, and reports the outcome. Start the game with "-testlab
// <id>", or let a testing service mark the run with the preference "testing_environment".
#pragma once

#include <optional>
#include "framework/core/IManager.h"

#include "platform/assets/Asset.h"
#include "runtime/OrderedMap.h"
#include "services/test_lab/Commands.h"

namespace Quorvel {

class CommandLineArguments;
class LogChannels;
class ResultProcessors;

/// What a run's scenarios share: the channels that collect its log, and the description of the device.
class Tools final : public Object {
public:
    explicit Tools(Ref<LogChannels> channels) : Channels(std::move(channels)) {}

    /// Four lines: "OS", "Model", "Name" and "CPU", each followed by a space and the value.
    static std::string GetDeviceInfo();

    const Ref<LogChannels> Channels;
};

/// How a testing service that started the game is recognised, and which scenario it asks for.
class ITestLabPlugin : public virtual Object {
public:
    virtual void Initialize() = 0;
    virtual bool HasStartedFromTestingEnvironment() const = 0;
    virtual int32_t GameScenario() const = 0;
    /// Where the service collects what the run writes; none when it collects nothing.
    virtual std::optional<std::string> GetOutputFilePath() const { return std::nullopt; }
};

/// Where no testing service can start the game.
class EmptyTestLabPlugin final : public ITestLabPlugin {
public:
    void Initialize() override {}
    bool HasStartedFromTestingEnvironment() const override { return false; }
    int32_t GameScenario() const override { return -1; }
};

/// The desktop's: a testing service marks the run with the preference "testing_environment", and the run plays
/// `scenario` unless the command line names another.
class EditorTestLab final : public Behaviour, public ITestLabPlugin {
public:
    static void Describe(TypeBuilder<EditorTestLab> type);

    void Initialize() override {}
    bool HasStartedFromTestingEnvironment() const override;
    int32_t GameScenario() const override { return scenario; }

    int32_t scenario = 0;
};

class ScenarioDefinition final : public Asset {
public:
    static void Describe(TypeBuilder<ScenarioDefinition> type);

    int32_t Id = 0;
    std::string Name;
    std::vector<CommandTemplate> Commands;
};

class Scenario final : public Object {
public:
    Scenario(int32_t id, std::string name, Ref<Quorvel::Tools> tools)
        : Id(id), Name(std::move(name)), Tools(std::move(tools)) {}

    std::string Title() const;
    Scenario& AddCommand(Ref<ScenarioCommand> command);
    /// False as soon as a command has run out of time.
    Task<bool> Run();

    const int32_t Id;
    const std::string Name;
    float CommandTimeOutInSeconds = 10;
    const Ref<Quorvel::Tools> Tools;

private:
    std::vector<Ref<ScenarioCommand>> commands;
};

/// Code may add a scenario here, which then runs in place of the authored one with its id.
class ScenarioRegister final : public Object {
public:
    explicit ScenarioRegister(Ref<Quorvel::Tools> tools) : Tools(std::move(tools)) {}

    Ref<Scenario> GetScenario(int32_t id) const { return scenarios.GetOr(id); }
    void AddScenario(const Ref<Scenario>& scenario) { scenarios.Add(scenario->Id, scenario); }
    Ref<Scenario> CreateEmptyScenario(int32_t id, std::string name) const;
    Ref<Scenario> CreateScenario(const ScenarioDefinition& definition, const CommandFactoryRegister& factories,
                                 const SkipConditionRegister& skipConditions) const;

private:
    OrderedMap<int32_t, Ref<Scenario>> scenarios;

public:
    const Ref<Quorvel::Tools> Tools;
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
    /// None before Initialize, and where only development builds may run scenarios.
    const Ref<ITestLabPlugin>& Plugin() const { return plugin; }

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

    Ref<ITestLabPlugin> plugin;
    Ref<Quorvel::Tools> tools;
    Ref<Quorvel::ScenarioRegister> scenarioRegister;
    bool scenarioTestRunning = false;
};

}  // namespace Quorvel
