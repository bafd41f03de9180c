/*
 * Turns the words of the process command line into named arguments with optional values. OnCreated
 * publishes the object as the shared instance and parses once, after which the map is only read.
 * The switch component looks that instance up when it starts, so the instance must exist by then.
 */
#include "services/test_lab/CommandLineArguments.h"

#include "platform/device/Device.h"
#include "runtime/Diagnostics.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void CommandLineArguments::Describe(TypeBuilder<CommandLineArguments> type) {
    type.Base<Behaviour>();
}

void CommandLineArguments::OnCreated() {
    instance = this;
    Diagnostics::Info("CommandLineArguments: started with: " + Text::Join(",", Device::CommandLine()));
    Parse(Device::CommandLine());

    std::string lines;
    for (const auto& [name, value] : arguments) lines += name + " " + value.value_or("") + "\n";
    Diagnostics::Info("CommandLineArguments: filled with:\n" + lines);
}

// A newer object may have taken over the instance, so it is cleared only while it still points
// here.
void CommandLineArguments::OnDestroyed() {
    if (instance.Get() == this) instance = nullptr;
}

void CommandLineArguments::Parse(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (!IsArgument(words[i])) continue;
        const std::string name = GetArgumentName(words[i]);
        std::optional<std::string> value;
        // The next word is consumed as the value unless it has a leading dash: "-testlab 2 -fast"
        // gives testlab the value 2 and fast none, while "-testlab -1" gives two arguments without
        // values.
        if (i + 1 < words.size() && !words[i + 1].starts_with('-')) value = words[++i];
        if (!arguments.TryAdd(name, value)) Diagnostics::Warning("Argument " + name + " is already present - skipping");
    }
}

void CommandLineArgumentEnableSwitch::Describe(TypeBuilder<CommandLineArgumentEnableSwitch> type) {
    type.Base<Behaviour>().Fields(FIELD(argument));
}

void CommandLineArgumentEnableSwitch::OnStart() {
    const auto arguments = CommandLineArguments::Instance();
    if (!arguments) {
        Diagnostics::Error(
            "Cannot process CommandLineArgumentSwitch, CommandLineArguments instance is null, check for "
            "CommandLineArguments presence in scene");
        // The object keeps the active state it had.
        return;
    }
    GetSceneObject()->SetActive(arguments->HasArgument(argument));
}

}  // namespace Quorvel
