// How configuration is addressed and asked for. The configuration module implements the resolver.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/CommonLocator.h"
#include "runtime/Task.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

class CustomTable;
template <class T>
const TypeInfo& TypeOf();

/// A module's address: its key ("diagnostics") and the stage of its configuration ("v1").
struct ModuleStage {
    std::string Key;
    std::string Stage;

    bool operator==(const ModuleStage&) const = default;
    size_t GetHashCode() const { return std::hash<std::string>()(ToString()); }
    std::string ToString() const { return Key + "-" + Stage; }
};

/// The address of one configuration entry, written "analytics/v1/default/shared".
struct ConfigToken {
    std::string Module;
    std::string Stage;
    std::string Segment;
    std::string Key;

    bool IsDefaultSegment() const { return Segment.empty() || Segment == "default"; }
    bool operator==(const ConfigToken&) const = default;
    size_t GetHashCode() const { return std::hash<std::string>()(ToString()); }
    std::string ToString() const;
    std::string ToStringWithDefaultSegment() const;

    static void Describe(TypeBuilder<ConfigToken> type);
};

struct ConfigKey {
    ModuleStage FS;
    std::string Segment;
    std::string Key;
};

/// What the caller of a settings resolver wants when nothing is configured.
enum class ResolverAction : int32_t { Nothing, Create, Throw };

/// Takes the key that changed; an initial call has none. It may be called on any thread.
using ConfigListenerDelegate = std::function<Task<>(std::string key)>;

class IConfig : public virtual Object {
public:
    virtual void FillFrom(const CustomTable& table) = 0;
};

class IConfigSection : public virtual IConfig {
public:
    /// The key of the entry that this object stands for.
    virtual std::string Key() const = 0;
};

class IConfigResolver : public virtual ISingleton {
public:
    using UpdatedHandler = std::function<Task<>(std::vector<ModuleStage>, std::vector<std::string>)>;

    virtual std::vector<ConfigKey> Keys() const { return {}; }
    /// Starts serving a module address.
    virtual void Register(const ModuleStage& ms, bool throwIfExists) = 0;
    virtual void Register(const ModuleStage& ms, ConfigListenerDelegate handler, const std::string& key) = 0;
    virtual void Register(UpdatedHandler updatedHandler) = 0;
    virtual Ref<Object> GetObject(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) = 0;
    virtual std::optional<std::string> GetRaw(const ConfigToken& token, bool throwExIfNotExists) = 0;
    /// Refreshes the configuration, and says whether that succeeded.
    virtual Task<bool> UpdateAsync() = 0;

    template <class T>
    Ref<T> Get(const ConfigToken& token, bool throwExIfNotExists = false) {
        return Cast<T>(GetObject(TypeOf<T>(), token, throwExIfNotExists));
    }
    template <class T>
    Ref<T> Get(const ModuleStage& ms, const std::string& segment, const std::string& key,
               bool throwExIfNotExists = false) {
        return Get<T>({ms.Key, ms.Stage, segment, key}, throwExIfNotExists);
    }
};

class ISettingsResolver : public virtual ISingleton {
public:
    virtual void Register(ConfigListenerDelegate handler, const std::string& key) = 0;
    virtual Ref<Object> GetObject(const TypeInfo& type, const ConfigToken& token, ResolverAction action) = 0;

    template <class T>
    Ref<T> Get(const ConfigToken& token, ResolverAction action) {
        return Cast<T>(GetObject(TypeOf<T>(), token, action));
    }
};

/// Configuration for code that has no module setup. The default address is the application's name and the stage from
/// the environment.
class ConfigHelper {
public:
    // Either may be none.
    static Ref<IConfigResolver> Configs();
    static Ref<ISettingsResolver> Settings();

    /// None when the value is missing.
    template <class T>
    static Ref<T> Get(const std::string& key, const std::string& segment = {}) {
        return Get<T>(DefaultStage(), key, segment);
    }
    template <class T>
    static Ref<T> Get(const ModuleStage& ms, const std::string& key, const std::string& segment = {}) {
        return Cast<T>(GetObject(TypeOf<T>(), {ms.Key, ms.Stage, segment, key}));
    }

    /// Listens to the settings resolver, if there is one; an empty key means every key. With `call`, the handler also
    /// runs once now.
    static Task<> RegisterAsync(ConfigListenerDelegate handler, std::string key = {}, bool call = false);

private:
    static ModuleStage DefaultStage();
    static Ref<Object> GetObject(const TypeInfo& type, const ConfigToken& token);
};

}  // namespace Quorvel
