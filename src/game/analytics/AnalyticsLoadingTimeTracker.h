// Times the start of the game and each of its loading phases, and reports them through the analytics hub. What the
// last start reached is kept across runs, so that every start is told apart as a first one, a retry after an
// interrupted one, one after an update or an ordinary return.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/JsonValue.h"
#include "runtime/Object.h"

namespace Tarnwick {

using namespace Quorvel;

class AnalyticsHubManager;

enum class AppLoadingTypeAnalyticsValue : int32_t {
    Returning,
    FirstAppStart,
    FirstAppStartRetry,
    ReturningRetry,
    ReturningChangedVersion
};
ENUM_NAMES(AppLoadingTypeAnalyticsValue, Returning, FirstAppStart, FirstAppStartRetry, ReturningRetry,
           ReturningChangedVersion);

enum class AppStartReachState : int32_t { None, OldVersionMarkerValue, ReachedAppStartEnd, StartedAppStart };
ENUM_NAMES(AppStartReachState, None, OldVersionMarkerValue, ReachedAppStartEnd, StartedAppStart);

/// The three stored facts of the last start; every write is saved at once.
class AppStartPersistedDataHelper {
public:
    static constexpr std::string_view FirstAppStartKey = "loading_time_first_run";
    static constexpr std::string_view PersistedReachedPhasesKey = "loading_time_reached_phases";
    static constexpr std::string_view LastAppVersionKey = "loading_time_last_app_version";

    static Tarnwick::AppStartReachState AppStartReachState();
    static void SetAppStartReachState(Tarnwick::AppStartReachState value);
    /// Text that is not a JSON list of texts reads as an empty list.
    static std::vector<std::string> ReachedPhases();
    static void SetReachedPhases(const std::vector<std::string>& phases);
    static std::optional<std::string> LastReachedAppVersion();
    static void SetLastReachedAppVersion(const std::string& version);

    static AppLoadingTypeAnalyticsValue ComputeAppLoadingType();
    static AppLoadingTypeAnalyticsValue ComputeAppLoadingType(Tarnwick::AppStartReachState appStartReachState,
                                                              const std::optional<std::string>& lastReachedAppVersion,
                                                              const std::string& currentVersion);
    /// The running game's version.
    static std::string CurrentVersion();
};

class AnalyticsLoadingTimeTracker final : public Object {
public:
    explicit AnalyticsLoadingTimeTracker(AnalyticsHubManager& owner) : owner(&owner) {}

    void Begin();
    void StartProcess(std::string processName);
    /// For the next phase event only. A key that already waits is an argument error.
    AnalyticsLoadingTimeTracker& WithPhaseParams(std::string key, JsonValue value);
    void LogPhaseEnd(std::string phaseName, std::string explanation = {},
                     std::optional<JsonValue> customData = std::nullopt);
    void End();

    AppLoadingTypeAnalyticsValue AppLoadingType() const { return appLoadingType; }
    bool Done() const { return done; }

private:
    static double NowMs();

    std::string loadingProcess = "app_startup";
    AppLoadingTypeAnalyticsValue appLoadingType = AppLoadingTypeAnalyticsValue::Returning;
    double totalStart = 0;
    double lastPhaseStart = 0;
    int32_t lastPhaseFrames = 0;
    std::vector<std::string> reachedPhases;
    JsonValue phaseParams = JsonValue::NewObject();
    bool done = false;
    AnalyticsHubManager* owner;
};

}  // namespace Tarnwick
