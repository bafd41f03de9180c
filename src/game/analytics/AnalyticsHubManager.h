// The game's analytics hub: typed operations for the game's events, each turned into the framework's analytics
// record. It holds the tutorial's steps so far.
#pragma once

#include <string>

#include "runtime/Object.h"

namespace Tarnwick {

class IAnalyticsHubManager : public virtual Object {
public:
    /// One step of a tutorial, as "ftue_flow" and as the action "FTUE." and the step's name.
    virtual void LogFtueStep(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed) = 0;
};

class AnalyticsHubManager final : public IAnalyticsHubManager {
public:
    void LogFtueStep(int32_t stepId, std::string stepName, int32_t tutorialVersion, bool completed) override;
};

}  // namespace Tarnwick
