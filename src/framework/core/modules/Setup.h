// How a module and its loaders reach what lies outside their code: configuration, settings, servers and the
// environment. They share one setup, and the container hands it to the objects that are registered with it.
#pragma once

#include <string>

#include "framework/core/Configuration.h"

namespace Quorvel {

class IServer;
class IServerResolver;
class IServiceContext;

class ISetup : public virtual Object {
public:
    virtual const Quorvel::ModuleStage& ModuleStage() const = 0;
    const std::string& Key() const { return ModuleStage().Key; }
    const std::string& Stage() const { return ModuleStage().Stage; }

    /// Finds the resolvers and announces the module's address. Until then every getter answers none.
    virtual void RegisterConfig() = 0;
    virtual Task<> RegisterConfigAsync(ConfigListenerDelegate handler, std::string key = {},
                                       bool callForInit = false) = 0;
    virtual std::string GetVariable(const std::string& key, const std::string& defaultValue = {}) const = 0;
    virtual Ref<IServer> GetServer(const std::string& key, bool throwExIfNotExists = false) const = 0;

    template <class T>
    Ref<T> GetSetting(const std::string& key, bool throwExIfNotExists = false) const {
        return Cast<T>(FindSetting(TypeOf<T>(), key, throwExIfNotExists));
    }

    /// From the settings resolver if there is one, else from the configuration resolver.
    template <class T>
    Ref<T> GetConfig(const ConfigToken& token, bool throwExIfNotExists = false) const {
        return Cast<T>(FindConfig(TypeOf<T>(), token, throwExIfNotExists));
    }
    template <class T>
    Ref<T> GetConfig(const std::string& key, const std::string& segment = {}, bool throwExIfNotExists = false) const {
        return GetConfig<T>(ConfigToken{Key(), Stage(), segment, key}, throwExIfNotExists);
    }
    /// For the stage and segment of the context's user.
    template <class T>
    Ref<T> GetConfig(const std::string& key, const Ref<IServiceContext>& context,
                     bool throwExIfNotExists = false) const {
        return GetConfig<T>(TokenFor(key, context), throwExIfNotExists);
    }

    /// Always from the configuration resolver.
    template <class T>
    Ref<T> GetRemote(const std::string& key, const std::string& segment = {}, bool throwExIfNotExists = false) const {
        return Cast<T>(FindRemote(TypeOf<T>(), {Key(), Stage(), segment, key}, throwExIfNotExists));
    }
    template <class T>
    Ref<T> GetRemote(const std::string& key, const Ref<IServiceContext>& context,
                     bool throwExIfNotExists = false) const {
        return GetRemote<T>(key, TokenFor(key, context).Segment, throwExIfNotExists);
    }

protected:
    virtual Ref<Object> FindConfig(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) const = 0;
    virtual Ref<Object> FindRemote(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) const;
    virtual Ref<Object> FindSetting(const TypeInfo& type, const std::string& key, bool throwExIfNotExists) const;

private:
    ConfigToken TokenFor(const std::string& key, const Ref<IServiceContext>& context) const;
};

class ModuleSetup : public virtual ISetup {
public:
    explicit ModuleSetup(Quorvel::ModuleStage ms) : ms(std::move(ms)) {}

    const Quorvel::ModuleStage& ModuleStage() const override { return ms; }
    void RegisterConfig() override;
    Task<> RegisterConfigAsync(ConfigListenerDelegate handler, std::string key, bool callForInit) override;
    std::string GetVariable(const std::string& key, const std::string& defaultValue) const override;
    Ref<IServer> GetServer(const std::string& key, bool throwExIfNotExists) const override;

    /// Replaces the address.
    void RegisterInternal(Quorvel::ModuleStage address) { ms = std::move(address); }

protected:
    Ref<Object> FindConfig(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) const override;
    Ref<Object> FindRemote(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) const override;
    Ref<Object> FindSetting(const TypeInfo& type, const std::string& key, bool throwExIfNotExists) const override;

private:
    Quorvel::ModuleStage ms;
    // The registry owns these, and a resolver may itself hold a setup.
    Weak<IConfigResolver> configs;
    Weak<ISettingsResolver> settings;
    Weak<IServerResolver> servers;
};

/// The container sets the setup of each such object it makes, and then initialises it.
class ISetupable : public virtual Object {
public:
    virtual Ref<ISetup> Setup() const = 0;
    virtual void SetSetup(Ref<ISetup> setup) = 0;
    virtual void Initialize() = 0;
};

class Setupable : public virtual ISetupable {
public:
    Ref<ISetup> Setup() const final { return setup; }
    void SetSetup(Ref<ISetup> value) final { setup = std::move(value); }
    void Initialize() final { OnInitialize(); }

protected:
    virtual void OnInitialize() {}

private:
    Ref<ISetup> setup;
};

}  // namespace Quorvel
