#include "framework/core/modules/Setup.h"

#include "framework/core/ExceptionExtensions.h"
#include "framework/core/KeysManager.h"
#include "framework/core/services/Servers.h"
#include "framework/core/services/ServiceContext.h"

namespace Quorvel {

Ref<Object> ISetup::FindRemote(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) const {
    return FindConfig(type, token, throwExIfNotExists);
}

Ref<Object> ISetup::FindSetting(const TypeInfo& type, const std::string& key, bool throwExIfNotExists) const {
    return FindConfig(type, {Key(), Stage(), {}, key}, throwExIfNotExists);
}

ConfigToken ISetup::TokenFor(const std::string& key, const Ref<IServiceContext>& context) const {
    if (!context) throw ArgumentNullException("context");
    const auto user = context->User();
    if (!user) throw ParameterException("context", "User");
    return {Key(), user->Stage().empty() ? Stage() : user->Stage(), user->Segment(), key};
}

void ModuleSetup::RegisterConfig() {
    configs = InstanceProvider::TryGet<IConfigResolver>();
    settings = InstanceProvider::TryGet<ISettingsResolver>();
    servers = InstanceProvider::TryGet<IServerResolver>();
    if (configs) configs->Register(ms, true);
}

Task<> ModuleSetup::RegisterConfigAsync(ConfigListenerDelegate handler, std::string key, bool callForInit) {
    if (!handler) throw ArgumentNullException("handler");
    if (configs) configs->Register(ms, handler, key);
    if (settings) settings->Register(handler, key);
    if (callForInit) co_await handler({});
}

std::string ModuleSetup::GetVariable(const std::string& key, const std::string& defaultValue) const {
    const std::string value = KeysManager::Get(key.c_str());
    return value.empty() ? defaultValue : value;
}

Ref<IServer> ModuleSetup::GetServer(const std::string& key, bool throwExIfNotExists) const {
    const auto server = servers ? servers->Find(key) : nullptr;
    if (server || !throwExIfNotExists) return server;
    if (!servers) throw ArgumentNullException("key", "Quorvel.Frameworks.Runtime.IServerResolver not registered!");
    throw ArgumentNullException("key", "Not found in resolvers 'server' for '" + key + "'!");
}

Ref<Object> ModuleSetup::FindConfig(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) const {
    if (!settings) return FindRemote(type, token, throwExIfNotExists);
    return settings->GetObject(type, token,
                               !configs && throwExIfNotExists ? ResolverAction::Throw : ResolverAction::Nothing);
}

Ref<Object> ModuleSetup::FindRemote(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) const {
    return configs ? configs->GetObject(type, token, throwExIfNotExists) : nullptr;
}

Ref<Object> ModuleSetup::FindSetting(const TypeInfo& type, const std::string& key, bool throwExIfNotExists) const {
    if (!settings) return nullptr;
    return settings->GetObject(type, {.Key = key}, throwExIfNotExists ? ResolverAction::Throw : ResolverAction::Create);
}

}  // namespace Quorvel
