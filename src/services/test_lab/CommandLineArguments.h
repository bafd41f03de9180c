// The switches that the game was started with: "-name", optionally followed by a value.
#pragma once

#include <optional>
#include "platform/scene/Behaviour.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

class CommandLineArguments final : public Behaviour {
public:
    static void Describe(TypeBuilder<CommandLineArguments> type);

    /// The one that was created last, or none.
    static Ref<CommandLineArguments> Instance() { return instance.Lock(); }

    static bool IsArgument(std::string_view text) { return text.size() > 1 && text.starts_with('-'); }
    static std::string GetArgumentName(std::string_view text) { return std::string(text.substr(1)); }
    bool HasArgument(const std::string& name) const { return arguments.contains(name); }
    std::optional<std::string> GetArgumentValue(const std::string& name) const { return arguments.GetOr(name); }

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void Parse(const std::vector<std::string>& words);

    static inline Weak<CommandLineArguments> instance;

    OrderedMap<std::string, std::optional<std::string>> arguments;
};

/// Its object stays active only when the game was started with the switch.
class CommandLineArgumentEnableSwitch final : public Behaviour {
public:
    static void Describe(TypeBuilder<CommandLineArgumentEnableSwitch> type);

private:
    void OnStart() override;

    std::string argument;
};

}  // namespace Quorvel
