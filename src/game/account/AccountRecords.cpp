#include "game/account/AccountRecords.h"

#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"

#include "framework/logging/AnalyticsLog.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

namespace {

constexpr size_t MAX_ERROR_LENGTH = 90;

}  // namespace

std::string LoginResult::ToString() const {
    return Format("LoginResult {{ Status = {0}, Message = {1}, AccountID = {2} }}", EnumName(Status), Message,
                  AccountID.value_or(""));
}

std::string OldPersistedPlatformData::ToString() const {
    return Format("OldPersistedPlatformData {{ PlatformId = {0} }}", PlatformId.value_or(""));
}

LoginResultAnalyticsEvent::LoginResultAnalyticsEvent(bool platformLogin, std::string result,
                                                     std::optional<std::string> platformId,
                                                     std::optional<std::string> errorMessage)
    : PlatformLogin(platformLogin), Result(std::move(result)), PlatformID(std::move(platformId)) {
    if (errorMessage) ErrorMessage = errorMessage->substr(0, MAX_ERROR_LENGTH);
}

AnalyticsTableEvent LoginResultAnalyticsEvent::ToTableEvent() const {
    return {.Category = "Accounts",
            .Session = SessionId,
            .Action = "LoginResult",
            .V4 = PlatformLogin ? 1 : 0,
            .S1 = Result,
            .S2 = PlatformID.value_or(""),
            .S3 = ErrorMessage.value_or("")};
}

AnalyticsTableEvent LoginConfigAnalyticsEvent::ToTableEvent() const {
    return {.Category = "Accounts", .Session = SessionId, .Action = "LoginConfig", .V4 = Enabled ? 1 : 0};
}

void LoginResultAnalyticsEvent::Describe(TypeBuilder<LoginResultAnalyticsEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(PlatformLogin), FIELD(Result), FIELD(PlatformID), FIELD(ErrorMessage));
}

void LoginConfigAnalyticsEvent::Describe(TypeBuilder<LoginConfigAnalyticsEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(Enabled));
}

void RegisterAccountRecords() {
    RegisterTypes<LoginResultAnalyticsEvent, LoginConfigAnalyticsEvent>();
}

Ref<IAnalyticsHubManager> AccountAnalytics() {
    return CommonLocator::TryGet<IAnalyticsHubManager>();
}

void LogLoginResult(bool platformLogin, const std::string& result, const std::optional<std::string>& platformId,
                    const std::optional<std::string>& errorMessage) {
    if (const auto hub = AccountAnalytics())
        return hub->LogLoginResult(platformLogin, result, platformId, errorMessage);
    const LoginResultAnalyticsEvent event(platformLogin, result, platformId, errorMessage);
    const AnalyticsTableEvent row = event.ToTableEvent();
    AnalyticsLog::Event(row.Version, row.Action, row.Category,
                        {.V4 = row.V4, .S1 = row.S1, .S2 = row.S2, .S3 = row.S3, .Session = row.Session});
}

}  // namespace Tarnwick
