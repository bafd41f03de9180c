#include "services/configurations/ConfigurationsModule.h"

#include <filesystem>

#include "framework/core/ApplicationContext.h"
#include "framework/core/Messaging.h"
#include "runtime/Waits.h"
#include "services/configurations/ConfigResolver.h"
#include "services/configurations/ConfigurationServices.h"

namespace Quorvel {

ConfigurationsModule::ConfigurationsModule(std::string stageKey, ConfigMode configMode)
    : Module(ModuleStage{std::string(ModuleKey), std::move(stageKey)}), mode(configMode) {}

ConfigurationsModule::ConfigurationsModule(std::string stageKey, std::string configRootPath, ConfigMode configMode)
    : ConfigurationsModule(std::move(stageKey), configMode) {
    localConfigPath = std::move(configRootPath);
}

ConfigurationsModule::ConfigurationsModule(std::string stageKey, StorageProvider cacheStorageFnc, ConfigMode configMode)
    : ConfigurationsModule(std::move(stageKey), configMode) {
    storageFnc = std::move(cacheStorageFnc);
}

std::string ConfigurationsModule::GetConfigPath(const std::string& segment) {
    std::filesystem::path here;
    try {
        here = std::filesystem::current_path();
        std::filesystem::path above = here;
        for (int level = 0; level < 5; level++) {
            if (!above.has_parent_path() || above.parent_path() == above) throw std::runtime_error("too shallow");
            above = above.parent_path();
        }
        return (above / "Config" / segment).string();
    } catch (const std::exception&) {
        return (here / "Config" / segment).string();
    }
}

void ConfigurationsModule::OnPrepare(ApplicationContext& context) {
    if (!context.Contains<IConfigResolver>()) {
        const ConfigMode chosen = mode;
        const std::string path = localConfigPath;
        const StorageProvider storage = storageFnc;
        context.RegisterSingleton<IConfigResolver, ConfigResolver>([chosen, path, storage]() -> Ref<IConfigResolver> {
            if (chosen == ConfigMode::RemoteWithCaching) return Make<ClientConfigResolver>();
            if (chosen == ConfigMode::Local && !path.empty()) return Make<LocalConfigResolver>(path);
            return Make<RemoteConfigResolver>(storage);
        });
    }
    context.RegisterSingleton<IResolver, IResolver>([]() -> Ref<IResolver> {
        const auto resolver = InstanceProvider::TryGet<IConfigResolver>();
        return resolver ? Cast<IResolver>(resolver) : nullptr;
    });
    context.RegisterService<IConfigurationService, ConfigurationServiceInvoker>(std::string(ModuleKey));
    context.RegisterService<IConfigurationModulesService, ConfigurationModulesServiceInvoker>(std::string(ModuleKey));
    context.RegisterMessageConsumer(std::string(ModuleKey), &ConfigurationsModule::OnMessageConsumerAsync);
    instance = this;
}

// The result is not needed: without configuration every module runs on its own defaults. A service that answers is
// waited for, so that the modules after this one start with its settings. One that fails or keeps silent is not: the
// fetch goes on trying in the background for its minute, and what it brings refreshes the settings objects that were
// handed out in the meantime.
Task<> ConfigurationsModule::OnInitializeAsync() {
    const auto resolver = InstanceProvider::Get<IConfigResolver>();
    const Task<bool> update = resolver->UpdateAsync();
    std::vector<Task<>> ends{update, TimerDelay(StartupWait)};
    if (const auto own = As<ConfigResolver>(resolver)) ends.push_back(own->FirstFailedAttempt());
    co_await WhenAny(ends);
    if (update.IsCompleted()) co_await update;
}

void ConfigurationsModule::OnDispose() {
    if (instance.Get() == this) instance = nullptr;
}

Task<bool> ConfigurationsModule::UpdateAsync(ModuleStage ms, std::string segment,
                                             std::optional<std::vector<std::string>> keys) {
    const ModuleStageID id(ms);
    const auto message = Make<ConfigurationChangedMessage>(id.id, ms.Key, ms.Stage, segment, 0, keys);
    co_return co_await InstanceProvider::Get<IResolver>()->OnUpdateAsync(message);
}

Task<> ConfigurationsModule::OnMessageConsumerAsync(Ref<IMessage> message) {
    if (!message || message->Key() != ConfigurationChangedMessage::KEY) co_return;
    const auto data = CustomTable::Parse(message->Data(), ParseMode::New);
    co_await InstanceProvider::Get<IResolver>()->OnUpdateAsync(Make<ConfigurationChangedMessage>(*data));
}

}  // namespace Quorvel
