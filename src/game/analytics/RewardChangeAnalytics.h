// Reports the gear and runes of a reward that a screen has just handed out, one change for each item and rune entry.
#pragma once

#include "game/analytics/BattleAnalyticsEvents.h"

namespace Tarnwick {

class IAnalyticsHubManager;
struct Reward;

/// Each gear item as a change of 1, then each rune entry with its amount, under the reward's transaction id. A rune
/// that the data lacks is reported without its definition.
void LogRewardChanges(IAnalyticsHubManager& analytics, const Reward& reward, GearChangeCause cause,
                      GearChangeType type);

}  // namespace Tarnwick
