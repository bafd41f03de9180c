/*
 * Ties the Android activity's lifecycle to handlers supplied by the game. Attaching wraps the
 * three handlers in a callback object and passes it over the Java bridge to the activity's init,
 * with the device id and the analytics address read from the settings at construction. Suspend,
 * resume and exit then arrive through that object.
 */
#include "app/root/NativeAppLifecycleManager.h"

#include "platform/device/Console.h"
#include "platform/device/Device.h"
#include "runtime/Settings.h"

namespace Tarnwick {

namespace {

constexpr std::string_view ActivityClass = "com.quorvel.QVEnginePlayerActivity";

}  // namespace

NativeAppLifecycleManager::NativeAppLifecycleManager() : analyticsUrl(Settings::Get("app.analytics_address")) {}

void NativeAppLifecycleManager::Attach(std::function<void()> suspend, std::function<void()> resume,
                                       std::function<void(const std::string&)> exit) {
    const auto callback = Make<AndroidCallback>(std::move(suspend), std::move(resume), std::move(exit));
    const Ref<Platform::IJavaBridge> bridge = Platform::JavaBridge();
    const Platform::JavaValue activity = bridge->CallStatic(std::string(ActivityClass), "getInstance", {});
    const auto* object = std::get_if<Ref<Platform::JavaObject>>(&activity);
    // Covers both a result that is no object and a null object; init is not called in either case.
    if (!object || !*object) throw Platform::JavaException("The activity has no instance.");
    bridge->Call(*object, "init", {Ref<Platform::JavaObject>(callback), Device::UniqueId(), analyticsUrl});
}

NativeAppLifecycleManager::AndroidCallback::AndroidCallback(std::function<void()> suspend, std::function<void()> resume,
                                                            std::function<void(const std::string&)> exit)
    : suspend(std::move(suspend)), resume(std::move(resume)), exit(std::move(exit)) {}

void NativeAppLifecycleManager::AndroidCallback::OnSuspend() {
    Console::Log("NativeAppLifecycleManager OnSuspend");
    // The game's handler runs before the suspension is requested; resuming goes the other way
    // round, so its handler runs after ResumeApplication. Calling an empty std::function throws,
    // so each handler is tested first.
    if (suspend) suspend();
    SuspendApplicationLater();
}

void NativeAppLifecycleManager::AndroidCallback::OnResume() {
    Console::Log("NativeAppLifecycleManager OnResume");
    ResumeApplication();
    if (resume) resume();
}

void NativeAppLifecycleManager::AndroidCallback::OnExit(const std::string& message) {
    Console::Log("NativeAppLifecycleManager OnExit");
    if (exit) exit(message);
}

}  // namespace Tarnwick
