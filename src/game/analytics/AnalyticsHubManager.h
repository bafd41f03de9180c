// The game's analytics hub: typed operations for the game's events, each turned into the framework's analytics
// record. It holds the tutorial's steps so far.
#pragma once

#include "runtime/Enum.h"

#include <string>

#include "runtime/Object.h"

namespace Tarnwick {

enum class PushNotificationEventAction : int32_t { Sent, Received, Undelivered, Token_Received, Click, Error };
ENUM_NAMES(PushNotificationEventAction, Sent, Received, Undelivered, Token_Received, Click, Error);

/// How an advertisement's showing ended, or that it began.
enum class AdWatchState : int32_t { Start, Skipped, Completed, FailedToShow };
ENUM_NAMES(AdWatchState, Start, Skipped, Completed, FailedToShow);

/// One report of an advertisement's showing: its placement, what the mediation told of it, and where in the game.
struct AdImpression {
    int64_t AdActivityDefinitionId = 0;
    /// Empty when there is nothing.
    std::string AdData;
    AdWatchState State = AdWatchState::Start;
    /// Whole seconds of game time from the start.
    int32_t DurationSeconds = 0;
    std::string ReferenceType;
    std::string ReferenceSubType;
    std::string GameContext;
    std::string Error;
};

class IAnalyticsHubManager : public virtual Object {
public:
    /// One step of a tutorial, as "ftue_flow" and as the action "FTUE." and the step's name.
    virtual void LogFtueStep(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed) = 0;
    /// A notification planned, received or tapped, as "push_notification" with the action's name in lower case.
    virtual void LogPushNotificationAction(PushNotificationEventAction action) = 0;
    /// How the player answered the game's own question and the system's, as "push_notification_popup".
    virtual void LogPushNotificationPopup(std::string placement, bool internalAccepted, bool nativeAccepted) = 0;
    /// An advertisement that starts showing, or how its showing ended, as "ad_impression".
    virtual void LogAdImpression(const AdImpression& impression) = 0;
};

class AnalyticsHubManager final : public IAnalyticsHubManager {
public:
    void LogFtueStep(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed) override;
    void LogPushNotificationAction(PushNotificationEventAction action) override;
    void LogPushNotificationPopup(std::string placement, bool internalAccepted, bool nativeAccepted) override;
    void LogAdImpression(const AdImpression& impression) override;
};

}  // namespace Tarnwick
