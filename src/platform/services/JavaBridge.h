// The phone's own code, reached by class and method name as a phone's bridge does. The engine layer makes every call
// through it; the desktop stand-in answers the calls that the game makes with the desktop's facts, keeps a dialog
// open until it is answered, and tells a registered lifecycle listener when the window pauses, resumes and quits.
// Any thread may call.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "runtime/Object.h"

namespace Quorvel::Platform {

class JavaObject;

/// A value that crosses the bridge. A proxy is an object of ours that the phone's code calls back.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, Ref<JavaObject>>;

/// An object on the phone's side, or a proxy of ours that it calls.
class JavaObject : public virtual Object {
public:
    /// What the phone's side knows it as: a class name, or the interface that a proxy implements.
    virtual std::string ClassName() const = 0;
    /// A proxy answers a call of the phone's side. The stand-in's own objects answer the engine's calls.
    virtual JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) = 0;
};

/// One of our objects that the phone's code calls back, by method name.
class JavaProxy : public JavaObject {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName(std::move(interfaceName)) {}
    std::string ClassName() const override { return interfaceName; }

private:
    std::string interfaceName;
};

/// A native dialog's content as the stand-in keeps it while it waits for an answer.
struct OpenDialog {
    std::string Title;
    std::string Message;
    bool Cancelable = true;
    /// In the order added, with the button kind the phone gives them: -1 positive, -2 negative, -3 neutral.
    std::vector<std::pair<int32_t, std::string>> Buttons;
    std::vector<Ref<JavaObject>> Listeners;
};

class IJavaBridge : public virtual Object {
public:
    /// 0 on success, as the phone's VM answers.
    virtual int32_t AttachCurrentThread() = 0;
    virtual int32_t DetachCurrentThread() = 0;
    /// Throws what the phone's method throws, as a JavaException.
    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaValue GetStatic(const std::string& className, const std::string& field) = 0;
    virtual Ref<JavaObject> New(const std::string& className, const std::vector<JavaValue>& args) = 0;
    /// An instance call; a proxy of ours is called through Invoke.
    JavaValue Call(const Ref<JavaObject>& target, const std::string& method, const std::vector<JavaValue>& args);
    /// Turns the bridge's own debug lines on.
    virtual void SetDebug(bool enabled) = 0;
};

/// A failure on the phone's side.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The engine's player class, whose static field holds the current activity.
inline constexpr std::string_view EnginePlayerClass = "com.quorvel.engine.player.EnginePlayer";
inline constexpr std::string_view CurrentActivityField = "currentActivity";

/// The stand-in: facts of this desktop, a share that is only logged, dialogs that wait for Answer, and a lifecycle
/// listener told of the window's pauses.
class LocalJavaBridge final : public IJavaBridge {
public:
    int32_t AttachCurrentThread() override;
    int32_t DetachCurrentThread() override;
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaValue GetStatic(const std::string& className, const std::string& field) override;
    Ref<JavaObject> New(const std::string& className, const std::vector<JavaValue>& args) override;
    void SetDebug(bool enabled) override { debug = enabled; }

    /// The dialogs shown and not yet answered, oldest first.
    std::vector<OpenDialog> OpenDialogs() const;
    /// Presses the button of that kind on the oldest open dialog; false when there is none.
    bool Answer(int32_t buttonKind);
    /// What was shared, as "subject|message|path|type".
    std::vector<std::string> Shared() const;

    /// For the window: tells the lifecycle listener, if one was registered through "init".
    void NotifySuspend();
    void NotifyResume();
    void NotifyExit(const std::string& message);

    /// Attaches minus detaches so far, for tests.
    int32_t AttachedThreads() const { return attached; }

private:
    friend class LocalJavaObject;

    mutable std::recursive_mutex mutex;
    std::vector<OpenDialog> dialogs;
    std::vector<std::string> shared;
    Ref<JavaObject> lifecycleListener;
    std::atomic<int32_t> attached = 0;
    bool debug = false;
};

/// Fresh at first, and again after each reset of the world; a port or a test replaces it.
Ref<IJavaBridge>& JavaBridge();
/// The stand-in, when the bridge is it.
Ref<LocalJavaBridge> LocalBridge();

}  // namespace Quorvel::Platform
