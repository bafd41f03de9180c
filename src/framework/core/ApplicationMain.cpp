/*
 * Carries an application from creation to close, one method per phase. Create publishes the
 * context, Prepare fills it and makes its locator the global one, Prepared and InitializeAsync
 * walk the modules again, and ReadyAsync opens for work; Stop and Close undo this. Each phase
 * relies on what the one before left behind, so they must run in that order. Steps and phases
 * report through ChangeStatus, which swaps the status and tells the subclass. The mutex covers the
 * swap of the context and of the cancellation source, while hooks and modules run outside it.
 */
#include "framework/core/ApplicationMain.h"

#include "framework/caching/CacheHelper.h"
#include "framework/core/Generators.h"
#include "framework/core/Messaging.h"
#include "framework/core/TimeExtensions.h"
#include "framework/core/Times.h"
#include "framework/core/VersionInfo.h"
#include "framework/io/BinaryStream.h"
#include "framework/logging/AnalyticsCollector.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/DiagnosticsCollector.h"
#include "framework/net/RequestProcessor.h"
#include "framework/texts/TextBuilder.h"
#include "framework/threading/Jobs.h"
#include "framework/threading/Locks.h"
#include "framework/threading/PerfCounter.h"
#include "framework/threading/PerformanceMonitor.h"
#include "framework/threading/Scheduler.h"
#include "framework/threading/WorkerFactory.h"

namespace Quorvel {
namespace {

constexpr int32_t HourlyTrimPercent = 30;

// The clock is read once, so the date and the hour belong to the same instant even around
// midnight. At 14:37 the result is 14:00 of that day.
DateTime StartOfHour() {
    const DateTime now = DateTime::UtcNow();
    return now.Date().AddHours(now.Hour());
}

// Resolves through InstanceProvider, so it finds the program's options only after Prepare has set
// the locator.
template <class Options>
Ref<Options> RegisteredOrDefault() {
    const auto registered = InstanceProvider::TryGet<Options>();
    return registered ? registered : Make<Options>();
}

// Lets a shutdown or a suspend go on past a failing step. Only exceptions derived from
// std::exception are held back; others still reach the caller.
void RunLogged(const std::function<void()>& action, std::string_view message = {}, LogSite site = LogSite::Current()) {
    try {
        action();
    } catch (const std::exception& error) {
        Log::Error(error, message, {}, {}, site);
    }
}

}  // namespace

// Starting from the full hour ties the housekeeping to clock hours instead of the start time. A
// program started at 10:40 counts from 10:00, so its first hourly run is due around 11:00.
ApplicationMain::ApplicationMain(ApplicationFlags flags, bool modulesInitialization)
    : flags(flags), lastHourlyTime(StartOfHour()), modulesInitialization(modulesInitialization) {}

Ref<ApplicationContext> ApplicationMain::Context() const {
    const std::lock_guard lock(mutex);
    return context;
}

// Before Create and after Stop there is no source, and the caller gets a token that is already
// canceled. Work that asks too late therefore ends at once instead of waiting for a signal that
// has already passed.
CancellationToken ApplicationMain::CancellationToken() const {
    const std::lock_guard lock(mutex);
    return cts ? cts->Token() : Quorvel::CancellationToken::Canceled();
}

// Returns the context's own list, not a copy. Code that calls modules while looping must copy it
// first, as RunModules and Stop do, because a module can change the list.
const std::vector<Ref<IModule>>& ApplicationMain::Modules() const {
    return context ? context->Modules() : CollectionHelper::EmptyList<Ref<IModule>>();
}

Ref<IDispatcher> ApplicationMain::Dispatcher() const {
    return InstanceProvider::TryGet<IDispatcher>();
}

// The exchange yields the old status and sets the new one in a single atomic step. Both can be
// equal: with two modules, Prepare reports Create to Prepare once and then Prepare to Prepare
// twice, for the second module and for the whole phase. The step is ignored here and serves
// overrides.
void ApplicationMain::ChangeStatus(ApplicationStatus to, const Step&) {
    OnChangeStatus(status.exchange(to), to);
}

Ref<ApplicationContext> ApplicationMain::Create() {
    const auto phase = Stopwatch::StartNew();
    {
        const auto scope = PerformanceMonitor::Start("OnCreate");
        // Instances of an earlier application go first, so that OnCreate doesn't start with them
        // around.
        InstanceProvider::Destroy();
        Ref<ApplicationContext> created = OnCreate();
        if (!created) created = Make<ApplicationContext>();
        // Done before the context is published, so other threads never see one that lacks the
        // framework's services.
        RegisterFrameworkServices(*created);

        const std::lock_guard lock(mutex);
        // After the swap `created` holds the previous context. It was declared before the lock and
        // so is released after it, which keeps the destructors of that context out of the mutex.
        std::swap(context, created);
        cts.emplace();
    }
    ChangeStatus(ApplicationStatus::Create, {phase.Elapsed(), "Create"});
    return context;
}

void ApplicationMain::RegisterFrameworkServices(ApplicationContext& registrations) {
    // The context belongs to the application, so a strong reference in this factory would form a
    // cycle and neither would ever be freed.
    registrations.RegisterSingleton<IApplication>([self = Weak(this)] { return self.Lock(); });
    registrations.RegisterSingleton<IVersionInfo, VersionInfo>();
    registrations.RegisterSingleton<CounterManager>();
    registrations.RegisterSingleton<JobManager>();
    registrations.RegisterSingleton<Scheduler>();
    registrations.RegisterPoolable<TextBuilder>();
    registrations.RegisterPoolable<BinaryStream>();
    registrations.RegisterSingleton<CustomCache>([] { return Make<CustomCache>("default"); });
    registrations.RegisterSingleton<IRequestProcessor, RequestProcessor>();
    registrations.Register<SocketClient, SocketClientDefault>();
    registrations.Register<IWorker, Worker>();
    registrations.Register<IPerformanceMonitor, PerformanceTree>();
    registrations.Register<ITime, SystemTime>();
    registrations.Register<IRandom, SystemRandom>();
    registrations.Register<CustomList>();
    registrations.Register<CustomTable>();
    registrations.RegisterSingleton<SafeTime>();
    registrations.RegisterSingleton<IWaiter, Waiter>();
    registrations.RegisterSingleton<SemaphoreManager>();
}

// A module added or removed during a walk would miss the phase or run it only in part, so any
// difference from the copy ends the phase. The comparison covers order as well as content.
void ApplicationMain::RequireUnchanged(const std::vector<Ref<IModule>>& walked) const {
    if (Modules() != walked) throw InvalidOperationException("The module list changed while a phase walked it.");
}

void ApplicationMain::RunModules(ApplicationStatus reported, const char* phase,
                                 const std::function<void(IModule&)>& step) {
    // A copy, since a step that changes the context's list would otherwise invalidate the loop's
    // iterators before RequireUnchanged could notice it.
    const auto walked = Modules();
    for (const auto& module : walked) {
        const auto scope = PerformanceMonitor::Start("module." + module->Key(), LogSite::Current(phase));
        const auto own = Stopwatch::StartNew();
        step(*module);
        ChangeStatus(reported, {own.Elapsed(), phase, module->Key()});
        // Checked after ChangeStatus, so a change made by the status hook is caught too.
        RequireUnchanged(walked);
    }
}

void ApplicationMain::Prepare(ApplicationContext& registrations) {
    const auto phase = Stopwatch::StartNew();
    {
        const auto scope = PerformanceMonitor::Start();
        {
            const auto hookScope = PerformanceMonitor::Start("OnPrepare");
            OnPrepare(registrations);
        }
        RunModules(ApplicationStatus::Prepare, "Prepare", [&](IModule& module) { module.Prepare(registrations); });
    }
    // Set only after the hook and the modules have made their registrations. Build and
    // RegisteredOrDefault below resolve through InstanceProvider, so they can't move above this
    // line.
    InstanceProvider::SetLocator(registrations.Locator());
    Build();
    {
        const auto scope = PerformanceMonitor::Start("InitializeProcessors");
        Log::Create(registrations.LogProcessors().Values(), RegisteredOrDefault<DiagnosticsOptions>());
        AnalyticsLog::Create(registrations.AnalyticsProcessors().Values(), RegisteredOrDefault<AnalyticsOptions>());
    }
    // Consumers are taken over last, when the modules have had their chance to add some and the
    // logs exist.
    for (const auto& [key, consumer] : registrations.MessageConsumers()) MessageProvider::Register(key, consumer);
    for (const auto& [key, consumer] : registrations.EventConsumers()) EventProvider::Register(key, consumer);
    ChangeStatus(ApplicationStatus::Prepare, {phase.Elapsed(), "Prepare"});
}

void ApplicationMain::Build() {
    // With a zero or negative interval no timer is created, and then neither the hourly work nor
    // OnTimer ever runs.
    if (context->RuntimeTimerInterval() > TimeSpan::Zero) {
        // The handler holds the application weakly, so the timer doesn't keep it alive; once it is
        // gone, a tick does nothing.
        const WorkerProcessHandler tick = [weak = Weak(this)] {
            if (const auto self = weak.Lock()) self->Tick();
            return CompletedTask();
        };
        WorkerFactory::CreateTimer("Runtime", tick, context->RuntimeTimerInterval());
    }
    InstanceProvider::Get<Scheduler>()->SetInterval(context->SchedulerTimerInterval());
}

void ApplicationMain::Tick() {
    if (DateTimeExtensions::IsOver(lastHourlyTime, TimeSpan::FromHours(1))) {
        PerfCounter::RegisterResetHourly();
        InstanceProvider::Clear(HourlyTrimPercent);
        // Set back to the full hour, not to the current time, so late ticks don't add up. A run at
        // 11:04 stores 11:00, and the next is due around 12:00 instead of 13:04.
        lastHourlyTime = StartOfHour();
        // Kept without expiry, for whoever looks at the application's state.
        CacheHelper::Add("app-hourly", Make<CachedValue<DateTime>>(lastHourlyTime));
    }
    OnTimer();
}

void ApplicationMain::Prepared() {
    const auto phase = Stopwatch::StartNew();
    {
        const auto scope = PerformanceMonitor::Start();
        // Still Prepare: the workers must not start before the whole phase is done.
        RunModules(ApplicationStatus::Prepare, "Prepared", &IModule::Prepared);
        const auto hookScope = PerformanceMonitor::Start("OnPrepared");
        OnPrepared();
    }
    ChangeStatus(ApplicationStatus::Prepared, {phase.Elapsed(), "Prepared"});
}

// Has its own loop because each module must be awaited, which the plain callbacks of RunModules
// can't do. The modules initialize one after another, and the program's hook follows when all are
// done. Without `modulesInitialization` the list is empty and only the hook runs.
Task<> ApplicationMain::InitializeAsync() {
    const auto phase = Stopwatch::StartNew();
    {
        const auto scope = PerformanceMonitor::Start();
        const auto walked = modulesInitialization ? Modules() : std::vector<Ref<IModule>>();
        for (const auto& module : walked) {
            const auto moduleScope = PerformanceMonitor::Start("module." + module->Key());
            const auto own = Stopwatch::StartNew();
            co_await module->InitializeAsync();
            ChangeStatus(ApplicationStatus::Initialize, {own.Elapsed(), "InitializeAsync", module->Key()});
            RequireUnchanged(walked);
        }
        const auto hookScope = PerformanceMonitor::Start("OnInitializeAsync");
        co_await OnInitializeAsync();
    }
    ChangeStatus(ApplicationStatus::Initialize, {phase.Elapsed(), "InitializeAsync"});
}

Task<> ApplicationMain::ReadyAsync(std::vector<std::string> listenerUris) {
    const auto phase = Stopwatch::StartNew();
    // Registered before OnReadyAsync, so that a configuration change arriving during that hook can
    // already reach OnConfigChanged. The weak reference leaves the application free to go away.
    co_await ConfigHelper::RegisterAsync([weak = Weak(this)](std::string key) {
        const auto self = weak.Lock();
        return self ? self->OnConfigChanged(std::move(key)) : CompletedTask();
    });
    {
        const auto scope = PerformanceMonitor::Start();
        co_await OnReadyAsync(std::move(listenerUris));
    }
    ChangeStatus(ApplicationStatus::Ready, {phase.Elapsed(), "ReadyAsync"});
}

void ApplicationMain::Suspend() {
    const auto phase = Stopwatch::StartNew();
    // The flag changes before the hook, so code called from OnSuspend already sees it. A failing
    // hook is logged and the status still moves on; Resume works the same way.
    ApplicationManager::SetSuspended(true);
    RunLogged([this] { OnSuspend(); });
    ChangeStatus(ApplicationStatus::Suspend, {phase.Elapsed(), "Suspend"});
}

void ApplicationMain::Resume() {
    const auto phase = Stopwatch::StartNew();
    ApplicationManager::SetSuspended(false);
    RunLogged([this] { OnResume(); });
    ChangeStatus(ApplicationStatus::Resume, {phase.Elapsed(), "Resume"});
}

void ApplicationMain::Stop() {
    const auto phase = Stopwatch::StartNew();
    std::unique_lock lock(mutex);
    // Taking the source out under the lock means that only one of several callers cancels it.
    // Cancel runs after the unlock, because a callback that asks for Context or CancellationToken
    // would otherwise block on the mutex held by its own thread.
    const auto source = std::exchange(cts, std::nullopt);
    lock.unlock();
    if (source) source->Cancel();

    // Walks a copy, as a module may alter the list while it is disposed. One failing module is
    // logged and the rest are still disposed.
    for (const auto& module : std::vector(Modules())) {
        const auto own = Stopwatch::StartNew();
        RunLogged([&] { module->Dispose(); }, "Module<" + module->Key() + ">.Dispose");
        ChangeStatus(ApplicationStatus::Stop, {own.Elapsed(), "Stop", module->Key()});
    }
    if (context) context->Modules().clear();
    OnStop();
    ChangeStatus(ApplicationStatus::Stop, {phase.Elapsed(), "Stop"});
}

void ApplicationMain::Close() {
    const auto phase = Stopwatch::StartNew();
    // Guarded apart, so that a failing hook cannot leave the workers running.
    RunLogged([this] { OnClose(); });
    RunLogged(AnalyticsLog::Destroy);
    Log::Destroy();
    RunLogged(CacheHelper::Destroy);
    RunLogged(InstanceProvider::Destroy);
    // A start that failed early has a registry that was never published.
    if (context) context->Locator()->Dispose();
    ChangeStatus(ApplicationStatus::Close, {phase.Elapsed(), "Close"});
}

void ApplicationMain::OnUnhandledException(std::string_view source, std::exception_ptr error) {
    ApplicationManager::WriteUnhandledException(source, std::move(error));
}

// Needs the context, so Create must have run. It throws at the first gap in the order below: with
// the device and the game context registered but no build, the message names IBuildConfig.
void ApplicationMain::RequireClientServices() const {
    const std::pair<const std::type_info*, const char*> required[] = {
        {&typeid(IDeviceInfo), "Register instance of IDeviceInfo!"},
        {&typeid(IGameContext), "Register instance of IGameContext!"},
        {&typeid(IBuildConfig), "Register instance of IBuildConfig!"},
        {&typeid(IDispatcher), "Register instance of IDispatcher!"},
    };
    for (const auto& [service, missing] : required) {
        if (!context->Locator()->Contains(*service)) throw ApplicationException(missing);
    }
}

Ref<ApplicationContext> ApplicationClient::OnCreate() {
    return Make<ApplicationContext>();
}

}  // namespace Quorvel
