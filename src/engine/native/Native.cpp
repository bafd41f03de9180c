/*
 * Connects the engine to Android through the Java bridge for sharing, alert dialogs and lifecycle
 * notices. Calls go out by class and method name; answers come back through JavaProxy classes
 * whose Invoke receives the method's name. A dialog's answer travels through one process-wide
 * completion source, which the waiting coroutine and the button handlers both use on the main
 * thread. A suspend notice reaches the application after a delay, and a shared counter lets a
 * later notice cancel it.
 */
#include "engine/native/Native.h"

#include "framework/core/ApplicationManager.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/Times.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "platform/device/Console.h"
#include "platform/device/Device.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

using Platform::JavaValue;

/// A proxy of ours for the phone's callbacks, calling one function for every method.
class Callback final : public Platform::JavaProxy {
public:
    Callback(std::string interfaceName, std::function<void(const std::string&, const std::vector<JavaValue>&)> call)
        : JavaProxy(std::move(interfaceName)), call(std::move(call)) {}

    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
        call(method, args);
        return {};
    }

private:
    std::function<void(const std::string&, const std::vector<JavaValue>&)> call;
};

/// The completion source of the dialog shown last: one per process.
std::optional<TaskCompletionSource<NativeAlertDialog::Result>>& DisplayDialogTask() {
    // Empty until the first dialog. It isn't deleted, so a press that arrives during shutdown
    // still finds a valid object.
    static auto& task = *new std::optional<TaskCompletionSource<NativeAlertDialog::Result>>;
    return task;
}

/// The three handlers, made once and shared by all dialogs. Each completes whatever dialog is open at the press.
Ref<Platform::JavaObject> ButtonHandler(ButtonType button) {
    static const auto make = [](ButtonType type, std::string line) -> Ref<Platform::JavaObject> {
        return Make<NativeAlertDialog::NativeDialogCallback>([type, line] {
            Console::Log(line);
            // The source is looked up at the press and not captured, because these static handlers
            // outlive the dialog they were first made for.
            if (const auto& open = DisplayDialogTask()) open->TrySetResult(NativeAlertDialog::Result(type));
        });
    };
    static const Ref<Platform::JavaObject> positive = make(ButtonType::Positive, "OK/Yes Button pressed");
    static const Ref<Platform::JavaObject> negative = make(ButtonType::Negative, "No Button pressed");
    static const Ref<Platform::JavaObject> neutral = make(ButtonType::Neutral, "Cancel Button pressed");
    // Any value other than Positive and Negative gets the neutral handler.
    return button == ButtonType::Positive ? positive : button == ButtonType::Negative ? negative : neutral;
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

namespace DefinitionsAndroidNativeSDK::Objects {
const std::string_view EnginePlayer = Platform::EnginePlayerClass;
const std::string_view CurrentActivity = Platform::CurrentActivityField;
}  // namespace DefinitionsAndroidNativeSDK::Objects

NativeSDK::NativeSDK() : platformSDK(Make<NativeAndroidSDK>()) {}

void NativeSDK::Share(const std::string& filePath, const std::string& subject, const std::string& message,
                      const std::string& contentType) {
    Log::Debug(Format("NativeSDK: Share({0}, {1}, {2}). Is platformSDK null {3}", filePath, subject, message,
                      BoolText(!platformSDK)));
    if (platformSDK) platformSDK->Share(filePath, subject, message, contentType);
}

Ref<Platform::JavaObject> NativeAndroidSDK::AndroidJavaObject() {
    // Made on first use and then kept. A null result isn't remembered as a failure: the next call
    // tries to create the object again.
    if (!androidJavaObject) {
        androidJavaObject =
            Platform::JavaBridge()->New(std::string(DefinitionsAndroidNativeSDK::Objects::NativeSDK), {});
    }
    return androidJavaObject;
}

void NativeAndroidSDK::Share(const std::string& filePath, const std::string& subject, const std::string& message,
                             const std::string& contentType) {
    const auto utility = AndroidJavaObject();
    Log::Debug(Format("NativeAndroidSDK: Share({0}, {1}, {2}, {3}). is AndroidJavaObject null {4}", filePath, subject,
                      message, contentType, BoolText(!utility)));
    if (utility) {
        // The Java method takes the file path third, after subject and message, while this method
        // takes it first. All are strings, so a mix-up would compile.
        Platform::JavaBridge()->Call(utility, std::string(DefinitionsAndroidNativeSDK::Methods::Share),
                                     {subject, message, filePath, contentType});
    }
}

Task<NativeAlertDialog::Result> NativeAlertDialog::ShowNativeDialogAsync(DialogParams parameters) {
    Console::Log("Header: " + parameters.Title + " Message: " + parameters.Message +
                 " Button positive=" + parameters.ButtonPositiveText);
    // From here on the completion source is touched on the main thread, where the button handlers
    // also run, so it needs no lock.
    co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
    // Set up before Java is asked to show anything, so that the first press already finds a source
    // to complete.
    DisplayDialogTask().emplace();
    const Task<Result> answered = DisplayDialogTask()->GetTask();

    const Ref<Platform::IJavaBridge> bridge = Platform::JavaBridge();
    bridge->SetDebug(true);
    const JavaValue activityValue =
        bridge->GetStatic(std::string(Platform::EnginePlayerClass), std::string(Platform::CurrentActivityField));
    const Ref<Platform::JavaObject> activity = std::get<Ref<Platform::JavaObject>>(activityValue);
    // Android allows its dialogs to be built and shown only on its UI thread, so the work is
    // packed into a Runnable. It captures copies and so doesn't lean on this coroutine's
    // variables.
    const Ref<Platform::JavaObject> build = Make<Callback>(
        "java.lang.Runnable", [bridge, activity, parameters](const std::string& method, const std::vector<JavaValue>&) {
            // Callback passes on every method it is called with, so the name has to be checked
            // here.
            if (method != "run") return;
            const auto builder = bridge->New("android.app.AlertDialog$Builder", {activity});
            // Otherwise the back key could close the dialog without a button press, and the
            // awaited task would get no answer.
            bridge->Call(builder, "setCancelable", {false});
            if (!parameters.Title.empty()) bridge->Call(builder, "setTitle", {parameters.Title});
            if (!parameters.Message.empty()) bridge->Call(builder, "setMessage", {parameters.Message});
            const std::pair<const std::string*, ButtonType> buttons[] = {
                {&parameters.ButtonPositiveText, ButtonType::Positive},
                {&parameters.ButtonNegativeText, ButtonType::Negative},
                {&parameters.ButtonNeutralText, ButtonType::Neutral}};
            // Must stay in the same order as the buttons above, since one index serves both
            // arrays. With the texts "OK", "" and "Cancel", index 1 is skipped, and only
            // setPositiveButton and setNeutralButton are called.
            constexpr const char* Setters[] = {"setPositiveButton", "setNegativeButton", "setNeutralButton"};
            for (size_t index = 0; index < std::size(buttons); ++index) {
                if (buttons[index].first->empty()) continue;
                bridge->Call(builder, Setters[index], {*buttons[index].first, ButtonHandler(buttons[index].second)});
            }
            const JavaValue dialog = bridge->Call(builder, "create", {});
            bridge->Call(std::get<Ref<Platform::JavaObject>>(dialog), "show", {});
        });
    bridge->Call(activity, "runOnUiThread", {build});
    // Suspends until a button handler completes the source, which can take as long as the user
    // does.
    co_return co_await answered;
}

NativeAlertDialog::NativeDialogCallback::NativeDialogCallback(std::function<void()> callback)
    : JavaProxy("android.content.DialogInterface$OnClickListener"), callback(std::move(callback)) {}

JavaValue NativeAlertDialog::NativeDialogCallback::Invoke(const std::string& method, const std::vector<JavaValue>&) {
    if (method == "onClick") {
        // Clicks arrive on Android's UI thread, so the handler is passed to the main thread. The
        // lambda owns a copy of it and doesn't depend on this proxy staying alive.
        InstanceProvider::Get<IDispatcher>()->MainThreadExecute([handler = callback] {
            if (handler) handler();
        });
    }
    return {};
}

AppLifecycleCallback::AppLifecycleCallback() : JavaProxy("com.quorvel.AppLifecycleCallback") {}

JavaValue AppLifecycleCallback::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    if (method == "OnSuspend") {
        OnSuspend();
    } else if (method == "OnResume") {
        OnResume();
    } else if (method == "OnExit") {
        // A missing argument, or a first one that isn't a string, becomes an empty message, so
        // OnExit runs either way.
        const auto* message = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        OnExit(message ? *message : std::string());
    }
    return {};
}

namespace {

/// The counter outlives the callback, and with it the wait that reads it.
Task<> SuspendAfter(int delayMs, std::shared_ptr<std::atomic<int64_t>> latest, int64_t expected) {
    co_await TimerDelayMs(delayMs);
    // A changed counter means that a resume or a newer suspend came during the delay, so this
    // notice no longer counts.
    if (latest->load() != expected) co_return;
    if (const auto application = ApplicationManager::Main()) application->Suspend();
}

}  // namespace

void AppLifecycleCallback::SuspendApplicationLater() {
    // The application follows later, without holding up the caller, unless it was resumed meanwhile.
    const int64_t notice = ++*generation;
    SuspendAfter(SuspendDelayMs, generation, notice).Forget();
}

void AppLifecycleCallback::ResumeApplication() {
    // Raised even when there is no application, and before Resume, so that a pending suspend can't
    // follow the resume.
    ++*generation;
    if (const auto application = ApplicationManager::Main()) application->Resume();
}

AppLifecycleManager::AndroidCallback::AndroidCallback(std::function<void()> suspend,
                                                      std::function<void(TimeSpan)> resume,
                                                      std::function<void(std::string)> exit)
    : Suspend(std::move(suspend)), Resume(std::move(resume)), Exit(std::move(exit)) {}

void AppLifecycleManager::AndroidCallback::OnSuspend() {
    Console::Log("NativeAppLifecycleManager OnSuspend");
    // Stored before the handler runs, so the time the handler takes counts as part of the
    // suspension. An empty handler throws before the application's own suspend is scheduled.
    lastSuspendTime = SafeTime::UtcNow();
    if (!Suspend) throw NullReferenceException();
    Suspend();
    SuspendApplicationLater();
}

void AppLifecycleManager::AndroidCallback::OnResume() {
    Console::Log("NativeAppLifecycleManager OnResume");
    // Measured before anything is resumed, so that work isn't counted: a suspend at 10:00:00 and a
    // resume at 10:00:45 give 45 seconds. The application resumes before the handler is called,
    // the reverse of OnSuspend, where the handler goes first.
    const TimeSpan span = SafeTime::UtcNow() - lastSuspendTime;
    ResumeApplication();
    if (!Resume) throw NullReferenceException();
    Resume(span);
}

void AppLifecycleManager::AndroidCallback::OnExit(const std::string& message) {
    Console::Log("NativeAppLifecycleManager OnExit");
    if (!Exit) throw NullReferenceException();
    Exit(message);
}

// The three functions get lifecycle notices only once the proxy has been handed to the activity's
// init. std::get throws if getInstance returns something other than a Java object, and nothing is
// attached then.
void AppLifecycleManager::Attach(std::function<void()> suspend, std::function<void(TimeSpan)> resume,
                                 std::function<void(std::string)> exit) {
    const Ref<Platform::JavaObject> callback =
        Make<AndroidCallback>(std::move(suspend), std::move(resume), std::move(exit));
    const Ref<Platform::IJavaBridge> bridge = Platform::JavaBridge();
    const JavaValue activity = bridge->CallStatic("com.quorvel.QVEnginePlayerActivity", "getInstance", {});
    bridge->Call(std::get<Ref<Platform::JavaObject>>(activity), "init", {callback, Device::UniqueId(), std::string()});
}

}  // namespace Quorvel
