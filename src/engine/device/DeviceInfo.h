// The device facts of the engine build: the engine's own, those that the phone's code reports through the bridge, and
// a boot-time clock. Leaves time spent suspended out of the time since start-up.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Principal.h"
#include "platform/services/JavaBridge.h"

namespace Quorvel {

class IPluginWrapper : public virtual Object {
public:
    virtual std::string Country() const = 0;
    virtual std::string Language() const = 0;
    virtual std::string ConnectionType() const = 0;
    virtual std::string InstallerPackageName() const = 0;
    virtual int64_t TimeSinceStartup() const = 0;
    virtual int32_t PaymentsSupported() const = 0;
    virtual bool IsiOSAppOnMac() const = 0;
    virtual std::string AdvertisingId() const = 0;
    virtual void RequestTrackingAuthorization() = 0;
    /// False when a fact could not be read; those read before it are kept.
    virtual bool Initialize() = 0;
    virtual void InstallReferrer(IDeviceInfo::InstallReferrerCallback callback) = 0;
};

/// The one place that calls the phone's static methods: a thread that is not the main thread is attached before the
/// call and detached after it.
namespace AndroidJavaInvoker {

void CallStatic(const std::string& className, const std::string& methodName,
                const std::vector<Platform::JavaValue>& args);
/// The typed result; a missing or mistyped one reads as T's default.
Platform::JavaValue CallStaticValue(const std::string& className, const std::string& methodName,
                                    const std::vector<Platform::JavaValue>& args);
template <class T>
T CallStatic(const std::string& className, const std::string& methodName,
             const std::vector<Platform::JavaValue>& args = {}) {
    const Platform::JavaValue value = CallStaticValue(className, methodName, args);
    const T* typed = std::get_if<T>(&value);
    return typed ? *typed : T{};
}

}  // namespace AndroidJavaInvoker

/// The static methods of the phone's utility class, one call each.
namespace UtilWrapper {

inline constexpr std::string_view CLASS_NAME = "com.quorvel.Util";

struct ReferrerResult {
    std::string Url;
    int64_t ClickTime = 0;
    int64_t InstallTime = 0;
};

std::string GetCountry();
std::string GetLanguage();
std::string GetConnectionType();
std::string GetInstallerPackageName();
int32_t GetPlayServicesEnabled();
int64_t GetTimeSinceStartup();
std::string GetAdvertisingId();
/// The callback runs on the phone's thread, once, on success only. A failure to ask is logged.
void GetInstallReferrer(std::function<void(ReferrerResult)> callback);

}  // namespace UtilWrapper

/// Calls on the phone's activity class, offered to the game.
namespace QVEnginePlayerActivityWrapper {

inline constexpr std::string_view CLASS_NAME = "com.quorvel.QVEnginePlayerActivity";

void setUserId(const std::string& userId);
void setEventParameters(const std::string& environment, const std::string& deviceId, const std::string& userId,
                        const std::string& version);
std::string getRequestedEnvironment();

}  // namespace QVEnginePlayerActivityWrapper

class AndroidPluginWrapper final : public IPluginWrapper {
public:
    std::string Country() const override { return country; }
    std::string Language() const override { return language; }
    std::string ConnectionType() const override { return connectionType; }
    std::string InstallerPackageName() const override { return installerPackageName; }
    int64_t TimeSinceStartup() const override { return UtilWrapper::GetTimeSinceStartup(); }
    int32_t PaymentsSupported() const override { return paymentsSupported; }
    bool IsiOSAppOnMac() const override { return false; }
    std::string AdvertisingId() const override { return UtilWrapper::GetAdvertisingId(); }
    void RequestTrackingAuthorization() override {}
    bool Initialize() override;
    void InstallReferrer(IDeviceInfo::InstallReferrerCallback callback) override;

private:
    std::string country;
    std::string language;
    std::string connectionType;
    std::string installerPackageName;
    int32_t paymentsSupported = 0;
};

/// The web portal's wrapper, with fixed answers and a start time from the launch address.
class MarnipexPluginWrapper final : public IPluginWrapper {
public:
    MarnipexPluginWrapper();

    std::string Country() const override { return {}; }
    std::string Language() const override { return {}; }
    std::string ConnectionType() const override { return {}; }
    std::string InstallerPackageName() const override { return {}; }
    int64_t TimeSinceStartup() const override;
    int32_t PaymentsSupported() const override { return -1; }
    bool IsiOSAppOnMac() const override { return false; }
    std::string AdvertisingId() const override { return {}; }
    void RequestTrackingAuthorization() override {}
    bool Initialize() override;
    void InstallReferrer(IDeviceInfo::InstallReferrerCallback callback) override;
    /// The "frameStart" of the launch address, in milliseconds since the Unix epoch.
    DateTime GetFrameStart();

private:
    DateTime startTime;
};

namespace CppPluginWrapper {

/// Milliseconds of CLOCK_BOOTTIME: monotonic, counting sleep.
int64_t GetMonotonicPosixTime();

}  // namespace CppPluginWrapper

class DeviceInfo final : public IDeviceInfo {
public:
    DeviceInfo();
    /// For tests: another plug-in, and a boot clock in milliseconds.
    DeviceInfo(Ref<IPluginWrapper> plugin, std::function<int64_t()> bootClock);

    std::string DeviceId() const override { return machineName; }
    std::string AdvertisingId() const override { return plugin->AdvertisingId(); }
    std::string DeviceName() const override { return deviceName; }
    std::string DeviceModel() const override { return deviceModel; }
    std::string Country() const override { return plugin->Country(); }
    std::string Language() const override { return plugin->Language(); }
    std::string ConnectionType() const override { return plugin->ConnectionType(); }
    std::string InstallerPackageName() const override { return plugin->InstallerPackageName(); }
    std::string OperatingSystem() const override { return operatingSystem; }
    std::optional<int32_t> ApiLevel() const override { return 1; }
    std::optional<float> OsVersion() const override { return 1.0f; }
    int64_t MonotonicPosixTimeInMs() const override { return bootClock(); }
    Quorvel::NativeApplicationState NativeApplicationState() const override {
        return Quorvel::NativeApplicationState::Unknown;
    }
    bool IsEditor() const override { return false; }
    bool IsPlaying() const override { return false; }
    bool IsiOSAppOnMac() const override { return plugin->IsiOSAppOnMac(); }
    std::string SystemLanguage() const override { return "en"; }
    float BatteryLevel() const override { return 0; }
    int64_t TimeSinceStartup() const override { return plugin->TimeSinceStartup() - suspendMillisecondsTotal; }
    int64_t SuspendMilliseconds() const override { return suspendMillisecondsTotal; }
    bool PaymentsSupported() const override { return plugin->PaymentsSupported() == 1; }
    /// The launch address's query, read on the main thread; empty when it has none.
    std::map<std::string, std::string> URLParameters() const override;
    std::string ClientVersion() const override { return applicationVersion; }
    std::string GetStartupInfo() const override;
    void InstallReferrer(InstallReferrerCallback callback) override;
    void AppSuspend() override;
    void AppResume() override;
    void Initialize() override;
    void RequestTrackingAuthorization() override { plugin->RequestTrackingAuthorization(); }

private:
    Ref<IPluginWrapper> plugin;
    std::function<int64_t()> bootClock;
    std::string deviceName;
    std::string deviceModel;
    std::string operatingSystem;
    std::string applicationVersion;
    std::string machineName;
    int64_t suspendMillisecondsTotal = 0;
    int64_t suspendTimestamp = 0;
};

/// The address that the program was opened with; empty when none. The desktop takes it from the command line's
/// "--url=" argument.
std::string AbsoluteURL();

}  // namespace Quorvel
