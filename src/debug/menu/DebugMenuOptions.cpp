/*
 * Turns a stored text table into the menu's typed options and joins the menu to the application. A
 * request for options loads a text resource, parses it and copies the entries into a
 * DebugMenuOptions, whose getters convert a value each time they are asked. Record lists go
 * through one reader and one writer that share the field names key and view. The loader registers
 * the menu's services in OnPrepare, and its OnInitializeAsync resolves the controller from them,
 * so the registration has to come first.
 */
#include "debug/menu/DebugMenuOptions.h"

#include "debug/menu/DebugMenuController.h"
#include "debug/menu/DebugMenuResources.h"
#include "debug/menu/LogCollector.h"
#include "engine/behaviour/SingletonMono.h"
#include "engine/bridge/EngineBridge.h"
#include "engine/coroutines/CoroutineManager.h"
#include "engine/scenes/GameObjectFactory.h"
#include "framework/core/ApplicationContext.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "platform/assets/Assets.h"
#include "runtime/Errors.h"
#include "runtime/Settings.h"

namespace Quorvel {
namespace {

template <class Record>
std::optional<std::vector<Record>> ReadRecords(const CustomTable& table, std::string_view key) {
    // A missing key and a value that is no list both give nullopt, while an empty list gives an
    // empty vector, so a caller can tell the two apart.
    const CustomValue* stored = table.TryGetValue(key);
    const auto list = stored ? stored->AsList() : nullptr;
    if (!list) return std::nullopt;
    std::vector<Record> records;
    for (const CustomValue& element : *list) {
        const auto fields = element.AsTable();
        if (!fields) continue;
        const CustomValue* recordKey = fields->TryGetValue("key");
        const CustomValue* view = fields->TryGetValue("view");
        // An element is dropped only for a field that is present, not null and not text. A view of
        // 5 skips the whole record; a view that is absent or null keeps it.
        if ((recordKey && !recordKey->IsNull() && !recordKey->If<std::string>()) ||
            (view && !view->IsNull() && !view->If<std::string>())) {
            continue;
        }
        // The braces fill the members in the order of their declaration, so Record must declare
        // Key before View. With the two swapped this would still compile and exchange the texts.
        records.push_back({fields->GetString("key"), fields->GetString("view")});
    }
    return records;
}

template <class Record>
Ref<CustomList> WriteRecords(const std::vector<Record>& records) {
    const auto list = Make<CustomList>();
    for (const Record& record : records) {
        list->Items.emplace_back(CustomTable::Of({{"key", record.Key}, {"view", record.View}}));
    }
    return list;
}

}  // namespace

void DebugSectionModel::Describe(TypeBuilder<DebugSectionModel> type) {
    type.Fields(FIELD(Key), FIELD(View));
}

void DebugAOTElementModel::Describe(TypeBuilder<DebugAOTElementModel> type) {
    type.Fields(FIELD(Key), FIELD(View));
}

void MenuSection::Describe(TypeBuilder<MenuSection> type) {
    type.Fields(FIELD(Key), FIELD(View));
}

DebugMenuOptions::DebugMenuOptions(const CustomTable& table) {
    // Names and kinds are not checked here; a value of the wrong kind shows only when a getter
    // reads it.
    for (const auto& [key, value] : table) Add(key, value);
}

DebugMenuOptions::DebugMenuOptions(std::string sequenceHandler, std::string passView, std::string password,
                                   int32_t logsCount, std::vector<DebugSectionModel> sections,
                                   std::vector<DebugAOTElementModel> aot) {
    // What is left out stays absent, so the getters fall back: an empty passView reads back as
    // "DebugMenuPasswordView", a logsCount of 0 or -5 as 1000, and an empty list as nullopt.
    if (!sequenceHandler.empty()) Add("sequenceHandler", sequenceHandler);
    if (!passView.empty()) Add("passView", passView);
    if (!password.empty()) Add("Password", password);
    if (logsCount > 0) Add("logsCount", logsCount);
    if (!sections.empty()) Add("sections", WriteRecords(sections));
    if (!aot.empty()) Add("aot", WriteRecords(aot));
}

std::string DebugMenuOptions::TextOr(std::string_view key, std::string_view fallback) const {
    const CustomValue* stored = TryGetValue(key);
    const auto* text = stored ? stored->If<std::string>() : nullptr;
    // A stored empty text is still text and is returned as it is, without the fallback.
    return text ? *text : std::string(fallback);
}

std::optional<std::vector<DebugSectionModel>> DebugMenuOptions::Sections() const {
    return ReadRecords<DebugSectionModel>(*this, "sections");
}

std::optional<std::vector<DebugAOTElementModel>> DebugMenuOptions::AOT() const {
    return ReadRecords<DebugAOTElementModel>(*this, "aot");
}

int32_t DebugMenuOptions::LogsCount() const {
    const CustomValue* stored = TryGetValue("logsCount");
    // Null counts as absent and gives 1000. Text is parsed, so "250" gives 250, and other kinds
    // are converted. No range is applied, so a document's 0 or negative number reaches the caller.
    if (!stored || stored->IsNull()) return DefaultLogsCount;
    if (const auto* text = stored->If<std::string>()) return Quorvel::Parse<int32_t>(*text);
    return stored->Convert<int32_t>();
}

bool IsDebugMenuCode(const std::string& entry) {
    // The setting is looked up at each check and must be tested before it is dereferenced. The
    // comparison is exact: case and surrounding spaces count.
    const auto code = Settings::Find("developer.debug_menu_code");
    return code && entry == *code;
}

DebugMenuModule::DebugMenuModule(std::string stageKey)
    : Module(ModuleStage{std::string(ModuleKey), std::move(stageKey)}) {}

Ref<DebugMenuModule> DebugMenuModule::Instance() {
    return InstanceProvider::Get<DebugMenuModule>();
}

namespace {

Ref<DebugMenuOptions> ReadOptions(const std::string& path) {
    const auto resource = Assets::Load<TextAsset>(path);
    // The three failures, no resource, empty text and text that does not parse, all end as a null
    // table and so in one error. Each call parses anew, so a caller's changes to its options do
    // not reach the next caller.
    const auto table = resource && !resource->Text.empty() ? CustomTable::TryParse(resource->Text) : nullptr;
    if (!table) throw ArgumentException("The debug menu's options at " + path + " are missing or unreadable.");
    return Make<DebugMenuOptions>(*table);
}

}  // namespace

Ref<DebugMenuOptions> DebugMenuModule::GetOptions() {
    return ReadOptions(std::string(DebugMenuKeys::OPTIONS_PATH));
}

Ref<DebugMenuOptions> DebugMenuModule::GetOptions(std::string_view key) {
    // The folder already ends in a slash, so the key is simply appended: "debugMenuOptions" gives
    // the same path as the overload without a key.
    return ReadOptions(std::string(DebugMenuKeys::CONFIGS_FOLDER) + std::string(key));
}

void DebugMenuModule::OnPrepare(ApplicationContext&) {}

Task<> DebugMenuModule::OnInitializeAsync() {
    try {
        co_await ModuleBase::OnInitializeAsync();
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        // A failed start is logged and the task still completes normally, so whoever awaits it
        // sees only a cancellation.
        Log::Error(error, {}, {}, {}, LogSite{"OnInitializeAsync", "DebugMenuModule"});
    }
}

DebugMenuRuntimeLoader::DebugMenuRuntimeLoader(Ref<IDebugMenuResourcesLoader> loader)
    : resourcesLoader(std::move(loader)) {}

void DebugMenuRuntimeLoader::OnPrepare(ApplicationContext& context) {
    context.RegisterSingleton<IGameObjectFactory, GameObjectFactory>(
        [] { return MonoSingletonActivator::InstanceActivator<GameObjectFactory>(); });
    context.RegisterSingleton<IEngineBridge, EngineBridge>(
        [] { return MonoSingletonActivator::InstanceActivator<EngineBridge>(); });
    context.RegisterSingleton<ICoroutineManager, CoroutineManager>();
    context.RegisterSingleton<ILogCollector, LogCollector>();
    // Each lambda holds its own reference to the resources loader, so it does not depend on this
    // object staying alive.
    context.RegisterSingleton<IDebugMenuResourcesLoader, IDebugMenuResourcesLoader>(
        [loader = resourcesLoader] { return loader; });
    context.RegisterSingleton<IDebugMenuController, DebugMenuController>([loader = resourcesLoader] {
        return DebugMenuSingletonActivator::InstanceActivator<DebugMenuController>(
            loader, std::string(DebugMenuKeys::CONTROLLER_PATH));
    });
    context.RegisterSingleton<IDebugMenuAlwaysOnTopView, DebugMenuAlwaysOnTopView>([loader = resourcesLoader] {
        return DebugMenuSingletonActivator::InstanceActivator<DebugMenuAlwaysOnTopView>(
            loader, std::string(DebugMenuKeys::ALWAYS_ON_TOP_PATH));
    });
}

Task<> DebugMenuRuntimeLoader::OnInitializeAsync() {
    try {
        // Resolving the controller can search the scenes and create an object from a template, so
        // the switch to the main thread comes before it.
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        const auto controller = InstanceProvider::Get<IDebugMenuController>();
        co_await controller->InitAsync();
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnInitializeAsync", "DebugMenuRuntimeLoader"});
    }
}

}  // namespace Quorvel
