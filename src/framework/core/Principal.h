// Who is playing, on which build and on which device. The framework declares these; the program registers them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "framework/core/CommonLocator.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

enum class ServerEnvironment : int32_t { Dev = 0, Test = 1, Pre = 2, Pro = 3, Local = 9 };
ENUM_NAMES(ServerEnvironment, Dev, Test, Pre, Pro, Local);

enum class PlatformType : int32_t {
    Unknown = 0,
    Web = 1,
    IOS = 2,
    Android = 3,
    Editor = 4,
    Computer = 5,
    Marnipex = 7,
    Windows = 8,
    Linux = 9,
    OSX = 10,
    Switch = 11,
    PS4 = 12,
    PS5 = 13,
    XBOXONE = 14
};
ENUM_NAMES(PlatformType, Unknown, Web, IOS, Android, Editor, Computer, Marnipex, Windows, Linux, OSX, Switch, PS4, PS5,
           XBOXONE);

enum class SignAccountType : uint8_t { None, Guest, User, Admin };
ENUM_NAMES(SignAccountType, None, Guest, User, Admin);

enum class NativeApplicationState : int32_t { Unknown, Running, Paused, Destroyed };
ENUM_NAMES(NativeApplicationState, Unknown, Running, Paused, Destroyed);

/// The user that a log or analytics record is about. An unknown text is empty.
class IContext : public virtual Object {
public:
    virtual int64_t UserId() const = 0;
    /// The id of the user's device.
    virtual std::string Vendor() const = 0;
    virtual std::string SessionId() const = 0;
    virtual std::string SessionShortId() const = 0;
    virtual std::string Country() const = 0;
    virtual std::string ClientVersion() const = 0;
    virtual std::string ToString(bool includeBody) const = 0;
};

class IUserIdentifier : public virtual IContext {
public:
    virtual std::string Language() const = 0;
    virtual std::string Stage() const = 0;
    virtual std::string Segment() const = 0;
    virtual PlatformType Platform() const = 0;
};

class IGameContext : public virtual IUserIdentifier, public virtual ISingleton {
public:
    virtual std::string GameKey() const = 0;
    /// The data variant by which the game reads its versioned data, and the experiment that chose it; none for the
    /// default. A context that has no segments ignores it.
    virtual void SetSegment(std::optional<std::string> /*segment*/, std::optional<std::string> /*experiment*/) {}
};

class IUserProfile : public virtual Object {
public:
    virtual std::string Key() const = 0;
    virtual DateTime Accessed() const = 0;
    virtual void SetAccessed(DateTime value) = 0;
    virtual DateTime Created() const = 0;
    virtual float Elo() const = 0;
};

class IBuildConfig : public virtual Object {
public:
    virtual std::string BuildVersion() const = 0;
    virtual std::string BuildNumber() const = 0;
    virtual PlatformType Platform() const = 0;
    virtual std::string BuildBranch() const = 0;
    virtual ServerEnvironment Environment() const = 0;
    virtual void ChangeEnvironmentAndExit(ServerEnvironment environment) = 0;
};

class IDeviceInfo : public virtual ISingleton {
public:
    using InstallReferrerCallback = std::function<void(std::string address, int64_t clickTime, int64_t installTime)>;

    virtual std::string DeviceId() const = 0;
    virtual std::string AdvertisingId() const = 0;
    virtual std::string DeviceName() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::string Country() const = 0;
    virtual std::string Language() const = 0;
    virtual std::string ConnectionType() const = 0;
    virtual std::string InstallerPackageName() const = 0;
    virtual std::string OperatingSystem() const = 0;
    virtual std::optional<int32_t> ApiLevel() const = 0;
    virtual std::optional<float> OsVersion() const = 0;
    virtual int64_t MonotonicPosixTimeInMs() const = 0;
    virtual Quorvel::NativeApplicationState NativeApplicationState() const = 0;
    virtual bool IsEditor() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsiOSAppOnMac() const = 0;
    virtual std::string SystemLanguage() const = 0;
    virtual float BatteryLevel() const = 0;
    /// Milliseconds, without the time between AppSuspend and AppResume.
    virtual int64_t TimeSinceStartup() const = 0;
    virtual int64_t SuspendMilliseconds() const = 0;
    virtual bool PaymentsSupported() const = 0;
    /// The parameters of the address that launched the program.
    virtual std::map<std::string, std::string> URLParameters() const = 0;
    virtual std::string ClientVersion() const = 0;
    virtual std::string GetStartupInfo() const = 0;
    virtual void InstallReferrer(InstallReferrerCallback callback) = 0;
    virtual void AppSuspend() = 0;
    virtual void AppResume() = 0;
    virtual void Initialize() = 0;
    virtual void RequestTrackingAuthorization() = 0;
};

/// A user as a plain value. When only one of the two session ids is given, it stands for both.
class UserIdentifier : public virtual IUserIdentifier {
public:
    struct Values {
        int64_t UserId = 0;
        std::string Vendor;
        std::string Country;
        std::string Language;
        std::string Stage;
        std::string Segment;
        std::string ClientVersion;
        PlatformType Platform = PlatformType::Unknown;
        std::string SessionId;
        std::string SessionShortId;
    };

    UserIdentifier() = default;
    explicit UserIdentifier(Values values) : values(std::move(values)) {}

    int64_t UserId() const override { return values.UserId; }
    std::string Vendor() const override { return values.Vendor; }
    std::string Country() const override { return values.Country; }
    std::string Language() const override { return values.Language; }
    std::string Stage() const override { return values.Stage; }
    std::string Segment() const override { return values.Segment; }
    std::string ClientVersion() const override { return values.ClientVersion; }
    PlatformType Platform() const override { return values.Platform; }
    std::string SessionId() const override;
    std::string SessionShortId() const override;
    std::string ToString(bool includeBody) const override;

    void SetSession(std::string session, std::string sessionShort);
    void SetSegment(std::string segment) { values.Segment = std::move(segment); }

    /// The session ids are not part of its serial form.
    static void Describe(TypeBuilder<UserIdentifier> type);

private:
    Values values;
};

}  // namespace Quorvel
