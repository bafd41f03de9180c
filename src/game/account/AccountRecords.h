// The small records of the account package: the outcome of a platform sign-in, the login that earlier versions of the
// game kept, and the analytics rows that sign-ins produce.
#pragma once

#include <optional>
#include <string>

#include "runtime/Enum.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Tarnwick {

enum class LoginStatus : int32_t { Success, Failed, Canceled };
ENUM_NAMES(LoginStatus, Success, Failed, Canceled);

struct LoginResult {
    LoginStatus Status = LoginStatus::Failed;
    std::string Message;
    /// The platform account's id after a successful sign-in.
    std::optional<std::string> AccountID;

    bool operator==(const LoginResult&) const = default;
    std::string ToString() const;
};

/// The platform login that earlier versions kept in the preferences "isLogged" and "accountID".
struct OldPersistedPlatformData {
    std::optional<std::string> PlatformId;

    bool operator==(const OldPersistedPlatformData&) const = default;
    std::string ToString() const;
};

struct LoginResultAnalyticsEvent final : AAnalyticsEvent {
    LoginResultAnalyticsEvent() = default;
    /// Keeps the first 90 characters of the error, which is all that the row has room for.
    LoginResultAnalyticsEvent(bool platformLogin, std::string result, std::optional<std::string> platformId,
                              std::optional<std::string> errorMessage);

    std::string EventName() const override { return "LoginResultAnalyticsEvent"; }
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<LoginResultAnalyticsEvent> type);

    bool PlatformLogin = false;
    std::string Result;
    std::optional<std::string> PlatformID;
    std::optional<std::string> ErrorMessage;
};

struct LoginConfigAnalyticsEvent final : AAnalyticsEvent {
    LoginConfigAnalyticsEvent() = default;
    explicit LoginConfigAnalyticsEvent(bool enabled) : Enabled(enabled) {}

    std::string EventName() const override { return "LoginConfigAnalyticsEvent"; }
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<LoginConfigAnalyticsEvent> type);

    bool Enabled = false;
};

class IAnalyticsHubManager;
/// The game's analytics hub, or none before it is initialised.
Ref<IAnalyticsHubManager> AccountAnalytics();

/// The analytics events of sign-ins.
void RegisterAccountRecords();

/// Reports a sign-in through the analytics hub; before the hub exists, straight to the analytics pipeline.
void LogLoginResult(bool platformLogin, const std::string& result, const std::optional<std::string>& platformId,
                    const std::optional<std::string>& errorMessage);

}  // namespace Tarnwick
