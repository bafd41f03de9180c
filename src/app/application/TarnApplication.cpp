#include "app/application/TarnApplication.h"

#include "app/application/BuildConfig.h"
#include "debug/menu/DebugMenuOptions.h"
#include "debug/menu/DebugMenuResources.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/Generators.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/Times.h"
#include "game/info/LoadingTipsModule.h"
#include "minigames/gates/GatesApp.h"
#include "platform/device/Preferences.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/configurations/ConfigurationsModule.h"
#include "services/diagnostics/DiagnosticsModule.h"

namespace Tarnwick {

TarnApplication::TarnApplication(ApplicationFlags flags, std::optional<Guid> runId)
    : ApplicationEngine(flags, false, std::nullopt, &BuildConfig::GetLoadedEnvironment),
      initialRunId(runId.value_or(Guid::NewGuid())) {}

void TarnApplication::OnPrepare(ApplicationContext& registrations) {
    ApplicationEngine::OnPrepare(registrations);
    // Every module reads its options from the configuration that this module fetches, with the last answer kept on
    // the device. With no address configured it answers at once with what is stored, or nothing.
    registrations.RegisterModule<ConfigurationsModule>([] {
        return Make<ConfigurationsModule>("v1", ConfigMode::RemoteWithCaching)->Load<ConfigurationsRuntimeLoader>();
    });
    // The diagnostics module is the log's processor; the engine's collector already writes each record to the console.
    registrations.RegisterModule<DiagnosticsModule>(
        [] { return Make<DiagnosticsModule>("v1")->Load<DiagnosticsRuntimeLoader>(); });
    // The developer's menu over every screen, opened by a key sequence and the developer's own access code.
    registrations.RegisterModule<DebugMenuModule>([] {
        return Make<DebugMenuModule>("v1")->Load<DebugMenuRuntimeLoader>(
            [] { return Make<DebugMenuRuntimeLoader>(Make<DebugMenuResourcesLoader>()); });
    });
    // The analytics module is the analytics pipeline's processor: it uploads the records to the events service.
    registrations.RegisterModule<AnalyticsModule>(
        [] { return Make<AnalyticsModule>("v1")->Load<AnalyticsRuntimeLoader>(); });

    registrations.RegisterSingleton<IGameContext, GameContext>();
    registrations.RegisterSingleton<IBuildConfig, BuildConfig>();
    registrations.RegisterSingleton<IServerResolver, LocalServerResolver>();
    registrations.RegisterSingleton<IRandom, XorShift128p>();
    registrations.RegisterSingleton<ITime, ITime>(
        [] { return Ref<ITime>(InstanceProvider::Get<ITimeSynchronized>()); });
    registrations.RegisterSingleton<ITimeSynchronized, SafeTimeSynchronized>();
    registrations.RegisterModule<LoadingTipsModule>();
    // The engine services of the gate run, which the game itself does not register.
    registrations.RegisterModule<Gates::MiniGamesModule>(
        [] { return Make<Gates::MiniGamesModule>()->Load<Gates::MiniGamesRuntimeLoader>(); });
    // IVersionContent is left to the root, which registers the version-content client as it: a placeholder entry
    // here could only resolve to itself, and a lookup before the client exists finds none.
}

Task<> TarnApplication::OnInitializeAsync() {
    co_await ApplicationEngine::OnInitializeAsync();
    const auto context = Cast<GameContext>(InstanceProvider::Get<IGameContext>());
    const auto device = InstanceProvider::Get<IDeviceInfo>();
    device->Initialize();

    const int32_t storedUser = Preferences::GetInt(UserKey, -1);
    if (storedUser != -1) context->SetUserID(storedUser);
    context->SetCountry(FixCountry(device->Country()));
    context->SetSession(initialRunId.ToString());

    // Module initialisation is the game's own, in this order: the configuration first, as the others read it.
    if (const auto configurations = InstanceProvider::TryGet<ConfigurationsModule>()) {
        co_await configurations->InitializeAsync();
    }
    if (const auto diagnostics = InstanceProvider::TryGet<DiagnosticsModule>()) co_await diagnostics->InitializeAsync();
    if (const auto debugMenu = InstanceProvider::TryGet<DebugMenuModule>()) co_await debugMenu->InitializeAsync();
    if (const auto analytics = InstanceProvider::TryGet<AnalyticsModule>()) co_await analytics->InitializeAsync();
    if (const auto minigames = InstanceProvider::TryGet<Gates::MiniGamesModule>())
        co_await minigames->InitializeAsync();
}

}  // namespace Tarnwick
