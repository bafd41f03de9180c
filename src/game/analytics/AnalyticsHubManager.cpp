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

}  // namespace Tarnwick
