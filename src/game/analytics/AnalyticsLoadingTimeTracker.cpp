/*
 * Measures phases as consecutive slices of one clock and classifies the start from what earlier
 * runs left in Preferences. Begin must come first: it reads the stored facts before overwriting
 * them and sets the time and frame baselines. Each LogPhaseEnd then closes the slice since the
 * previous one, sends it to the hub and stores the phases reached so far. End reports the total,
 * stops further phase events and stores completion and version for the next run.
 */
#include "game/analytics/AnalyticsLoadingTimeTracker.h"

#include "framework/core/InstanceProvider.h"
#include "framework/core/Principal.h"
#include "framework/logging/AnalyticsEvent.h"
#include "framework/serialization/CustomTable.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "platform/device/Preferences.h"
#include "platform/scene/Clock.h"
#include "runtime/Errors.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"

namespace Tarnwick {

// --- Stored facts ---

AppStartReachState AppStartPersistedDataHelper::AppStartReachState() {
    // A missing key reads as 0, which is None and so leads to FirstAppStart. The number is the
    // enumerator's position, so reordering the enum would change the meaning of values already
    // stored.
    return static_cast<Tarnwick::AppStartReachState>(Preferences::GetInt(FirstAppStartKey, 0));
}

void AppStartPersistedDataHelper::SetAppStartReachState(Tarnwick::AppStartReachState value) {
    Preferences::SetInt(FirstAppStartKey, static_cast<int32_t>(value));
    Preferences::Save();
}

std::vector<std::string> AppStartPersistedDataHelper::ReachedPhases() {
    const auto phases =
        Preferences::Parse<std::vector<std::string>>(PersistedReachedPhasesKey, [](const std::string& text) {
            const JsonValue stored = JsonValue::Parse(text);
            std::vector<std::string> read;
            for (const auto& item : stored.AsArray()) read.push_back(item.AsString());
            return read;
        });
    return phases.value_or(std::vector<std::string>());
}

void AppStartPersistedDataHelper::SetReachedPhases(const std::vector<std::string>& phases) {
    JsonValue list = JsonValue::NewArray();
    for (const auto& phase : phases) list.Add(phase);
    Preferences::SetString(PersistedReachedPhasesKey, list.ToString());
    Preferences::Save();
}

std::optional<std::string> AppStartPersistedDataHelper::LastReachedAppVersion() {
    // Absence must stay apart from a stored version: after an interrupted start it gives
    // FirstAppStartRetry instead of ReturningRetry or ReturningChangedVersion.
    if (!Preferences::Has(LastAppVersionKey)) return std::nullopt;
    return Preferences::GetString(LastAppVersionKey);
}

void AppStartPersistedDataHelper::SetLastReachedAppVersion(const std::string& version) {
    Preferences::SetString(LastAppVersionKey, version);
    Preferences::Save();
}

std::string AppStartPersistedDataHelper::CurrentVersion() {
    const auto device = InstanceProvider::TryGet<IDeviceInfo>();
    // Without a registered IDeviceInfo the version is empty text, which differs from any non-empty
    // stored version.
    return device ? device->ClientVersion() : std::string();
}

AppLoadingTypeAnalyticsValue AppStartPersistedDataHelper::ComputeAppLoadingType() {
    return ComputeAppLoadingType(AppStartReachState(), LastReachedAppVersion(), CurrentVersion());
}

// Depends on its arguments alone. With StartedAppStart, no stored version gives
// FirstAppStartRetry, "1.2" against a current "1.2" gives ReturningRetry, and "1.2" against "1.3"
// gives ReturningChangedVersion.
AppLoadingTypeAnalyticsValue AppStartPersistedDataHelper::ComputeAppLoadingType(
    Tarnwick::AppStartReachState appStartReachState, const std::optional<std::string>& lastReachedAppVersion,
    const std::string& currentVersion) {
    using enum AppLoadingTypeAnalyticsValue;
    switch (appStartReachState) {
        case Tarnwick::AppStartReachState::None: return FirstAppStart;
        case Tarnwick::AppStartReachState::OldVersionMarkerValue: return ReturningChangedVersion;
        case Tarnwick::AppStartReachState::StartedAppStart:
            if (!lastReachedAppVersion) return FirstAppStartRetry;
            return *lastReachedAppVersion == currentVersion ? ReturningRetry : ReturningChangedVersion;
        // Takes in ReachedAppStartEnd and any stored number without an enumerator. A missing
        // version does not count as a change here, so it gives Returning.
        default:
            return !lastReachedAppVersion || *lastReachedAppVersion == currentVersion ? Returning
                                                                                      : ReturningChangedVersion;
    }
}

// --- The tracker ---

double AnalyticsLoadingTimeTracker::NowMs() {
    return Clock::Elapsed().TotalMilliseconds();
}

void AnalyticsLoadingTimeTracker::Begin() {
    loadingProcess = "app_startup";
    // Must precede the write of StartedAppStart below, or every start would be classified as a
    // retry or a version change.
    appLoadingType = AppStartPersistedDataHelper::ComputeAppLoadingType();
    totalStart = lastPhaseStart = NowMs();
    lastPhaseFrames = FrameTime::FrameCount();
    reachedPhases.clear();
    phaseParams = JsonValue::NewObject();
    AppStartPersistedDataHelper::SetAppStartReachState(AppStartReachState::StartedAppStart);
    // Read before the list is emptied below. It waits in phaseParams, so only the first phase
    // event after Begin carries it. End leaves the list stored, so the phases of a completed start
    // show up here too.
    const auto previous = AppStartPersistedDataHelper::ReachedPhases();
    if (!previous.empty()) {
        JsonValue list = JsonValue::NewArray();
        for (const auto& phase : previous) list.Add(phase);
        phaseParams.Set("previouslyReachedPhases", std::move(list));
    }
    AppStartPersistedDataHelper::SetReachedPhases(reachedPhases);
}

void AnalyticsLoadingTimeTracker::StartProcess(std::string processName) {
    // Relabels later events without touching the timers; ignored after End.
    if (!done) loadingProcess = std::move(processName);
}

AnalyticsLoadingTimeTracker& AnalyticsLoadingTimeTracker::WithPhaseParams(std::string key, JsonValue value) {
    if (phaseParams.Find(key)) throw ArgumentException("An item with the same key has already been added: " + key);
    phaseParams.Set(key, std::move(value));
    return *this;
}

void AnalyticsLoadingTimeTracker::LogPhaseEnd(std::string phaseName, std::string explanation,
                                              std::optional<JsonValue> customData) {
    if (done) return;
    // One clock reading serves both durations and the next phase's start, so no time is lost
    // between phases. With Begin at 1000.0 and phase ends at 1250.7 and 1900.2, the phases report
    // 250 and 649 and the total 900, since each value is cut to whole milliseconds on its own.
    const double now = NowMs();
    const auto totalMs = static_cast<int64_t>(now - totalStart);
    const auto phaseMs = static_cast<int64_t>(now - lastPhaseStart);
    const int32_t frames = FrameTime::FrameCount() - lastPhaseFrames;

    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("loading_process", loadingProcess);
    parameters.Set("phase_completed", phaseName);
    parameters.Set("phase_time", phaseMs);
    parameters.Set("loading_total_time", totalMs);
    parameters.Set("phase_frame_count", frames);
    parameters.Set("is_app_startup", true);
    // Sent as the enumerator's number, not as a yes or no: Returning is 0, FirstAppStart 1 and
    // ReturningChangedVersion 4.
    parameters.Set("is_first_open", static_cast<int32_t>(appLoadingType));

    JsonValue data = JsonValue::NewObject();
    data.Set("is_app_startup", true);
    // Keys are matched without regard to case; a later entry wins.
    const auto merge = [&](const JsonValue& source) {
        if (!source.IsObject()) return;
        for (const auto& member : source.AsObject()) {
            auto& members = data.AsObject();
            std::erase_if(members,
                          [&](const JsonMember& other) { return Text::EqualsIgnoreCase(other.Key, member.Key); });
            members.push_back(member);
        }
    };
    // The order decides who wins: a waiting "Step" and a custom "step" leave just "step" with the
    // custom value. Both sources can also replace is_app_startup in data, but never in parameters.
    merge(phaseParams);
    if (customData) merge(*customData);

    const auto record = Make<AnalyticsEvent>("System", "AppLoadingTimes",
                                             AnalyticsValues{.V1 = totalMs,
                                                             .V2 = phaseMs,
                                                             .V3 = frames,
                                                             .V4 = static_cast<int32_t>(appLoadingType),
                                                             .S1 = loadingProcess,
                                                             .S2 = phaseName,
                                                             .S3 = explanation,
                                                             .Data = CustomTable::Parse(data.ToString())});
    // The hub is held by plain pointer, so it must outlive the tracker.
    owner->LogEvent("app_loading_times", std::move(parameters), record);

    lastPhaseStart = now;
    lastPhaseFrames = FrameTime::FrameCount();
    phaseParams = JsonValue::NewObject();
    reachedPhases.push_back(std::move(phaseName));
    AppStartPersistedDataHelper::SetReachedPhases(reachedPhases);
}

void AnalyticsLoadingTimeTracker::End() {
    JsonValue parameters = JsonValue::NewObject();
    parameters.Set("loading_process", loadingProcess);
    parameters.Set("is_app_startup", true);
    parameters.Set("is_first_open", static_cast<int32_t>(appLoadingType));
    owner->LogGameStarted(TimeSpan::FromMilliseconds(NowMs() - totalStart), std::move(parameters));
    done = true;
    AppStartPersistedDataHelper::SetAppStartReachState(AppStartReachState::ReachedAppStartEnd);
    // No other step here stores the version, so it names the last version whose start reached End.
    AppStartPersistedDataHelper::SetLastReachedAppVersion(AppStartPersistedDataHelper::CurrentVersion());
}

}  // namespace Tarnwick
