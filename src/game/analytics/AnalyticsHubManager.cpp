#include "game/analytics/AnalyticsHubManager.h"

#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "runtime/JsonValue.h"

namespace Tarnwick {

void AnalyticsHubManager::LogFtueStep(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("is_ftue_completed", completed);
    parameters.Set("is_step_skipped", false);
    parameters.Set("tutorial_step_id", stepId);
    parameters.Set("tutorial_step_name", stepName);
    parameters.Set("tutorial_version", tutorialVersion);
    parameters.Set("tutorial_step_duration", 0);
    Log::Debug("Logged analytics event ftue_flow " + parameters.ToString());
    AnalyticsLog::Event(0, "FTUE." + stepName, "System",
                        {.V1 = stepId, .V2 = completed ? 1 : 0, .V3 = tutorialVersion, .V4 = 0, .S1 = stepName});
}

void AnalyticsHubManager::LogPushNotificationAction(PushNotificationEventAction action) {
    std::string name(EnumName(action));
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("push_notification_action", name);
    Log::Debug("Logged analytics event push_notification " + parameters.ToString());
    AnalyticsLog::Event(0, "PushNotification", "Notifications", {.S1 = name});
}

void AnalyticsHubManager::LogPushNotificationPopup(std::string placement, bool internalAccepted, bool nativeAccepted) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("placement", placement);
    parameters.Set("is_internal_popup_accepted", internalAccepted);
    parameters.Set("is_native_popup_accepted", nativeAccepted);
    Log::Debug("Logged analytics event push_notification_popup " + parameters.ToString());
    AnalyticsLog::Event(0, "PushNotificationPopup", "Notifications",
                        {.V1 = internalAccepted ? 1 : 0, .V2 = nativeAccepted ? 1 : 0, .S1 = placement});
}

void AnalyticsHubManager::LogAdImpression(const AdImpression& impression) {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("ad_activity_definition_id", impression.AdActivityDefinitionId);
    parameters.Set("ad_watch_state", std::string(EnumName(impression.State)));
    parameters.Set("duration", impression.DurationSeconds);
    parameters.Set("reference_type", impression.ReferenceType);
    parameters.Set("reference_sub_type", impression.ReferenceSubType);
    parameters.Set("game_context", impression.GameContext);
    Log::Debug("Logged analytics event ad_impression " + parameters.ToString());
    AnalyticsLog::Event(0, "AdImpression", "Ads",
                        {.V1 = impression.AdActivityDefinitionId,
                         .V2 = static_cast<int64_t>(impression.State),
                         .V3 = impression.DurationSeconds,
                         .S1 = impression.ReferenceType,
                         .S2 = impression.ReferenceSubType,
                         .S3 = impression.GameContext,
                         .S4 = impression.Error.empty() ? impression.AdData : impression.Error});
}

}  // namespace Tarnwick
