/*
 * Holds the one application of the process and drives it through loading, stopping and closing. A
 * load publishes the host, runs its phases in order and, when one fails, reports the error,
 * unloads and rethrows. State shared by all callers sits in one process-wide object, whose gate
 * keeps loads and stops from overlapping. CreateAsync takes the gate and StartListeningAsync gives
 * it back, so a successful first call must be followed by the second. Errors that nobody caught
 * end up in WriteUnhandledException, which writes a record or calls a replacement and then informs
 * the handlers.
 */
#include "framework/core/ApplicationManager.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "framework/core/ExceptionExtensions.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "framework/threading/Locks.h"
#include "framework/threading/PerformanceMonitor.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

constexpr std::string_view ManagerName = "Quorvel.Frameworks.ApplicationManager";

/// A value that any thread may read or replace.
template <class T>
class Guarded {
public:
    // Returns a copy, so the caller can use or invoke the value without holding the mutex.
    T Get() const {
        const std::lock_guard lock(mutex);
        return value;
    }
    void Set(T replacement) {
        const std::lock_guard lock(mutex);
        // The old value moves into the parameter, which is destroyed after the lock is released.
        // If its destructor comes back to this object, it doesn't deadlock.
        std::swap(value, replacement);
    }

private:
    mutable std::mutex mutex;
    T value{};
};

struct ProcessState {
    Guarded<Ref<IApplication>> App;
    Guarded<std::string> Name;
    std::atomic<ApplicationFlags> Flags{};
    std::atomic<bool> Suspended{false};
    Guarded<UnhandledExceptionEventDelegate> OverrideHandler;
    Guarded<std::vector<UnhandledExceptionEventDelegate>> Handlers;
    // Also tells whether OnTerminate is installed: null means it is not.
    std::terminate_handler PreviousTerminate = nullptr;
    /// One load, stop or close at a time. A load holds it from CreateAsync until StartListeningAsync ends.
    AsyncSemaphore Gate{1, 1};
    std::mutex LoadHoldMutex;
    // Kept here and not in a local variable, because the hold has to outlive CreateAsync and is
    // given back by another call.
    SemaphoreAutoRelease LoadHold;
};

constexpr TimeSpan GateWait = TimeSpan::FromSeconds(15);

/// Never destroyed, as destructors of other statics may ask it.
ProcessState& State() {
    static auto& state = *new ProcessState;
    return state;
}

// A terminate handler must not return, so this ends in abort in every case. Without a current
// exception, as when a joinable thread is destroyed, no record is written.
[[noreturn]] void OnTerminate() {
    if (const auto error = std::current_exception()) ApplicationManager::WriteUnhandledException(ManagerName, error);
    std::abort();
}

// Waits up to GateWait for a load or stop in progress, then turns the timeout into a
// SynchronizationLockException. The gate opens again when the returned object is released.
SemaphoreAutoRelease EnterGate() {
    try {
        return SemaphoreSlimExtensions::UsingWait(State().Gate, GateWait);
    } catch (const TimeoutException&) {
        throw SynchronizationLockException("The lock could not be acquired.");
    }
}

void HoldGateForLoad(SemaphoreAutoRelease held) {
    const std::lock_guard lock(State().LoadHoldMutex);
    State().LoadHold = std::move(held);
}

/// Lets the next caller through the gate; nothing when no load holds it.
void ReleaseLoadGate() {
    const std::lock_guard lock(State().LoadHoldMutex);
    State().LoadHold.Release();
}

// A failure is logged and not passed on, so that the close which follows a stop still takes place.
void StopApplication(const Ref<IApplication>& application) {
    try {
        if (application) application->Stop();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, {"StopListeningAsync", "ApplicationManager"});
    }
}

/// Unloads while the caller already holds the gate, which a stop of its own would wait for in vain.
void UnloadWithinGate(const Ref<IApplication>& application) {
    StopApplication(application);
    ApplicationManager::CloseAsync(application).Result();
}

// Does nothing when already installed. A second call would otherwise save OnTerminate as its own
// predecessor, and the original handler could not be restored.
void WatchUncaughtErrors() {
    if (!State().PreviousTerminate) State().PreviousTerminate = std::set_terminate(OnTerminate);
}

void StopWatchingUncaughtErrors() {
    if (State().PreviousTerminate) std::set_terminate(std::exchange(State().PreviousTerminate, nullptr));
}

std::string DefaultName() {
    char machine[256] = {};
    // One byte is held back because a truncated host name may come without a terminator; the
    // zeroed last byte then ends the string. Host "alpha" running "server" gives "alpha-server".
    gethostname(machine, sizeof machine - 1);
    return std::string(machine) + "-" + program_invocation_short_name;
}

// Reads, extends and writes back in separate lockings, so two adds at once could lose one.
// CreateAsync calls it with the gate held, which keeps loads from doing that.
void AddHandler(UnhandledExceptionEventDelegate handler) {
    if (!handler) return;
    auto handlers = State().Handlers.Get();
    handlers.push_back(std::move(handler));
    State().Handlers.Set(std::move(handlers));
}

void WriteLine(std::FILE* stream, const std::string& text) {
    std::fprintf(stream, "%s\n", text.c_str());
    // Flushed at once, since abort may follow and need not write out buffered output.
    std::fflush(stream);
}

void WriteFatalRecord(std::string_view sender, const std::exception_ptr& error) {
    const std::string message = ExceptionExtensions::ToMessage(error);
    const std::string trace = ExceptionExtensions::ToTrace(error);
    const auto application = ApplicationManager::Main();
    // Anything but a plain web server gets a readable block of several lines on stdout. The web
    // server gets a single record on stderr.
    if (!application || application->Flags() != ApplicationFlags::WebServer) {
        return WriteLine(stdout, Format("\n<<\n[FATAL_ERROR] sender: {0}\n{1}\n{2}>>", sender, message, trace));
    }
    const std::string time = DateTime::UtcNow().ToString(ApplicationManager::LOG_TIME_FORMAT);
    const std::string record =
        Text::Join(ApplicationManager::LOG_SEPARATOR, {time, "Error", "", std::string(sender), message, trace});
    // Line breaks are replaced after joining, so those in the message and the trace are both
    // covered and the record stays on one line. The final break is added afterwards and survives.
    WriteLine(stderr, Text::Replace(record, "\n", ApplicationManager::LOG_NEW_LINE) + "\n");
}

/// Called while the error of a failed load is being handled.
void AbandonLoad(const Ref<IApplication>& application) {
    // Read before the unload, which moves the status on to Stop and Close. It names the last step
    // that completed, not the one that failed: an error in the first module's Prepare still shows
    // Create.
    const ApplicationStatus status = application ? application->Status() : ApplicationStatus::Undefined;
    ApplicationManager::WriteUnhandledException("ApplicationManager.Load-" + ToString(status),
                                                std::current_exception());
    UnloadWithinGate(application);
}

void MakeRoomFor(ApplicationCreatorMode creatorMode) {
    const auto running = ApplicationManager::Main();
    if (!running) return;
    if (creatorMode != ApplicationCreatorMode::Force) {
        throw ApplicationException("Application '" + TypeOf(*running).FullName() + "' already exists!");
    }
    UnloadWithinGate(running);
}

// Always rethrows, unlike RunPhase, because without a context the later phases have nothing to
// work on. The original error travels inside the new one.
Ref<ApplicationContext> CreateContext(IApplication& host) {
    try {
        return host.Create();
    } catch (const std::exception&) {
        throw ApplicationException("Create", std::current_exception());
    }
}

// Whether a failed phase ends the load is decided by ProcessException: it either throws again or
// logs, and then the load continues.
void RunPhase(const std::string& name, const std::function<void()>& phase) {
    try {
        phase();
    } catch (const std::exception&) {
        ApplicationManager::ProcessException(name, std::current_exception());
    }
}

}  // namespace

Ref<IApplication> ApplicationManager::Main() {
    return State().App.Get();
}

ApplicationStatus ApplicationManager::Status() {
    // The local reference keeps the application alive between the check and the call, even if
    // another thread closes it meanwhile.
    const auto application = Main();
    return application ? application->Status() : ApplicationStatus::Undefined;
}

ApplicationFlags ApplicationManager::Flags() {
    const auto application = Main();
    if (!application) throw ArgumentNullException("ApplicationFlags");
    return application->Flags();
}

std::string ApplicationManager::Name() {
    return State().Name.Get();
}

void ApplicationManager::SetName(std::string name) {
    State().Name.Set(std::move(name));
}

// The stored flag is kept as set, but editor and web programs never count as suspended.
bool ApplicationManager::Suspended() {
    return State().Suspended && !IsEditor() && !IsWeb();
}

void ApplicationManager::SetSuspended(bool suspended) {
    State().Suspended = suspended;
}

// Tests the copy that CreateAsync took from the host, whereas Flags asks the application itself. A
// later SetFlags on the application doesn't show here, and the copy stays after a close until the
// next load or Reset.
bool ApplicationManager::Has(ApplicationFlags flag) {
    return HasFlag(State().Flags.load(), flag);
}

// The presence of a display variable is enough; its content isn't looked at.
bool ApplicationManager::IsInteractive() {
    return isatty(STDIN_FILENO) || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

Task<Ref<IApplication>> ApplicationManager::LoadAsync(UnhandledExceptionEventDelegate onUnhandledException,
                                                      Ref<IApplication> host, std::optional<std::string> name,
                                                      std::vector<std::string> listenerUris,
                                                      ApplicationCreatorMode creatorMode) {
    // The result is passed on instead of `host`, because CanUseExisting may have returned the
    // application that was already running.
    const auto application = co_await CreateAsync(onUnhandledException, host, name, creatorMode);
    co_return co_await StartListeningAsync(listenerUris, application);
}

// Blocks the calling thread until the whole load has finished, and passes its errors on.
Ref<IApplication> ApplicationManager::Load(UnhandledExceptionEventDelegate onUnhandledException, Ref<IApplication> host,
                                           std::optional<std::string> name, std::vector<std::string> listenerUris,
                                           ApplicationCreatorMode creatorMode) {
    return LoadAsync(onUnhandledException, host, name, listenerUris, creatorMode).Result();
}

Task<Ref<IApplication>> ApplicationManager::CreateAsync(UnhandledExceptionEventDelegate onUnhandledException,
                                                        Ref<IApplication> host, std::optional<std::string> name,
                                                        ApplicationCreatorMode creatorMode) {
    // Checked before the gate is taken, so a missing host leaves nothing to release or unload.
    if (!host) throw ArgumentNullException("host");
    try {
        HoldGateForLoad(EnterGate());
        // The gate stays held on this return too, and StartListeningAsync releases it. The new
        // handler isn't added, as the existing application keeps those it has.
        if (creatorMode == ApplicationCreatorMode::CanUseExisting && Main()) co_return Main();
        AddHandler(std::move(onUnhandledException));
        const auto scope = PerformanceMonitor::Start();
        SetName(name ? Text::Trim(*name) : DefaultName());
        MakeRoomFor(creatorMode);
        // Published before its first phase, so that hooks and error reports find it through Main,
        // and so does the cleanup below if a phase fails.
        State().App.Set(host);
        State().Flags = host->Flags();
        WatchUncaughtErrors();

        const Ref<ApplicationContext> context = CreateContext(*host);
        RunPhase("Prepare", [&] { host->Prepare(*context); });
        RunPhase("Prepared", [&] { host->Prepared(); });
        // Written out instead of using RunPhase, whose plain callback can't await.
        try {
            co_await host->InitializeAsync();
        } catch (const std::exception&) {
            ProcessException("InitializeAsync", std::current_exception());
        }
    } catch (const std::exception&) {
        // The unload comes before the release, so no other load can start while the failed
        // application is still being taken down.
        AbandonLoad(Main());
        ReleaseLoadGate();
        throw;
    }
    co_return host;
}

Task<Ref<IApplication>> ApplicationManager::StartListeningAsync(std::vector<std::string> listenerUris,
                                                                Ref<IApplication> host) {
    const auto application = host ? host : Main();
    if (!application) co_return nullptr;
    try {
        const auto scope = PerformanceMonitor::Start();
        co_await application->ReadyAsync(listenerUris);
    } catch (const std::exception&) {
        AbandonLoad(application);
        ReleaseLoadGate();
        throw;
    }
    ReleaseLoadGate();
    co_return application;
}

// Waits for the gate, so it doesn't stop an application in the middle of its load. When the wait
// times out, the error is reported and the application is returned without having been stopped.
Task<Ref<IApplication>> ApplicationManager::StopListeningAsync(Ref<IApplication> host) {
    const auto application = host ? host : Main();
    if (!application) co_return nullptr;
    try {
        const SemaphoreAutoRelease held = EnterGate();
        StopApplication(application);
    } catch (const std::exception&) {
        WriteUnhandledException(ManagerName, std::current_exception());
    }
    co_return application;
}

Task<Ref<IApplication>> ApplicationManager::CloseAsync(Ref<IApplication> host) {
    const auto application = host ? host : Main();
    if (!application) co_return nullptr;
    // Withdrawn before Close runs, so that Main no longer hands out an application that is being
    // torn down.
    if (host == Main()) State().App.Set(nullptr);
    try {
        application->Close();
        StopWatchingUncaughtErrors();
    } catch (const std::exception&) {
        WriteUnhandledException(ManagerName, std::current_exception());
    }
    co_return application;
}

Ref<IApplication> ApplicationManager::Unload(Ref<IApplication> host) {
    // An omitted host becomes the running application here. Passing that result on lets CloseAsync
    // recognize it as the published one and withdraw it.
    const auto application = StopListeningAsync(std::move(host)).Result();
    return CloseAsync(application).Result();
}

void ApplicationManager::Reset() {
    // Must come first: a load that never reached StartListeningAsync still holds the gate, and the
    // stop inside Unload would wait the full 15 seconds for it.
    ReleaseLoadGate();
    Unload();
    SetName({});
    SetSuspended(false);
    SetUnhandledExceptionInternal(nullptr);
    State().Flags = ApplicationFlags::Undefined;
    State().Handlers.Set({});
}

// A replacement takes the place of the written record only; the handlers are called either way.
// They run on a copy of the list, with no lock held. If one throws, those after it are skipped and
// the failure goes to stderr on a single line, so standard exceptions don't leave this method.
void ApplicationManager::WriteUnhandledException(std::string_view sender, std::exception_ptr error) {
    try {
        const std::string source(sender);
        if (const auto replacement = State().OverrideHandler.Get()) {
            replacement(source, error);
        } else {
            WriteFatalRecord(source, error);
        }
        for (const auto& handler : State().Handlers.Get()) handler(source, error);
    } catch (const std::exception& failure) {
        const auto* own = dynamic_cast<const Exception*>(&failure);
        const std::string text = Format("{0} >> {1}", failure.what(), own ? own->StackTrace() : "");
        WriteLine(stderr, Text::Replace(text, "\n", " "));
    }
}

// Null brings back the built-in record.
void ApplicationManager::SetUnhandledExceptionInternal(UnhandledExceptionEventDelegate handler) {
    State().OverrideHandler.Set(std::move(handler));
}

// Only a server whose InstanceProvider is ready carries on after a failed phase. There an error in
// Prepared is logged and InitializeAsync still runs; elsewhere the ApplicationException ends the
// load and CreateAsync unloads the host.
void ApplicationManager::ProcessException(const std::string& source, std::exception_ptr error) {
    if (!InstanceProvider::IsReady() || !IsServer()) throw ApplicationException(source, std::move(error));
    Log::Error(error, {}, source);
}

}  // namespace Quorvel
