// The debug menu as a module of the application: its options, read afresh from the text resource
// "DebugMenu/Configs/debugMenuOptions" at each request, the records they list, the resource paths of its templates,
// and the loader that registers its services and starts it. The access code is no option: it is the developer's own
// setting developer.debug_menu_code, which is never committed, shipped, logged or shown.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/modules/Module.h"
#include "framework/serialization/CustomTable.h"

namespace Quorvel {

class IDebugMenuResourcesLoader;

/// One entry of the menu's navigation: the text of its button and the template of its section.
struct DebugSectionModel {
    static void Describe(TypeBuilder<DebugSectionModel> type);
    std::string Key;
    std::string View;
};

/// One overlay that the always-on-top section can switch on and off.
struct DebugAOTElementModel {
    static void Describe(TypeBuilder<DebugAOTElementModel> type);
    std::string Key;
    std::string View;
};

/// The same shape as a section record; nothing reads it.
struct MenuSection {
    static void Describe(TypeBuilder<MenuSection> type);
    std::string Key;
    std::string View;
};

/// A named action for the settings section, which shows none.
struct DebugSettingsAction {
    DebugSettingsAction(std::string key, std::function<void()> action)
        : Key(std::move(key)), Action(std::move(action)) {}
    std::string Key;
    std::function<void()> Action;
};

/// The options document. Keys ignore case; a getter gives its default for a missing key or a value of another kind.
class DebugMenuOptions : public CustomTable {
public:
    static constexpr int DefaultLogsCount = 1000;

    DebugMenuOptions() = default;
    explicit DebugMenuOptions(const CustomTable& table);
    /// Stores only what is given: texts and lists that are not empty, and a count above 0.
    DebugMenuOptions(std::string sequenceHandler, std::string passView, std::string password, int32_t logsCount,
                     std::vector<DebugSectionModel> sections, std::vector<DebugAOTElementModel> aot);

    std::string SequenceHandler() const { return TextOr("sequenceHandler", "FiveFingersEntrySequenceHandler"); }
    std::string PassView() const { return TextOr("passView", "DebugMenuPasswordView"); }
    /// Read only for what a document holds: the menu checks entries against the developer's setting.
    std::string Password() const { return TextOr("Password", ""); }
    /// None without a list; elements that are no record are left out.
    std::optional<std::vector<DebugSectionModel>> Sections() const;
    std::optional<std::vector<DebugAOTElementModel>> AOT() const;
    /// A value that is no whole number raises the format error.
    int32_t LogsCount() const;

private:
    std::string TextOr(std::string_view key, std::string_view fallback) const;
};

/// Resource paths of the menu's templates; "{0}" stands for a template name from the options.
namespace DebugMenuKeys {
inline constexpr std::string_view BUTTON_PATH = "DebugMenu/Prefabs/Components/DebugSectionButton";
inline constexpr std::string_view DEFAULT_CONFIG = "debugMenuOptions";
inline constexpr std::string_view AOT_VIEW_PATH_FORMAT = "DebugMenu/Prefabs/AlwaysOnTop/{0}";
inline constexpr std::string_view PREFABS_VIEW_PATH_FORMAT = "DebugMenu/Prefabs/{0}";
inline constexpr std::string_view SECTION_VIEW_PATH_FORMAT = "DebugMenu/Prefabs/Sections/{0}";
inline constexpr std::string_view SEQUENCES_VIEW_PATH_FORMAT = "DebugMenu/Prefabs/Sequences/{0}";
inline constexpr std::string_view CONTROLLER_PATH = "DebugMenu/Prefabs/DebugMenuController";
inline constexpr std::string_view ALWAYS_ON_TOP_PATH = "DebugMenu/Prefabs/DebugMenuAlwaysOnTopView";
inline constexpr std::string_view CONFIGS_FOLDER = "DebugMenu/Configs/";
/// The options that the menu reads: CONFIGS_FOLDER and DEFAULT_CONFIG.
inline constexpr std::string_view OPTIONS_PATH = "DebugMenu/Configs/debugMenuOptions";
}  // namespace DebugMenuKeys

/// Whether an entry is the developer's access code. With no code configured, nothing is.
bool IsDebugMenuCode(const std::string& entry);

class DebugMenuModule : public Module<DebugMenuModule> {
public:
    static constexpr std::string_view ModuleKey = "debugMenu";

    DebugMenuModule() : DebugMenuModule("v1") {}
    explicit DebugMenuModule(std::string stageKey);

    static Ref<DebugMenuModule> Instance();
    /// Read afresh at every call. A missing, empty or unreadable resource raises the argument error.
    static Ref<DebugMenuOptions> GetOptions();
    static Ref<DebugMenuOptions> GetOptions(std::string_view key);

protected:
    void OnPrepare(ApplicationContext& context) override;
    Task<> OnInitializeAsync() override;
};

class DebugMenuRuntimeLoader final : public Loader<DebugMenuModule> {
public:
    explicit DebugMenuRuntimeLoader(Ref<IDebugMenuResourcesLoader> resourcesLoader);

protected:
    void OnPrepare(ApplicationContext& context) override;
    Task<> OnInitializeAsync() override;

private:
    const Ref<IDebugMenuResourcesLoader> resourcesLoader;
};

}  // namespace Quorvel
