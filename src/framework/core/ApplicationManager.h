// Owns the one application of the process, drives it through its phases, answers what every layer asks about it, and
// is the last resort for errors that nothing else caught. Loading and unloading belong to one thread; the rest is safe
// on any.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/CommonLocator.h"
#include "framework/core/IManager.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"

namespace Quorvel {

class ApplicationContext;
class IModule;

/// Everything from Prepared on counts as running.
enum class ApplicationStatus : int32_t {
    Undefined,
    Create,
    Prepare,
    Prepared,
    Initialize,
    Ready,
    Stop,
    Close,
    Suspend,
    Resume
};
ENUM_NAMES(ApplicationStatus, Undefined, Create, Prepare, Prepared, Initialize, Ready, Stop, Close, Suspend, Resume);

/// The kind of program.
enum class ApplicationFlags : int32_t {
    Undefined = 0,
    Editor = 1,
    Console = 2,
    Server = 4,
    Android = 8,
    IOS = 16,
    Web = 32,
    Marnipex = 64,
    HttpListener = 512,
    KestlerListener = 1024,
    Computer = 8192,
    ConsoleServer = Console | Server,
    WebServer = Web | Server,
    LiteServer = 2048 | Server,
    ContainerServer = 4096 | Server,
};
ENUM_FLAGS(ApplicationFlags, Undefined, Editor, Console, Server, Android, IOS, Web, Marnipex, HttpListener,
           KestlerListener, Computer, ConsoleServer, WebServer, LiteServer, ContainerServer);

enum class ApplicationPlatform : int32_t {
    Undefined = 0,
    Console = 1,
    Engine = 2,
    Android = 4,
    IOS = 8,
    WebGL = 16,
    Server = 32,
    ServiceFabric = 64,
    LiteServer = 128,
    Container = 256,
    Marnipex = 512
};

/// What a load does when an application already runs: fail, use that one, or replace it.
enum class ApplicationCreatorMode : int32_t { Default, CanUseExisting, Force };
enum class LoadMode : int32_t { Invoker, Logic };

/// The phases are called in the order in which they stand here.
class IApplication : public virtual ISingleton {
public:
    /// None before Create.
    virtual Ref<ApplicationContext> Context() const = 0;
    virtual ApplicationFlags Flags() const = 0;
    virtual ApplicationStatus Status() const = 0;
    /// Live from Create to Stop, and cancelled at any other time.
    virtual Quorvel::CancellationToken CancellationToken() const = 0;
    virtual const std::vector<Ref<IModule>>& Modules() const = 0;

    virtual Ref<ApplicationContext> Create() = 0;
    virtual void Prepare(ApplicationContext& context) = 0;
    virtual void Prepared() = 0;
    virtual Task<> InitializeAsync() = 0;
    virtual Task<> ReadyAsync(std::vector<std::string> listenerUris) = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;

    virtual void OnUnhandledException(std::string_view source, std::exception_ptr error) = 0;
};

using UnhandledExceptionEventDelegate = std::function<void(const std::string& source, std::exception_ptr error)>;

class ApplicationManager {
public:
    static constexpr std::string_view LOG_NEW_LINE = "$$";
    static constexpr std::string_view LOG_SEPARATOR = "##";
    static constexpr std::string_view LOG_TIME_FORMAT = "HH:mm:ss.fff";

    /// The running application, or none.
    static Ref<IApplication> Main();
    template <class T>
    static Ref<T> Get() {
        return As<T>(Main());
    }
    static ApplicationStatus Status();
    /// Throws when no application runs.
    static ApplicationFlags Flags();
    static std::string Name();
    static void SetName(std::string name);
    /// Never true in the editor or on the web.
    static bool Suspended();
    static void SetSuspended(bool suspended);

    // These read the flags as they were at the last load, even after unloading.
    static bool IsEditor() { return Has(ApplicationFlags::Editor); }
    static bool IsConsole() { return Has(ApplicationFlags::Console); }
    static bool IsServer() { return Has(ApplicationFlags::Server); }
    static bool IsAndroid() { return Has(ApplicationFlags::Android); }
    static bool IsIOS() { return Has(ApplicationFlags::IOS); }
    static bool IsWeb() { return Has(ApplicationFlags::Web); }
    static bool IsWebGL() { return IsWeb() && !IsServer(); }
    static bool IsMarnipex() { return Has(ApplicationFlags::Marnipex); }
    static bool IsInteractive();

    /// CreateAsync, then StartListeningAsync. When a phase fails, the error is reported as unhandled, the application
    /// is unloaded and the task fails with it. With no name, the machine's and the program's are used.
    static Task<Ref<IApplication>> LoadAsync(UnhandledExceptionEventDelegate onUnhandledException,
                                             Ref<IApplication> host, std::optional<std::string> name,
                                             std::vector<std::string> listenerUris = {},
                                             ApplicationCreatorMode creatorMode = ApplicationCreatorMode::Default);
    /// LoadAsync, blocking.
    static Ref<IApplication> Load(UnhandledExceptionEventDelegate onUnhandledException, Ref<IApplication> host,
                                  std::optional<std::string> name, std::vector<std::string> listenerUris = {},
                                  ApplicationCreatorMode creatorMode = ApplicationCreatorMode::Default);
    /// Runs Create, Prepare, Prepared and InitializeAsync.
    static Task<Ref<IApplication>> CreateAsync(UnhandledExceptionEventDelegate onUnhandledException,
                                               Ref<IApplication> host, std::optional<std::string> name,
                                               ApplicationCreatorMode creatorMode = ApplicationCreatorMode::Default);

    // With no host these act on the running application; with none running either, they answer none.
    static Task<Ref<IApplication>> StartListeningAsync(std::vector<std::string> listenerUris = {},
                                                       Ref<IApplication> host = nullptr);
    static Task<Ref<IApplication>> StopListeningAsync(Ref<IApplication> host = nullptr);
    /// The application stays Main unless it is named as the host.
    static Task<Ref<IApplication>> CloseAsync(Ref<IApplication> host = nullptr);
    /// Stops, closes and forgets.
    static Ref<IApplication> Unload(Ref<IApplication> host = nullptr);
    /// Unloads, and forgets the name, the flags and the handlers too.
    static void Reset();

    /// Writes a fatal-error record to the console and calls the handlers given to every load. It never throws.
    static void WriteUnhandledException(std::string_view sender, std::exception_ptr error);
    /// A handler that takes the place of the console record.
    static void SetUnhandledExceptionInternal(UnhandledExceptionEventDelegate handler);
    /// A server whose registry is published only logs the error; anywhere else it is thrown, wrapped as `source`.
    static void ProcessException(const std::string& source, std::exception_ptr error);

private:
    static bool Has(ApplicationFlags flag);
};

}  // namespace Quorvel
