// The configuration resolvers. A resolver holds the configuration of every registered module stage, hands it out as
// raw JSON or as typed objects that later fetches refresh in place, and tells listeners when a fetch has run. The
// three resolvers differ only in where the list of entries comes from: the configuration service with a stored
// snapshot, the service alone, or a folder of JSON files. The configurations module registers one of them.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "framework/caching/Cache.h"
#include "framework/collections/SyncTable.h"
#include "framework/core/Configuration.h"
#include "services/configurations/ModuleStageRecords.h"

namespace Quorvel {

/// Takes configuration-change messages.
class IResolver : public virtual Object {
public:
    /// True when the message's module stage is registered and its fetch succeeded.
    virtual Task<bool> OnUpdateAsync(Ref<ConfigurationChangedMessage> message) = 0;
};

/// A typed value that was handed out, with the address it was read from.
class ConfigEntity : public virtual Object {
public:
    ConfigEntity() = default;
    ConfigEntity(int32_t msId, ConfigToken token, Ref<Object> value)
        : MsId(msId), Token(std::move(token)), Value(std::move(value)) {}

    const std::string& Module() const { return Token.Module; }
    const std::string& Stage() const { return Token.Stage; }
    const std::string& Segment() const { return Token.Segment; }
    const std::string& Key() const { return Token.Key; }

    int32_t MsId = 0;
    ConfigToken Token;
    Ref<Object> Value;
};

using ConfigList = std::vector<Ref<ModuleStageSegmentConfig>>;

class ConfigResolver : public virtual IConfigResolver, public virtual IResolver {
public:
    ConfigResolver();

    static constexpr std::string_view SEGMENT_DEFAULT = "default";
    /// A failing fetch is tried again this much later, until the limit has passed since the first attempt.
    static constexpr TimeSpan RetryWait = TimeSpan::FromSeconds(5);
    static constexpr TimeSpan RetryLimit = TimeSpan::FromMinutes(1);

    /// Ends once an attempt of a fetch has failed, and stays ended; a fetch that never fails never ends it. Start-up
    /// waits for it so as not to sit through the retries.
    Task<> FirstFailedAttempt() const { return firstFailedAttempt.GetTask(); }

    std::vector<ConfigKey> Keys() const override;
    /// An empty stage is ignored. A duplicate throws when `throwIfExists`, else it is listed again.
    void Register(const ModuleStage& fs, bool throwIfExists) override;
    /// One listener per module stage; the key is not kept.
    void Register(const ModuleStage& fs, ConfigListenerDelegate handler, const std::string& key) override;
    void Register(UpdatedHandler handler) override;
    void Register(const ModuleStage& fs, ConfigListenerDelegate handler) { Register(fs, std::move(handler), {}); }

    /// The same object for the same address and type, for the life of the process.
    Ref<Object> GetObject(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) override;
    std::optional<std::string> GetRaw(const ConfigToken& token, bool throwExIfNotExists) override;
    std::optional<std::string> GetRaw(const ModuleStage& ms, const std::string& segment, const std::string& key,
                                      bool throwExIfNotExists = true);
    /// With no segment; an unregistered module stage throws.
    std::optional<std::string> GetRaw(const ModuleStage& ms, const std::string& key);

    /// Fetches every registered module stage.
    Task<bool> UpdateAsync() override;
    Task<bool> OnUpdateAsync(Ref<ConfigurationChangedMessage> message) override;
    /// Fetches those module stages, and with `msKeys` only those keys. False when nothing was received.
    Task<bool> UpdateAsync(std::vector<ModuleStageID> msIDs, std::optional<std::vector<std::string>> msKeys = {});

    /// Logs the task's failure, without waiting for it.
    static void RunAsync(Task<> task);

    const std::vector<ModuleStageID>& RegisteredModuleStages() const { return registeredModuleStages; }
    bool Initialized() const { return initialized; }
    /// "module/stage/segment/key", "default" standing for no segment.
    static std::string Address(const std::string& module, const std::string& stage, const std::string& segment,
                               const std::string& key);
    /// "c:<address>_t:<type>".
    static std::string EntityKey(const ConfigToken& token, const TypeInfo& type);

protected:
    /// The entries of a fetch; none when nothing came.
    virtual Task<std::optional<ConfigList>> GetListAsync(std::vector<ModuleStageID> msIDs) = 0;

    std::optional<std::string> Find(const ConfigToken& token, bool throwIfNotExists, bool allowLoad = true);
    bool IsRegistered(const ModuleStageID& id) const;
    /// The resolver's class name, for messages.
    std::string Name() const;

private:
    std::optional<std::string> Lookup(const std::string& address) const;
    Ref<Object> NewValue(const TypeInfo& type, const std::optional<std::string>& raw);
    void Refresh(const std::string& entityKey, const std::optional<std::vector<std::string>>& msKeys);

    std::vector<ModuleStageID> registeredModuleStages;
    SyncTable<int32_t, ConfigListenerDelegate> listenerHandlers;
    UpdatedHandler updatedHandler;
    /// Entries by address, in the process's cache "configsRaw". Entries never expire.
    Ref<Cache<std::string, Ref<ModuleStageSegmentConfig>>> cache;
    /// Handed-out values by entity key, in the process's cache "configs".
    Ref<Cache<std::string, Ref<ConfigEntity>>> cacheEntities;
    std::atomic<bool> initialized = false;
    TaskCompletionSource<> firstFailedAttempt;
};

/// The configuration service, with the last answer stored on the device: its checksum goes with each request, and it
/// stands in when the service answers none.
class ClientConfigResolver : public ConfigResolver {
public:
    static constexpr std::string_view STORAGE_KEY = "Configurations";

    /// The stored list; none when nothing is stored or what is stored cannot be read.
    static Task<std::optional<ConfigList>> GetStoredConfigs();
    /// Starts storing the list, without waiting.
    static void SaveConfigs(const ConfigList& list);
    /// The CRC-32 of the list's JSON, 0 for none.
    static int64_t Checksum(const std::optional<ConfigList>& list);

protected:
    /// Asks for every registered module stage, whatever the list says.
    Task<std::optional<ConfigList>> GetListAsync(std::vector<ModuleStageID> msIDs) override;
};

/// The configuration service alone.
class RemoteConfigResolver : public ConfigResolver {
public:
    RemoteConfigResolver() = default;
    /// The storage is kept for resolvers that cache; this one does not.
    explicit RemoteConfigResolver(std::function<Ref<Object>()> storageFnc) : storageFnc(std::move(storageFnc)) {}

protected:
    Task<std::optional<ConfigList>> GetListAsync(std::vector<ModuleStageID> msIDs) override;

private:
    std::function<Ref<Object>()> storageFnc;
};

/// JSON files under a folder: <root>/<module key>/<segment>/<key>.json, the same for every stage of a module.
class LocalConfigResolver : public ConfigResolver {
public:
    explicit LocalConfigResolver(const std::string& configPath);

    /// True when a part of the path is exactly ".bin" or ".obj".
    static bool IsForbiddenPath(const std::vector<std::string>& parts);
    /// Split at "/" and "\", empty parts kept.
    static std::vector<std::string> SplitPath(std::string_view path);

protected:
    Task<std::optional<ConfigList>> GetListAsync(std::vector<ModuleStageID> msIDs) override;

private:
    std::string configPath;
    std::vector<std::string> configPathParts;
};

}  // namespace Quorvel
