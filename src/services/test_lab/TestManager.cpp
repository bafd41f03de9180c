/*
 * Decides whether this start of the game is a test run, builds the requested scenario, plays it
 * and reports the outcome. Initialize must come first: it picks the plugin and creates the
 * scenario register only in a testing environment, and TryRun takes a missing register as the sign
 * to do nothing. TryRun then settles the id, builds the authored scenario if none has that id yet,
 * and starts it without waiting. Scenario::Run plays the commands one after another, while a
 * separate timer reports a run that has not ended in time. The flag scenarioTestRunning links the
 * two.
 */
#include "services/test_lab/TestManager.h"

#include "framework/core/CommonLocator.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/Settings.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "services/test_lab/CommandLineArguments.h"
#include "services/test_lab/Results.h"

namespace Quorvel {

namespace {

// Must equal the id of a channel in the LogChannels list, or the command records are silently
// dropped.
constexpr std::string_view CommandChannel = "Command Logs";
constexpr std::string_view TestingEnvironmentKey = "testing_environment";

}  // namespace

std::string Tools::GetDeviceInfo() {
    return Format("OS {0}\nModel {1}\nName {2}\nCPU {3}\n", Device::OperatingSystem(), Device::Model(), Device::Name(),
                  Device::ProcessorType());
}

void EditorTestLab::Describe(TypeBuilder<EditorTestLab> type) {
    type.Base<Behaviour>().Fields(FIELD(scenario));
}

// Only the presence of the key counts; its value is not read.
bool EditorTestLab::HasStartedFromTestingEnvironment() const {
    return Preferences::Has(TestingEnvironmentKey);
}

void ScenarioDefinition::Describe(TypeBuilder<ScenarioDefinition> type) {
    type.Base<Asset>().Fields(FIELD(Id), FIELD(Name), FIELD(Commands));
}

std::string Scenario::Title() const {
    return Format("Scenario Id: {0} Name: {1}", Id, Name);
}

Scenario& Scenario::AddCommand(Ref<ScenarioCommand> command) {
    commands.push_back(std::move(command));
    return *this;
}

// Plays the commands strictly in order and stops at the first time-out, leaving the rest unplayed.
// A scenario without commands succeeds. An exception from a command passes through to RunScenario.
Task<bool> Scenario::Run() {
    Diagnostics::Info("[TestLab] " + Title() + " started");
    for (size_t index = 0; index < commands.size(); ++index) {
        const auto command = commands[index];
        Diagnostics::Info(Format("[TestLab] Command index: {0} started", index));
        // A fresh source for each command gives each its full time: with the default of 10
        // seconds, a command that took 8 leaves the next one 10, not 2.
        const CancellationTokenSource timeOut;
        timeOut.CancelAfter(TimeSpan::FromSeconds(CommandTimeOutInSeconds));
        co_await command->Execute(timeOut.Token());

        // Execute returns normally after a time-out, so the source is asked here.
        if (timeOut.IsCancellationRequested()) {
            Diagnostics::Error(Format("[TestLab] Command index: {0} Id: {1} Detail: {2} timed out after 30 seconds",
                                      index, command->Id, command->GetDetail()));
            Tools->Channels->LogToChannel(
                CommandChannel, Format("Command: {0} id: {1} -> TIMED OUT", index, command->Id), command->GetDetail());
            co_return false;
        }
        Diagnostics::Info(Format("[TestLab] Command index: {0} finished", index));
        Tools->Channels->LogToChannel(CommandChannel, Format("Command: {0} id: {1} -> FINISHED", index, command->Id),
                                      command->GetDetail());
    }
    co_return true;
}

Ref<Scenario> ScenarioRegister::CreateEmptyScenario(int32_t id, std::string name) const {
    return Make<Scenario>(id, std::move(name), Tools);
}

// The scenario is returned without being added to the register; that is left to the caller. A
// command name without a factory throws, and no partial scenario comes back.
Ref<Scenario> ScenarioRegister::CreateScenario(const ScenarioDefinition& definition,
                                               const CommandFactoryRegister& factories,
                                               const SkipConditionRegister& skipConditions) const {
    const auto scenario = CreateEmptyScenario(definition.Id, definition.Name);
    for (const CommandTemplate& description : definition.Commands) {
        const auto command = factories.CreateCommand(description);
        command->SkipCondition = skipConditions.Get(description.SkipFunction);
        scenario->AddCommand(command);
    }
    return scenario;
}

void TestManager::Describe(TypeBuilder<TestManager> type) {
    type.Base<Behaviour>().Fields(FIELD(scenarioDefinitions), FIELD(commandLineArguments),
                                  FIELD(commandFactoryRegister), FIELD(skipConditionRegister), FIELD(resultProcessors),
                                  FIELD(logChannels), FIELD(maxScenarioDurationInMinutes),
                                  FIELD(runOnDevelopmentBuildOnly), FIELD(commandLineArgument));
}

Task<> TestManager::Initialize() {
    // Registered before the permission check, so the manager can be looked up even where scenarios
    // may not run; its register is then null.
    CommonLocator::Register<ITestManager>(this);
    if (!IsAllowed()) return CompletedTask();
    const auto desktop = GetComponent<EditorTestLab>();
    plugin = desktop ? Ref<ITestLabPlugin>(desktop) : Ref<ITestLabPlugin>(Make<EmptyTestLabPlugin>());
    plugin->Initialize();
    // This check needs the plugin, which is why it comes after the plugin has been chosen.
    if (HasStartedFromTestingEnvironment()) {
        tools = Make<Quorvel::Tools>(logChannels);
        scenarioRegister = Make<Quorvel::ScenarioRegister>(tools);
    }
    return CompletedTask();
}

bool TestManager::IsAllowed() const {
    return !runOnDevelopmentBuildOnly || Settings::Get("test_lab.development_build") == "true";
}

bool TestManager::HasStartedFromTestingEnvironment() const {
    if (!IsAllowed() || !plugin) return false;
    // Both are asked, whatever the first answers.
    const bool byCommandLine = commandLineArguments && commandLineArguments->HasArgument(commandLineArgument);
    const bool byPlugin = plugin->HasStartedFromTestingEnvironment();
    return byCommandLine || byPlugin;
}

int32_t TestManager::GameScenario() const {
    // On the desktop the command line may name the scenario: "-testlab 2".
    const auto value =
        commandLineArguments ? commandLineArguments->GetArgumentValue(commandLineArgument) : std::nullopt;
    // A missing argument and one without a value both fall back to the plugin. With "-testlab 2"
    // the id is 2; with "-testlab abc" the parse fails and the id is -1, without asking the
    // plugin.
    return value ? TryParse<int32_t>(*value).value_or(-1) : plugin->GameScenario();
}

void TestManager::TryRun() {
    if (!IsAllowed()) return;
    if (!scenarioRegister) return Diagnostics::Info("[TestLab] Does not start from testing environment");
    Diagnostics::Info("[TestLab] Start from testing environment");
    const int32_t id = GameScenario();
    CreateScenario(id);
    // The task is not awaited, so TryRun returns while the scenario is still being played.
    RunScenario(id);
}

void TestManager::CreateScenario(int32_t id) {
    // A scenario that code has already added under this id is kept, and the authored one is not
    // built. If no definition matches either, nothing is added and RunScenario logs the error.
    if (scenarioRegister->GetScenario(id)) return;
    for (const auto& definition : scenarioDefinitions) {
        if (definition->Id != id) continue;
        scenarioRegister->AddScenario(
            scenarioRegister->CreateScenario(*definition, *commandFactoryRegister, *skipConditionRegister));
        return;
    }
}

Task<> TestManager::RunScenario(int32_t id) {
    const auto scenario = scenarioRegister->GetScenario(id);
    if (!scenario) co_return Diagnostics::Error(Format("No such scenario {0} exists", id));

    // Set before the timer starts and cleared only after Run returns. If Run throws, the flag
    // stays true and the report below is skipped, so the timer is what reports the failure.
    scenarioTestRunning = true;
    // Not awaited, so that the timer runs alongside the scenario.
    WaitForScenarioFinished(scenario);
    const bool successful = co_await scenario->Run();
    scenarioTestRunning = false;
    Report(*scenario, successful);
}

// Waits out the full duration, 4 minutes by default, even when the scenario ends early; the
// cleared flag then keeps it from reporting.
Task<> TestManager::WaitForScenarioFinished(Ref<Scenario> scenario) {
    co_await ScaledDelay(TimeSpan::FromMinutes(maxScenarioDurationInMinutes));
    if (scenarioTestRunning) Report(*scenario, false);
}

// The result takes the channel list as it stands now, so a report made by the timer holds what was
// recorded up to that point.
void TestManager::Report(const Scenario& scenario, bool successful) const {
    resultProcessors->Process({successful, scenario.Title(), Tools::GetDeviceInfo(), logChannels->LogChannelList()});
}

}  // namespace Quorvel
