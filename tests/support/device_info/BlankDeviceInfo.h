// A device that knows only its monotonic clock, which is the replaceable one. A test overrides what else it needs.
#pragma once

#include "framework/core/Principal.h"
#include "runtime/Scheduler.h"

namespace Quorvel {

// Every answer except the clock's is the value-initialised return type: an empty string or map,
// false, zero or an absent optional. Nothing is stored, so a call such as AppSuspend changes no
// later answer.
class BlankDeviceInfo : public IDeviceInfo {
public:
    int64_t MonotonicPosixTimeInMs() const override {
        // Counts from boot, not from the calendar epoch, so compare it only with other readings of
        // the same clock. The integer division drops any part of a millisecond.
        return Clock::BootElapsed().Ticks() / TimeSpan::TicksPerMillisecond;
    }

    std::string DeviceId() const override { return {}; }
    std::string AdvertisingId() const override { return {}; }
    std::string DeviceName() const override { return {}; }
    std::string DeviceModel() const override { return {}; }
    std::string Country() const override { return {}; }
    std::string Language() const override { return {}; }
    std::string ConnectionType() const override { return {}; }
    std::string InstallerPackageName() const override { return {}; }
    std::string OperatingSystem() const override { return {}; }
    // Absent rather than 0, so code under test takes its path for an unknown version.
    std::optional<int32_t> ApiLevel() const override { return {}; }
    std::optional<float> OsVersion() const override { return {}; }
    // The return type is qualified because inside the class the method's own name hides the
    // type's.
    Quorvel::NativeApplicationState NativeApplicationState() const override { return {}; }
    bool IsEditor() const override { return {}; }
    bool IsPlaying() const override { return {}; }
    bool IsiOSAppOnMac() const override { return {}; }
    std::string SystemLanguage() const override { return {}; }
    float BatteryLevel() const override { return {}; }
    // Stays 0 even while MonotonicPosixTimeInMs moves on.
    int64_t TimeSinceStartup() const override { return {}; }
    int64_t SuspendMilliseconds() const override { return {}; }
    bool PaymentsSupported() const override { return {}; }
    std::map<std::string, std::string> URLParameters() const override { return {}; }
    std::string ClientVersion() const override { return {}; }
    std::string GetStartupInfo() const override { return {}; }
    // The callback is dropped without being called, so a test that waits for a referrer must
    // override this.
    void InstallReferrer(InstallReferrerCallback) override {}
    void AppSuspend() override {}
    void AppResume() override {}
    void Initialize() override {}
    void RequestTrackingAuthorization() override {}
};

}  // namespace Quorvel
