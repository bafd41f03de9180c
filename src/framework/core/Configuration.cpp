/*
 * Writes configuration addresses as paths and looks values up through two resolvers, settings
 * before configs. Both are fetched again on each call and either may be absent.
 */
#include "framework/core/Configuration.h"

#include "framework/core/ApplicationManager.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/KeysManager.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

// An empty segment and "default" give the same text and so the same hash, though == tells them
// apart.
std::string ConfigToken::ToString() const {
    return Segment.empty() ? ToStringWithDefaultSegment() : Module + "/" + Stage + "/" + Segment + "/" + Key;
}

std::string ConfigToken::ToStringWithDefaultSegment() const {
    return Module + "/" + Stage + "/default/" + Key;
}

void ConfigToken::Describe(TypeBuilder<ConfigToken> type) {
    type.Fields(FIELD(Module).Key("module"), FIELD(Stage).Key("stage"), FIELD(Segment).Key("segment"),
                FIELD(Key).Key("key"));
}

Ref<IConfigResolver> ConfigHelper::Configs() {
    return InstanceProvider::TryGet<IConfigResolver>();
}

Ref<ISettingsResolver> ConfigHelper::Settings() {
    return InstanceProvider::TryGet<ISettingsResolver>();
}

ModuleStage ConfigHelper::DefaultStage() {
    return {ApplicationManager::Name(), KeysManager::Stage()};
}

Ref<Object> ConfigHelper::GetObject(const TypeInfo& type, const ConfigToken& token) {
    const auto configs = Configs();
    if (const auto settings = Settings()) {
        // Settings are asked to create a missing value only on a server or when there is no config
        // resolver. Otherwise they must answer none, so that the lookup falls through to the
        // configs.
        const bool isOnlySource = ApplicationManager::IsServer() || !configs;
        const auto action = isOnlySource ? ResolverAction::Create : ResolverAction::Nothing;
        if (auto setting = settings->GetObject(type, token, action)) return setting;
    }
    return configs ? configs->GetObject(type, token, false) : nullptr;
}

Task<> ConfigHelper::RegisterAsync(ConfigListenerDelegate handler, std::string key, bool call) {
    if (!handler) throw ArgumentNullException("handler");
    // Registering comes before the initial call, so that no change can slip in between the two.
    if (const auto settings = Settings()) settings->Register(handler, key);
    if (call) co_await handler({});
}

}  // namespace Quorvel
