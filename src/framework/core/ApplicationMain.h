// The base of every program built on the framework. It registers the framework's services, takes the program's hooks
// and the modules through each phase, and runs the hourly housekeeping. The application manager owns and drives it.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ApplicationManager.h"
#include "runtime/DateTime.h"

namespace Quorvel {

class IDispatcher;

class ApplicationMain : public virtual IApplication, public virtual IDisposable {
public:
    Ref<ApplicationContext> Context() const final;
    ApplicationFlags Flags() const final { return flags; }
    void SetFlags(ApplicationFlags value) { flags = value; }
    ApplicationStatus Status() const final { return status; }
    Quorvel::CancellationToken CancellationToken() const final;
    const std::vector<Ref<IModule>>& Modules() const final;
    /// None when none is registered.
    Ref<IDispatcher> Dispatcher() const;

    // The first five catch nothing: a failing hook or module ends the phase.
    Ref<ApplicationContext> Create() final;
    /// The program must have registered a log processor and an analytics processor by its end.
    void Prepare(ApplicationContext& registrations) final;
    void Prepared() final;
    Task<> InitializeAsync() final;
    Task<> ReadyAsync(std::vector<std::string> listenerUris) final;
    void Suspend() final;
    void Resume() final;
    void Stop() final;
    void Close() final;

    void OnUnhandledException(std::string_view source, std::exception_ptr error) final;
    void Dispose() override {}

protected:
    /// Without `modulesInitialization`, the program initialises the modules it wants in OnInitializeAsync.
    ApplicationMain(ApplicationFlags flags, bool modulesInitialization);

    /// None stands for a plain context.
    virtual Ref<ApplicationContext> OnCreate() = 0;
    /// Runs before the modules prepare; every later hook runs after them.
    virtual void OnPrepare(ApplicationContext& registrations) = 0;
    /// Starts the housekeeping timer and the scheduler.
    virtual void Build();
    virtual void OnPrepared() {}
    virtual Task<> OnInitializeAsync() { return CompletedTask(); }
    virtual Task<> OnReadyAsync(std::vector<std::string> /*listenerUris*/) { return CompletedTask(); }
    virtual void OnChangeStatus(ApplicationStatus /*from*/, ApplicationStatus /*to*/) {}
    virtual Task<> OnConfigChanged(std::string /*key*/) { return CompletedTask(); }
    /// At every tick of the housekeeping timer, on its thread.
    virtual void OnTimer() {}
    virtual void OnStop() {}
    virtual void OnSuspend() {}
    virtual void OnResume() {}
    virtual void OnClose() {}

    /// The step of a phase that has just ended.
    struct Step {
        TimeSpan Duration;
        std::string_view Phase;
        /// Empty at the end of the whole phase.
        std::string ModuleKey;
    };
    virtual void ChangeStatus(ApplicationStatus to, const Step& step);

    /// Throws unless the device, the game context, the build and the dispatcher are registered.
    void RequireClientServices() const;

private:
    void RegisterFrameworkServices(ApplicationContext& registrations);
    void RunModules(ApplicationStatus reported, const char* phase, const std::function<void(IModule&)>& step);
    void RequireUnchanged(const std::vector<Ref<IModule>>& walked) const;
    void Tick();

    /// Guards the context and the source, which other threads read.
    mutable std::mutex mutex;
    Ref<ApplicationContext> context;
    std::optional<CancellationTokenSource> cts;
    std::atomic<ApplicationFlags> flags;
    std::atomic<ApplicationStatus> status{ApplicationStatus::Undefined};
    /// Only the timer touches it.
    DateTime lastHourlyTime;
    const bool modulesInitialization;
};

/// The ready-made application for a program without the engine layer.
class ApplicationClient : public ApplicationMain {
public:
    ApplicationClient(ApplicationFlags flags, bool modulesInitialization)
        : ApplicationMain(flags, modulesInitialization) {}

protected:
    Ref<ApplicationContext> OnCreate() override;
    void OnPrepare(ApplicationContext&) override {}
    void OnPrepared() override { RequireClientServices(); }
};

}  // namespace Quorvel
