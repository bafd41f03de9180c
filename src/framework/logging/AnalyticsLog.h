// The static front for usage events, safe on any thread. Unlike Log it catches nothing.
//
//     AnalyticsLog::Event(1, "AppResume", "System", {.V1 = seconds, .S1 = reason});
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/logging/AnalyticsEvent.h"

namespace Quorvel {

class AnalyticsOptions;
class IAnalyticsProcessor;
class IUserIdentifier;

class AnalyticsLog {
public:
    /// For the user id and session in `values`; the game context supplies whatever else is missing.
    static void Event(int16_t version, std::string_view action, std::string_view category, AnalyticsValues values = {});
    /// For that user, or with none for the game context's.
    static void Event(const Ref<IUserIdentifier>& user, int16_t version, std::string_view action,
                      std::string_view category, AnalyticsValues values = {});
    /// The event's user entries are overwritten from the game context.
    static void Event(const Ref<AnalyticsEvent>& event);

    /// True unless the running pipeline excludes the action.
    static bool IsEnabled(std::string_view action);
    /// Replaces the excluded actions of the running pipeline; none changes nothing.
    static void SetOptions(const std::optional<std::vector<std::string>>& excludedActions);

    /// Starts the pipeline and hands it the events written so far. It needs a processor. For the application host.
    static void Create(const std::vector<Ref<IAnalyticsProcessor>>& processors, Ref<AnalyticsOptions> options);
    /// Stops the pipeline, and drops the events that still wait.
    static void Destroy();
};

}  // namespace Quorvel
