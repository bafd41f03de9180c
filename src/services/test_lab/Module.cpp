/*
 * Registers the concrete behaviours and the scenario asset of the test lab in one call; plain
 * objects that TestManager makes itself at run time, such as Scenario and Tools, are not in the
 * list.
 */
#include "services/test_lab/Module.h"

#include "runtime/TypeInfo.h"
#include "services/test_lab/CommandLineArguments.h"
#include "services/test_lab/Commands.h"
#include "services/test_lab/Results.h"
#include "services/test_lab/TestManager.h"

namespace Quorvel {

void RegisterTestLab() {
    RegisterTypes<TestManager, EditorTestLab, ScenarioDefinition, CommandLineArguments, CommandLineArgumentEnableSwitch,
                  CommandFactoryRegister, SkipConditionRegister, ClickCommandFactory, WaitCommandFactory,
                  ResultProcessors, ConsoleResultProcessor, SlackResultProcessor, LogChannels, EngineLogChannel,
                  CustomLogChannel>();
}

}  // namespace Quorvel
