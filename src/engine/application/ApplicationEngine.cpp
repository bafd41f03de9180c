/*
 * Supplies the engine's implementations of framework services and checks the result. The
 * constructor only stores the trace sections and the environment getter; OnPrepare registers
 * factories that read them back when a service is resolved. Those factories reach the application
 * through a weak handle, so they do not keep it alive and must cope with its being gone.
 * OnPrepared has to come after all registrations, the derived application's included, because it
 * resolves services through InstanceProvider.
 */
#include "engine/application/ApplicationEngine.h"

#include "engine/device/DeviceInfo.h"
#include "engine/diagnostics/EngineLogCollector.h"
#include "engine/io/Storage.h"
#include "engine/threading/Dispatcher.h"
#include "engine/threading/EngineWaiter.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/AnalyticsCollector.h"
#include "framework/logging/DiagnosticsCollector.h"
#include "framework/logging/LogMessage.h"
#include "framework/net/RequestProcessor.h"
#include "platform/device/Console.h"
#include "platform/device/Device.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

// Asking for the service here turns a forgotten registration into an error that names it, before
// other code needs the service.
template <class T>
void RequireService(std::string_view missingMessage) {
    if (!InstanceProvider::TryGet<T>()) throw ApplicationException(std::string(missingMessage));
}

}  // namespace

ApplicationEngine::ApplicationEngine(ApplicationFlags flags, bool modulesInitialization,
                                     std::optional<std::vector<std::string>> traceSections,
                                     EnvironmentGetter environment)
    : ApplicationMain(flags, modulesInitialization),
      traceSections(std::move(traceSections)),
      environmentFnc(std::move(environment)) {}

void ApplicationEngine::OnUnhandledException(const std::string& source, std::exception_ptr error) {
    Console::Error(Format("Unhandled exception! Source: {0}\n{1}", source, DescribeError(error)));
}

Ref<ApplicationContext> ApplicationEngine::OnCreate() {
    return Make<ApplicationContext>();
}

void ApplicationEngine::OnPrepare(ApplicationContext& registrations) {
    registrations.RegisterSingleton<IWaiter, EngineWaiter>();
    registrations.RegisterSingleton<DiagnosticsOptions>([self = Weak(this)]() -> Ref<DiagnosticsOptions> {
        const auto application = self.Lock();
        // Empty both when the application is gone and when it was given no sections; either way
        // the options below get an empty set of sections.
        const auto sections = application ? application->traceSections : std::nullopt;
        return Make<DiagnosticsOptions>(TimeSpan::FromMilliseconds(200), TimeSpan::FromSeconds(1), 100,
                                        PubSubFlags::BreakInSusspend, false,
                                        sections.value_or(DiagnosticsOptions::Sections{}),
                                        std::set<LogMessageType>{LogMessageType::Error, LogMessageType::Warning});
    });
    registrations.RegisterSingleton<AnalyticsOptions>([] {
        return Make<AnalyticsOptions>(TimeSpan::FromMilliseconds(200), 100, PubSubFlags::BreakInSusspend,
                                      std::vector<std::string>{});
    });
    registrations.RegisterSingleton<IStorage, Storage>([self = Weak(this)]() -> Ref<IStorage> {
        const auto application = self.Lock();
        // Thrown when the storage is resolved, not while OnPrepare runs, so an application without
        // an environment getter can still register everything.
        if (!application || !application->environmentFnc) throw InvalidOperationException("No server environment.");
        // The lower-cased name of the enumerator becomes the folder name, so renaming an
        // enumerator moves the storage to another folder.
        const std::string subfolder = Text::ToLower(EnumName(application->environmentFnc()));
        return Make<Storage>(Device::DataFolder(), subfolder);
    });
    registrations.RegisterSingleton<IDeviceInfo, DeviceInfo>();
    registrations.RegisterSingleton<IDispatcher, Quorvel::Dispatcher>();
    // The consumer's event stream is too chatty for the request log.
    registrations.RegisterSingleton<IRequestProcessor, ClientRequestProcessor>(
        [] { return Make<ClientRequestProcessor>(std::vector<std::string>{"/consumer"}); });
    EngineLogCollector::Join();
}

// OnPrepare supplies the device info and the dispatcher; the game context and the build config
// must come from the derived application. The storage is not resolved here, so its missing getter
// goes unnoticed at this point.
void ApplicationEngine::OnPrepared() {
    RequireService<IDeviceInfo>("Register instance of IDeviceInfo!");
    RequireService<IGameContext>("Register instance of IGameContext!");
    RequireService<IBuildConfig>("Register instance of IBuildConfig!");
    RequireService<IDispatcher>("Register instance of IDispatcher!");
}

}  // namespace Quorvel
