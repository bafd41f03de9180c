// The desktop's stand-in for the phone's own code.
#include "platform/services/JavaBridge.h"

#include <optional>

#include "platform/device/Device.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/Diagnostics.h"
#include "runtime/Scheduler.h"

namespace Quorvel::Platform {
namespace {

constexpr std::string_view UtilClass = "com.quorvel.Util";
constexpr std::string_view ActivityClass = "com.quorvel.QVEnginePlayerActivity";
// Java's binary name for a nested class uses '$'. Names are compared as plain strings, so a '.'
// there would make New throw.
constexpr std::string_view BuilderClass = "android.app.AlertDialog$Builder";
constexpr std::string_view SignInClass = "com.quorvel.auth.GoogleLogin";
constexpr std::string_view SignInUnavailable = "Sign-in is not available on this device.";

// A missing argument and one of another type both read as a default value: an empty string, false
// or an empty reference. Nothing is converted, so a number where text is expected reads as "".
// Callers therefore check a reference before invoking it.
template <class T>
T Argument(const std::vector<JavaValue>& args, size_t index) {
    if (index >= args.size()) return T{};
    const T* value = std::get_if<T>(&args[index]);
    return value ? *value : T{};
}

// Being noreturn, it can end a function that returns a JavaValue without a return statement after
// it.
[[noreturn]] void NoSuchMethod(std::string_view className, std::string_view method) {
    throw JavaException("java.lang.NoSuchMethodError: " + std::string(className) + "." + std::string(method));
}

}  // namespace

/// The stand-in's own objects: the utility object, the activity, a dialog builder and a dialog.
class LocalJavaObject final : public JavaObject {
public:
    // The bridge is held by plain reference, so it must outlive the object.
    LocalJavaObject(LocalJavaBridge& bridge, std::string className) : bridge(bridge), className(std::move(className)) {}

    std::string ClassName() const override { return className; }

    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
        if (className == UtilClass && method == "Share") return Share(args);
        if (className == ActivityClass) return OnActivity(method, args);
        if (className == BuilderClass) return OnBuilder(method, args);
        if (className == SignInClass) return OnSignIn(method, args);
        if (className == "android.app.AlertDialog" && method == "show") {
            const std::lock_guard lock(bridge.mutex);
            // Queues a copy at the back; Answer serves the front, so the dialog shown first is
            // answered first.
            bridge.dialogs.push_back(dialog);
            return {};
        }
        NoSuchMethod(className, method);
    }

    // Filled by the builder's setters and copied into the dialog on "create".
    OpenDialog dialog;

private:
    JavaValue Share(const std::vector<JavaValue>& args) {
        const std::lock_guard lock(bridge.mutex);
        // Keeps one line per call, with missing arguments left empty: the arguments "a" and "b"
        // alone give "a|b||".
        bridge.shared.push_back(Argument<std::string>(args, 0) + "|" + Argument<std::string>(args, 1) + "|" +
                                Argument<std::string>(args, 2) + "|" + Argument<std::string>(args, 3));
        if (bridge.debug) Diagnostics::Info("Shared " + Argument<std::string>(args, 2));
        return {};
    }

    JavaValue OnActivity(const std::string& method, const std::vector<JavaValue>& args) {
        // The runnable runs on the calling thread and has finished when this returns. No lock is
        // held, so it may call the bridge again.
        if (method == "runOnUiThread") {
            // The desktop's interface thread is its main thread.
            if (const auto runnable = Argument<Ref<JavaObject>>(args, 0)) runnable->Invoke("run", {});
            return {};
        }
        if (method == "init") {
            // The listener is shared with the Notify methods, which read it under the same lock. A
            // second "init" replaces the first listener.
            const std::lock_guard lock(bridge.mutex);
            bridge.lifecycleListener = Argument<Ref<JavaObject>>(args, 0);
            return {};
        }
        NoSuchMethod(className, method);
    }

    /// The desktop has no account to sign in with, and says so to every attempt.
    JavaValue OnSignIn(const std::string& method, const std::vector<JavaValue>& args) {
        if (method == "Initialize") return {};
        if (method == "LogOut") return false;
        if (method == "Login") {
            // The failure is reported inside the Login call, so the caller must be ready for it
            // before Login returns.
            if (const auto callback = Argument<Ref<JavaObject>>(args, 0)) {
                callback->Invoke("onGoogleLoginFailure", {std::string(SignInUnavailable)});
            }
            return {};
        }
        NoSuchMethod(className, method);
    }

    JavaValue OnBuilder(const std::string& method, const std::vector<JavaValue>& args) {
        const Ref<JavaObject> self(this);
        if (method == "setCancelable") {
            dialog.Cancelable = Argument<bool>(args, 0);
        } else if (method == "setTitle") {
            dialog.Title = Argument<std::string>(args, 0);
        } else if (method == "setMessage") {
            dialog.Message = Argument<std::string>(args, 0);
        } else if (method == "setPositiveButton" || method == "setNegativeButton" || method == "setNeutralButton") {
            // These are the button numbers of Android's DialogInterface, and the listener gets the
            // same number back in onClick.
            const int32_t kind = method == "setPositiveButton" ? -1 : method == "setNegativeButton" ? -2 : -3;
            dialog.Buttons.emplace_back(kind, Argument<std::string>(args, 0));
            // Pushed even when empty: Answer pairs Buttons and Listeners by index, so both lists
            // must grow together.
            dialog.Listeners.push_back(Argument<Ref<JavaObject>>(args, 1));
        } else if (method == "create") {
            const auto created = Make<LocalJavaObject>(bridge, "android.app.AlertDialog");
            // The dialog gets a snapshot; later calls on the builder do not reach it.
            created->dialog = dialog;
            return Ref<JavaObject>(created);
        } else {
            NoSuchMethod(className, method);
        }
        return self;
    }

    LocalJavaBridge& bridge;
    std::string className;
};

JavaValue IJavaBridge::Call(const Ref<JavaObject>& target, const std::string& method,
                            const std::vector<JavaValue>& args) {
    if (!target) throw JavaException("java.lang.NullPointerException");
    return target->Invoke(method, args);
}

// There is no Java machine to attach to, so only a balance is kept, and 0 reports success as in
// JNI.
int32_t LocalJavaBridge::AttachCurrentThread() {
    ++attached;
    return 0;
}

int32_t LocalJavaBridge::DetachCurrentThread() {
    --attached;
    return 0;
}

// Answers are matched by class and then by method; whatever matches none falls through to
// NoSuchMethod at the end. Each answer is built with an explicit type, because a variant read by
// exact type, as in Argument, yields nothing for another one.
JavaValue LocalJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                      const std::vector<JavaValue>& args) {
    if (className == UtilClass) {
        if (method == "getCountry") return Device::Region();
        if (method == "getLanguage") return Device::Language();
        // The desktop plays offline.
        if (method == "getConnectionType") return std::string("NONE");
        if (method == "getInstallerPackageName") return std::string();
        if (method == "getPlayServicesEnabled") return int32_t{0};
        if (method == "getTimeSinceStartup") return static_cast<int64_t>(Clock::Elapsed().TotalMilliseconds());
        if (method == "getAdvertisingId") return std::string();
        if (method == "getInstallReferrer") {
            // As with Login, the callback hears of the failure before this call returns.
            if (const auto callback = Argument<Ref<JavaObject>>(args, 0)) {
                callback->Invoke("OnInstallReferrerFailed",
                                 {std::string("The install referrer is not available on this device.")});
            }
            return {};
        }
    }
    if (className == ActivityClass) {
        // Each call makes a new object, yet all of them act on the same listener, because "init"
        // stores it in the bridge.
        if (method == "getInstance") return Ref<JavaObject>(Make<LocalJavaObject>(*this, className));
        if (method == "setUserID" || method == "setEventParameters") return {};
        if (method == "getRequestedEnvironment") return std::string();
    }
    if (className == SignInClass && method == "getInstance") {
        return Ref<JavaObject>(Make<LocalJavaObject>(*this, className));
    }
    NoSuchMethod(className, method);
}

JavaValue LocalJavaBridge::GetStatic(const std::string& className, const std::string& field) {
    if (className == EnginePlayerClass && field == CurrentActivityField) {
        // The object carries ActivityClass rather than the class asked for, since Invoke picks its
        // handler by that name.
        return Ref<JavaObject>(Make<LocalJavaObject>(*this, std::string(ActivityClass)));
    }
    throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field);
}

// Constructor arguments are ignored. An AlertDialog cannot be made here, only through the
// builder's "create".
Ref<JavaObject> LocalJavaBridge::New(const std::string& className, const std::vector<JavaValue>&) {
    if (className == UtilClass || className == BuilderClass) return Make<LocalJavaObject>(*this, className);
    throw JavaException("java.lang.ClassNotFoundException: " + className);
}

// Returns a copy, so the caller can go through it without the lock.
std::vector<OpenDialog> LocalJavaBridge::OpenDialogs() const {
    const std::lock_guard lock(mutex);
    return dialogs;
}

bool LocalJavaBridge::Answer(int32_t buttonKind) {
    std::unique_lock lock(mutex);
    if (dialogs.empty()) return false;
    // Copied, because the erase below destroys the queued one while its listener is still needed.
    const OpenDialog dialog = dialogs.front();
    for (size_t index = 0; index < dialog.Buttons.size(); ++index) {
        // A button without a listener counts as no match. With buttons -1 and -2, both listened
        // to, Answer(-2) passes index 0 and invokes index 1; Answer(-3) returns false and leaves
        // the dialog open.
        if (dialog.Buttons[index].first != buttonKind || !dialog.Listeners[index]) continue;
        dialogs.erase(dialogs.begin());
        // Released before the callback, which may show another dialog and so take this lock
        // itself.
        lock.unlock();
        dialog.Listeners[index]->Invoke("onClick", {std::monostate{}, buttonKind});
        return true;
    }
    return false;
}

std::vector<std::string> LocalJavaBridge::Shared() const {
    const std::lock_guard lock(mutex);
    return shared;
}

void LocalJavaBridge::NotifySuspend() {
    std::unique_lock lock(mutex);
    // The local reference keeps the listener alive once the lock is gone, even if "init" replaces
    // it meanwhile. Invoking it unlocked lets it call the bridge. Before any "init" nothing
    // happens.
    const Ref<JavaObject> listener = lifecycleListener;
    lock.unlock();
    if (listener) listener->Invoke("OnSuspend", {});
}

void LocalJavaBridge::NotifyResume() {
    std::unique_lock lock(mutex);
    const Ref<JavaObject> listener = lifecycleListener;
    lock.unlock();
    if (listener) listener->Invoke("OnResume", {});
}

void LocalJavaBridge::NotifyExit(const std::string& message) {
    std::unique_lock lock(mutex);
    const Ref<JavaObject> listener = lifecycleListener;
    lock.unlock();
    if (listener) listener->Invoke("OnExit", {message});
}

Ref<IJavaBridge>& JavaBridge() {
    // The holder is allocated and never freed, so it stays usable while other statics are
    // destroyed at exit. It is returned by reference, so a caller can put another bridge in its
    // place.
    static auto& bridge = *new Ref<IJavaBridge>;
    if (!bridge) {
        bridge = Make<LocalJavaBridge>();
        // The hook empties the holder, and the next call then makes a new bridge and sets the hook
        // again.
        FrameLoop::SetResetHook("java-bridge", [] { bridge = nullptr; });
    }
    return bridge;
}

Ref<LocalJavaBridge> LocalBridge() {
    return As<LocalJavaBridge>(JavaBridge());
}

}  // namespace Quorvel::Platform
