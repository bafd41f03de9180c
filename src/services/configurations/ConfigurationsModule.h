// The "configurations" module: every other module reads its options through the resolver that this module chooses by
// its mode and registers. It also registers the configuration service's clients and a consumer of change messages,
// and its initialisation fetches the configuration of every module stage registered before it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/core/modules/Module.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"

namespace Quorvel {

class IMessage;

enum class ConfigMode : int32_t { Remote, RemoteWithCaching, Local, LocalFlat, Database };
ENUM_NAMES(ConfigMode, Remote, RemoteWithCaching, Local, LocalFlat, Database);

/// The entries of a configuration-change message.
struct ConfigurationsKeys {
    static constexpr std::string_view MS_ID = "msId";
    static constexpr std::string_view SEGMENT = "segment";
    static constexpr std::string_view KEYS = "keys";
    static constexpr std::string_view KEY = "key";
    static constexpr std::string_view STAGE = "stage";
    static constexpr std::string_view VERSION = "version";
};

class ConfigurationsModule : public Module<ConfigurationsModule> {
public:
    static constexpr std::string_view ModuleKey = "configurations";
    /// The longest that start-up waits for a service that neither answers nor fails.
    static constexpr TimeSpan StartupWait = TimeSpan::FromSeconds(2);
    using StorageProvider = std::function<Ref<Object>()>;

    explicit ConfigurationsModule(std::string stageKey, ConfigMode configMode = ConfigMode::Remote);
    ConfigurationsModule(std::string stageKey, std::string configRootPath, ConfigMode configMode);
    ConfigurationsModule(std::string stageKey, StorageProvider cacheStorageFnc, ConfigMode configMode);

    /// The prepared module, until it is disposed.
    static Ref<ConfigurationsModule> Instance() { return instance; }
    ConfigMode Mode() const { return mode; }

    /// <five folders above the current one>/Config/<segment>, or under the current folder when there are not five.
    static std::string GetConfigPath(const std::string& segment = "default");

    /// Fetches that module stage anew, with only those keys when some are given.
    Task<bool> UpdateAsync(ModuleStage ms, std::string segment = "*",
                           std::optional<std::vector<std::string>> keys = std::nullopt);
    /// Passes a "changed" message to the resolver; any other message is ignored.
    static Task<> OnMessageConsumerAsync(Ref<IMessage> message);

protected:
    void OnPrepare(ApplicationContext& context) override;
    Task<> OnInitializeAsync() override;
    void OnDispose() override;

private:
    std::string localConfigPath;
    StorageProvider storageFnc;
    ConfigMode mode = ConfigMode::Remote;
    static inline Ref<ConfigurationsModule> instance;
};

class ConfigurationsRuntimeLoader final : public Loader<ConfigurationsModule> {};

}  // namespace Quorvel
