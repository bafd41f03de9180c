#include "app/root/NativeAppLifecycleManager.h"

#include "framework/core/ApplicationManager.h"
#include "platform/device/Console.h"
#include "platform/device/Device.h"
#include "runtime/Settings.h"
#include "runtime/Waits.h"

namespace Tarnwick {

namespace {

constexpr std::string_view ActivityClass = "com.quorvel.QVEnginePlayerActivity";

/// The callback outlives the wait, and with it the counter that the wait reads.
Task<> SuspendLater(Ref<NativeAppLifecycleManager::AndroidCallback> callback, int64_t expected) {
    co_await TimerDelayMs(NativeAppLifecycleManager::AndroidCallback::SuspendDelayMs);
    if (callback->Generation() != expected) co_return;
    if (const auto application = ApplicationManager::Main()) application->Suspend();
}

}  // namespace

NativeAppLifecycleManager::NativeAppLifecycleManager() : analyticsUrl(Settings::Get("app.analytics_address")) {}

void NativeAppLifecycleManager::Attach(std::function<void()> suspend, std::function<void()> resume,
                                       std::function<void(const std::string&)> exit) {
    const auto callback = Make<AndroidCallback>(std::move(suspend), std::move(resume), std::move(exit));
    const Ref<Platform::IJavaBridge> bridge = Platform::JavaBridge();
    const Platform::JavaValue activity = bridge->CallStatic(std::string(ActivityClass), "getInstance", {});
    const auto* object = std::get_if<Ref<Platform::JavaObject>>(&activity);
    if (!object || !*object) throw Platform::JavaException("The activity has no instance.");
    bridge->Call(*object, "init", {Ref<Platform::JavaObject>(callback), Device::UniqueId(), analyticsUrl});
}

NativeAppLifecycleManager::AndroidCallback::AndroidCallback(std::function<void()> suspend, std::function<void()> resume,
                                                            std::function<void(const std::string&)> exit)
    : JavaProxy("com.quorvel.AppLifecycleCallback"),
      suspend(std::move(suspend)),
      resume(std::move(resume)),
      exit(std::move(exit)) {}

Platform::JavaValue NativeAppLifecycleManager::AndroidCallback::Invoke(const std::string& method,
                                                                       const std::vector<Platform::JavaValue>& args) {
    if (method == "OnSuspend") {
        OnSuspend();
    } else if (method == "OnResume") {
        OnResume();
    } else if (method == "OnExit") {
        const auto* message = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        OnExit(message ? *message : std::string());
    }
    return {};
}

void NativeAppLifecycleManager::AndroidCallback::OnSuspend() {
    Console::Log("NativeAppLifecycleManager OnSuspend");
    const int64_t expected = ++generation;
    if (suspend) suspend();
    SuspendLater(Ref<AndroidCallback>(this), expected).Forget();
}

void NativeAppLifecycleManager::AndroidCallback::OnResume() {
    Console::Log("NativeAppLifecycleManager OnResume");
    // A resume within the wait cancels the suspend that is still pending.
    ++generation;
    if (const auto application = ApplicationManager::Main()) application->Resume();
    if (resume) resume();
}

void NativeAppLifecycleManager::AndroidCallback::OnExit(const std::string& message) {
    Console::Log("NativeAppLifecycleManager OnExit");
    if (exit) exit(message);
}

}  // namespace Tarnwick
