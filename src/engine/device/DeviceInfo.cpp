/*
 * Gathers device facts, mainly by calling static Java methods over the bridge, and keeps a running
 * sum of the time spent suspended. DeviceInfo forwards to a plug-in wrapper and reads a boot
 * clock; its Initialize runs the plug-in's first and then fills its own fields, so the cached
 * getters are empty until then. The static calls on the phone's classes meet in Invoke, which ties
 * the thread to the Java VM for the length of one call. The install referrer takes a longer way: a
 * proxy object goes out as an argument, and the phone calls it back later. AppSuspend and
 * AppResume work as a pair over one shared timestamp.
 */
#include "engine/device/DeviceInfo.h"

#include <time.h>

#include "engine/threading/Dispatcher.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "platform/device/Device.h"
#include "runtime/Encoding.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

using Platform::JavaValue;

// Renders arguments for the warning in Invoke: the string "a", the number 5 and a Java object
// become "[a, 5, object]". The two integer widths are separate alternatives of the variant, so
// each needs its own branch.
std::string ArgumentsText(const std::vector<JavaValue>& args) {
    std::vector<std::string> texts;
    for (const JavaValue& value : args) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            texts.push_back(*text);
        } else if (const auto* number = std::get_if<int32_t>(&value)) {
            texts.push_back(std::to_string(*number));
        } else if (const auto* wide = std::get_if<int64_t>(&value)) {
            texts.push_back(std::to_string(*wide));
        } else {
            texts.emplace_back("object");
        }
    }
    return "[" + Text::Join(", ", texts) + "]";
}

/// The attach, call and detach of one static call.
JavaValue Invoke(const std::string& className, const std::string& methodName, const std::vector<JavaValue>& args,
                 bool typed) {
    constexpr LogSite site{"CallStatic", "AndroidJavaInvoker"};
    // Without a dispatcher the thread counts as the main one, so the call goes ahead with neither
    // attach nor detach and only the warning tells of it.
    bool isMain = true;
    if (const auto dispatcher = InstanceProvider::TryGet<IDispatcher>()) {
        isMain = dispatcher->IsMainThread();
    } else if (typed) {
        Log::Warning(Format("Called {0}.{1} with args: {2} before IDispatcher is awailable - unable to determine "
                            "correct thread! Make sure call is from main thread or it may cause the application to "
                            "crash!",
                            className, methodName, ArgumentsText(args)),
                     {}, {}, site);
    } else {
        Log::Warning(
            "Called before IDispatcher is awailable - unable to determine correct thread! Make sure call is from main "
            "thread or it may cause the application to crash!",
            {}, {}, site);
    }
    const Ref<Platform::IJavaBridge> bridge = Platform::JavaBridge();
    // Any result but 0 is a failure. The throw comes before the call, so there is no attachment to
    // undo.
    if (!isMain && bridge->AttachCurrentThread() != 0) {
        throw Exception("Attach the current thread to a Java (Dalvik) VM failed!");
    }
    // The exception is parked here so that the detach below runs after a failed call as well as
    // after a good one. Letting it fly straight out would leave the thread attached.
    std::exception_ptr failure;
    JavaValue result;
    try {
        result = bridge->CallStatic(className, methodName, args);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed detach is logged and not thrown: the call is over by now, and its result or its own
    // exception must still reach the caller.
    if (!isMain && bridge->DetachCurrentThread() != 0) {
        Log::Error("Deatach the current thread from a Java (Dalvik) VM failed!", {}, {}, site);
    }
    if (failure) std::rethrow_exception(failure);
    return result;
}

/// The query between the first and the second "?", URL-decoded; a pair without exactly one "=" is skipped.
std::optional<std::map<std::string, std::string>> GetURLParams(const std::string& address) {
    const std::vector<std::string> pieces = Text::Split(address, '?');
    // No "?" gives nullopt, which callers can tell from the empty map of an address whose query
    // holds no usable pair.
    if (pieces.size() < 2) return std::nullopt;
    std::map<std::string, std::string> table;
    for (const std::string& pair : Text::Split(pieces[1], '&', Text::SplitOptions::RemoveEmpty)) {
        const std::vector<std::string> parts = Text::Split(pair, '=');
        if (parts.size() != 2) continue;
        // Decoding comes after both splits, so an encoded "%26" or "%3D" inside a value stays part
        // of it. A repeated key keeps its last value: "a=1&a=2" gives 2.
        table[Percent::DecodeForm(parts[0])] = Percent::DecodeForm(parts[1]);
    }
    return table;
}

/// The referrer proxy that the phone's code calls back.
class ReferrerCallback final : public Platform::JavaProxy {
public:
    explicit ReferrerCallback(std::function<void(UtilWrapper::ReferrerResult)> callback)
        : JavaProxy("com.quorvel.InstallReferrerCallback"), referrerCallback(std::move(callback)) {}

    // The method names are compared as the strings stand, and "Referer" in the success name is
    // spelled differently from "Referrer" in the failure name. A name that matches neither is
    // ignored, and the phone gets an empty value back in every case.
    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
        if (method == "OnInstallRefererSuccess") {
            UtilWrapper::ReferrerResult result{Get<std::string>(args, 0), Get<int64_t>(args, 1), Get<int64_t>(args, 2)};
            Log::Debug(Format("InstallReferrerCallback OnSuccess. uri:{0}, clickTime: {1}, installTime: {2}",
                              result.Url, result.ClickTime, result.InstallTime),
                       {}, {}, {"OnInstallRefererSuccess", "UtilWrapper"});
            // Comes after the log line, as the move empties the result.
            if (referrerCallback) referrerCallback(std::move(result));
        } else if (method == "OnInstallReferrerFailed") {
            Log::Error("InstallReferrerCallback OnFailed. Message:" + Get<std::string>(args, 0), {}, {},
                       {"OnInstallReferrerFailed", "UtilWrapper"});
        }
        return {};
    }

private:
    template <class T>
    static T Get(const std::vector<JavaValue>& args, size_t index) {
        // A missing argument or one of another type reads as T's default. The type must match
        // exactly: an int32_t where int64_t is asked for gives 0 and is not widened.
        const T* value = index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
        return value ? *value : T{};
    }

    std::function<void(UtilWrapper::ReferrerResult)> referrerCallback;
};

}  // namespace

namespace AndroidJavaInvoker {

void CallStatic(const std::string& className, const std::string& methodName, const std::vector<JavaValue>& args) {
    // The last argument picks the short warning text for a call made before the dispatcher exists;
    // the result is dropped.
    Invoke(className, methodName, args, false);
}

JavaValue CallStaticValue(const std::string& className, const std::string& methodName,
                          const std::vector<JavaValue>& args) {
    return Invoke(className, methodName, args, true);
}

}  // namespace AndroidJavaInvoker

namespace UtilWrapper {
namespace {

// A std::string made once for the calls below, since CallStatic takes a const std::string& and a
// string_view does not convert to one by itself.
const std::string Class(CLASS_NAME);

}  // namespace

std::string GetCountry() {
    return AndroidJavaInvoker::CallStatic<std::string>(Class, "getCountry");
}
std::string GetLanguage() {
    return AndroidJavaInvoker::CallStatic<std::string>(Class, "getLanguage");
}
std::string GetConnectionType() {
    return AndroidJavaInvoker::CallStatic<std::string>(Class, "getConnectionType");
}
std::string GetInstallerPackageName() {
    return AndroidJavaInvoker::CallStatic<std::string>(Class, "getInstallerPackageName");
}
int32_t GetPlayServicesEnabled() {
    return AndroidJavaInvoker::CallStatic<int32_t>(Class, "getPlayServicesEnabled");
}
int64_t GetTimeSinceStartup() {
    return AndroidJavaInvoker::CallStatic<int64_t>(Class, "getTimeSinceStartup");
}
std::string GetAdvertisingId() {
    return AndroidJavaInvoker::CallStatic<std::string>(Class, "getAdvertisingId");
}

void GetInstallReferrer(std::function<void(ReferrerResult)> callback) {
    // Covers a failed attach as well as a failed call. The caller gets no exception and no
    // callback then, only the log entry.
    try {
        const Ref<Platform::JavaObject> proxy = Make<ReferrerCallback>(std::move(callback));
        AndroidJavaInvoker::CallStatic(Class, "getInstallReferrer", {proxy});
    } catch (const std::exception& error) {
        Log::Error(Format("InstallReferrer exception: {0}", DescribeError(error)), {}, {},
                   {"GetInstallReferrer", "UtilWrapper"});
    }
}

}  // namespace UtilWrapper

namespace QVEnginePlayerActivityWrapper {

void setUserId(const std::string& userId) {
    AndroidJavaInvoker::CallStatic(std::string(CLASS_NAME), "setUserID", {userId});
}

void setEventParameters(const std::string& environment, const std::string& deviceId, const std::string& userId,
                        const std::string& version) {
    // The four values are matched by position and are all strings, so the compiler would not
    // notice two of them swapped.
    AndroidJavaInvoker::CallStatic(std::string(CLASS_NAME), "setEventParameters",
                                   {environment, deviceId, userId, version});
}

std::string getRequestedEnvironment() {
    return AndroidJavaInvoker::CallStatic<std::string>(std::string(CLASS_NAME), "getRequestedEnvironment");
}

}  // namespace QVEnginePlayerActivityWrapper

bool AndroidPluginWrapper::Initialize() {
    Log::Debug("Initialize device info");
    // Only an exception makes the result false. A missing or mistyped answer becomes an empty
    // string or 0 in CallStatic, and the reading goes on.
    try {
        country = UtilWrapper::GetCountry();
        language = UtilWrapper::GetLanguage();
        connectionType = UtilWrapper::GetConnectionType();
        installerPackageName = UtilWrapper::GetInstallerPackageName();
        // Kept as the raw number; DeviceInfo takes 1 alone as a yes.
        paymentsSupported = UtilWrapper::GetPlayServicesEnabled();
        return true;
    } catch (const std::exception& error) {
        Log::Error(error);
        return false;
    }
}

void AndroidPluginWrapper::InstallReferrer(IDeviceInfo::InstallReferrerCallback callback) {
    UtilWrapper::GetInstallReferrer([callback = std::move(callback)](const UtilWrapper::ReferrerResult& result) {
        callback(result.Url, result.ClickTime, result.InstallTime);
    });
}

MarnipexPluginWrapper::MarnipexPluginWrapper() : startTime(DateTime::UtcNow()) {}

int64_t MarnipexPluginWrapper::TimeSinceStartup() const {
    return static_cast<int64_t>((DateTime::UtcNow() - startTime).TotalMilliseconds());
}

bool MarnipexPluginWrapper::Initialize() {
    startTime = GetFrameStart();
    return true;
}

void MarnipexPluginWrapper::InstallReferrer(IDeviceInfo::InstallReferrerCallback callback) {
    // Answers inside the call itself, before it returns, with an empty address and zero times.
    if (callback) callback("", 0, 0);
}

DateTime MarnipexPluginWrapper::GetFrameStart() {
    if (startTime != DateTime::MinValue) return startTime;
    const std::string address = AbsoluteURL();
    if (address.empty()) return DateTime::MinValue;
    try {
        const auto query = GetURLParams(address);
        if (!query) return DateTime::UtcNow();
        const auto found = query->find("frameStart");
        const int64_t milliseconds = found == query->end() ? 0 : std::stoll(found->second);
        startTime = DateTime::FromUnixMilliseconds(milliseconds);
        return startTime;
    } catch (const std::exception& error) {
        Log::Error(error, "Url parse fail URL:" + address);
        return DateTime::UtcNow();
    }
}

namespace CppPluginWrapper {

int64_t GetMonotonicPosixTime() {
    // A stepped run keeps its own boot clock.
    if (Clock::IsStepped()) return Device::UptimeMilliseconds();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // The seconds are widened to 64 bits before the multiplication, which would overflow a 32-bit
    // time_t. 2 s and 500,000,000 ns make 2,500,000,000 ns, hence 2500 ms.
    return (static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec) / 1'000'000;
}

}  // namespace CppPluginWrapper

DeviceInfo::DeviceInfo() : DeviceInfo(Make<AndroidPluginWrapper>(), CppPluginWrapper::GetMonotonicPosixTime) {}

DeviceInfo::DeviceInfo(Ref<IPluginWrapper> plugin, std::function<int64_t()> bootClock)
    : plugin(std::move(plugin)), bootClock(std::move(bootClock)) {}

void DeviceInfo::Initialize() {
    // The result is not looked at: the fields below do not depend on the plug-in and are filled
    // even when it fails.
    plugin->Initialize();
    deviceName = Device::Model();
    deviceModel = Device::Model();
    operatingSystem = Device::OperatingSystem();
    applicationVersion = std::string(Device::AppVersion);
    char host[256] = {};
    // gethostname may cut a long name without ending it. With one byte held back from a zeroed
    // buffer, the text is terminated all the same. DeviceId returns this name, or an empty string
    // if the call fails.
    machineName = gethostname(host, sizeof host - 1) == 0 ? host : "";
    // Initializing again starts the count afresh and forgets a suspension still under way.
    suspendMillisecondsTotal = 0;
    suspendTimestamp = 0;
}

void DeviceInfo::AppSuspend() {
    // A second suspend without a resume between them moves the mark, so the span is then counted
    // from the later one.
    suspendTimestamp = bootClock();
}

void DeviceInfo::AppResume() {
    // Zero means that no suspension is open. A resume without a suspend adds nothing, where
    // subtracting zero would add the whole boot time.
    if (suspendTimestamp == 0) return Log::Warning("Timestamp is zero after resume");
    // Suspended at 5000 and resumed at 8000 adds 3000, so a plug-in time of 20000 is reported as
    // 17000. Both readings must come from the same clock, and from one that counts sleep.
    suspendMillisecondsTotal += bootClock() - suspendTimestamp;
    // Closes the pair, so that a second resume in a row warns instead of adding the span again.
    suspendTimestamp = 0;
}

std::map<std::string, std::string> DeviceInfo::URLParameters() const {
    const auto dispatcher = InstanceProvider::Get<IDispatcher>();
    // Shared, as a call that gives up after its wait still runs later.
    const auto table = std::make_shared<std::optional<std::map<std::string, std::string>>>();
    dispatcher->MainThreadExecute([table] { *table = GetURLParams(AbsoluteURL()); });
    return table->value_or(std::map<std::string, std::string>{});
}

std::string DeviceInfo::GetStartupInfo() const {
    return Format("Device: {0}, OS: {1}, version: {2}", deviceModel, operatingSystem, applicationVersion);
}

void DeviceInfo::InstallReferrer(InstallReferrerCallback callback) {
    plugin->InstallReferrer([callback = std::move(callback)](std::string address, int64_t click, int64_t install) {
        // The test sits inside the lambda, so the plug-in is asked even for an empty callback, and
        // calling that one would throw std::bad_function_call.
        if (callback) callback(std::move(address), click, install);
    });
}

std::string AbsoluteURL() {
    return Device::LaunchAddress();
}

}  // namespace Quorvel
