/*
 * Plays command scenarios through a TestManager built from templates, with a command line chosen
 * by the test. Start sets the switches and the scenario file, instantiates the Lab object and
 * initializes its manager; the test then calls TryRun and moves time forward with StepSeconds. The
 * outcome is read from the diagnostics and from the log channel that collects a record per
 * finished or timed-out command.
 */
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/toolkit/Button.h"
#include "services/test_lab/CommandLineArguments.h"
#include "services/test_lab/Module.h"
#include "services/test_lab/Results.h"
#include "services/test_lab/TestManager.h"
#include "support/app_services/AppServices.h"
#include "support/toolkit/InterfaceTest.h"

namespace Quorvel {
namespace {

class TestLab : public InterfaceTest {
protected:
    TestLab() { RegisterTestLab(); }
    // The command line is set through a static call and would outlast the fixture, so it is
    // emptied to keep one test's switches from reaching the next.
    ~TestLab() override { Device::SetCommandLine({}); }

    /// A run of the game with these switches, and a scenario that waits, taps "Go" and waits again.
    Ref<TestManager> Start(std::vector<std::string> arguments, std::string button = "Go") {
        // The switches and the scenario file are in place before the Lab object exists, so its
        // components find them whenever they first look.
        Device::SetCommandLine(std::move(arguments));
        // The button's name is spliced between two raw strings. A name that is not on the screen
        // gives a Click command that cannot find its target.
        Content::AddFile("assets/test_lab_scenarios.yaml", R"(
Opening(ScenarioDefinition):
  Id: 4
  Name: Opening
  Commands: [{Name: Wait, Parameter: "0.5"}, {Name: Click, Parameter: )" +
                                                               button + R"(}, {Name: Wait, Parameter: "1"}]
)");
        AddTemplates(R"(
Lab:
  Transform: {}
  CommandLineArguments: {}
  EditorTestLab: {scenario: 4}
  CommandFactoryRegister: {}
  ClickCommandFactory: {CommandId: Click}
  WaitCommandFactory: {CommandId: Wait}
  SkipConditionRegister: {}
  ResultProcessors: {subProcessors: [Console]}
  LogChannels: {logChannelList: [Commands]}
  TestManager: {commandLineArguments: ., scenarioDefinitions: [Opening], commandFactoryRegister: .,
                skipConditionRegister: ., resultProcessors: ., logChannels: ., maxScenarioDurationInMinutes: 1}
  /Console: {Transform: {}, ConsoleResultProcessor: {}}
  /Commands: {Transform: {}, CustomLogChannel: {id: Command Logs}}
)");
        // Kept in the fixture because CommandLogs searches below it; Start therefore has to run
        // before CommandLogs.
        lab = Assets::Instantiate("Lab");
        const auto manager = lab->GetComponent<TestManager>();
        manager->Initialize().Wait();
        return manager;
    }

    // Gives the record names in the order they were logged and drops their details, so a
    // comparison checks the sequence of commands as well as their outcomes.
    std::vector<std::string> CommandLogs() const {
        std::vector<std::string> names;
        for (const auto& [name, detail] :
             lab->GetTransform()->FindDescendant("Commands")->GetComponent<CustomLogChannel>()->GetLogs().Records)
            names.push_back(name);
        return names;
    }

    AppServices services;
    Ref<SceneObject> lab;
};

TEST_F(TestLab, AScenarioAskedForOnTheCommandLineTapsItsButtonAndReportsItsEnd) {
    ShowYaml("Holder: {RectTransform: {}, /Go: {size: [300, 120], Image: {RaycastTarget: true}, Button: {}}}");
    int taps = 0;
    Find<Button>("Go")->Clicked.Add([&taps] { ++taps; });
    const auto manager = Start({"tarnwick", "-testlab", "4"});
    manager->TryRun();
    // The first wait ends at 0.5 s, the button is found then and tapped at about 1.5 s, and the
    // last wait ends at about 2.5 s. One second in, the scenario is thus between finding and
    // tapping; after three seconds it is over.
    StepSeconds(1);
    EXPECT_TRUE(manager->IsScenarioTestRunning());
    EXPECT_EQ(taps, 0) << "A button is tapped a second after it is found";
    StepSeconds(2);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(manager->IsScenarioTestRunning());
    EXPECT_TRUE(diagnostics.Contains("Scenario Id: 4 Name: Opening result=FINISHED"));
    EXPECT_EQ(CommandLogs(),
              (std::vector<std::string>{"Command: 0 id: Wait -> FINISHED", "Command: 1 id: Click -> FINISHED",
                                        "Command: 2 id: Wait -> FINISHED"}));
}

TEST_F(TestLab, ACommandThatRunsOutOfTimeEndsTheScenarioAsFailed) {
    const auto manager = Start({"tarnwick", "-testlab"}, "Nowhere");
    manager->TryRun();
    StepSeconds(12);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{
                                "[TestLab] Command index: 1 Id: Click Detail: Nowhere timed out after 30 seconds"});
    EXPECT_TRUE(diagnostics.Contains("result=FAILED"));
    // The list ends with command 1: the second Wait leaves no record, because the scenario does
    // not go on after a failed command.
    EXPECT_EQ(CommandLogs(),
              (std::vector<std::string>{"Command: 0 id: Wait -> FINISHED", "Command: 1 id: Click -> TIMED OUT"}))
        << "Without an id on the command line the desktop's scenario runs, and stops at the time-out";
}

TEST_F(TestLab, OnlyAMarkedRunPlaysAndTheSwitchesAreReadOnce) {
    // There is no testlab switch here, so the run is not marked. The switch x comes twice: its
    // first value, 5, is kept, and the later 6 is dropped with a message.
    const auto manager = Start({"tarnwick", "-x", "5", "y", "-x", "6"});
    EXPECT_FALSE(manager->HasStartedFromTestingEnvironment());
    EXPECT_EQ(CommandLineArguments::Instance()->GetArgumentValue("x"), "5");
    EXPECT_TRUE(diagnostics.Contains("Argument x is already present - skipping"));
    manager->TryRun();
    EXPECT_TRUE(diagnostics.Contains("[TestLab] Does not start from testing environment"));

    // The command line is still unmarked; this time the stored preference is set and EditorTestLab
    // is asked instead of the manager.
    Preferences::SetInt("testing_environment", 1);
    EXPECT_TRUE(lab->GetComponent<EditorTestLab>()->HasStartedFromTestingEnvironment());
    // A position of 0 means that the text begins with "OS ", not merely that it contains it.
    EXPECT_EQ(Tools::GetDeviceInfo().find("OS "), 0u);
}

}  // namespace
}  // namespace Quorvel
