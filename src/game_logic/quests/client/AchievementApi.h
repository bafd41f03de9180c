// The client's store of the player's achievements: one live listener for each record of the last load. The loading
// flow loads it once; the quest book claims through it and the badges ask whether anything can be claimed.
#pragma once

#include "communication/IApi.h"
#include "game_logic/quests/client/QuestStatisticListeners.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"

namespace Tarnwick {

using AchievementListeners = OrderedMap<int64_t, Ref<IAchievementStatisticListener>>;

class IAchievementApi : public virtual IApi {
public:
    /// By record id; empty until the first successful load.
    virtual const AchievementListeners& AchievementStatisticListeners() const = 0;
    /// An error leaves the listeners as they were.
    virtual Task<Ref<Result>> Load() = 0;
    /// Claims the current stage of a loaded record.
    virtual Task<Ref<ClaimAchievementResult>> CollectAchievement(int64_t achievementId) = 0;
    /// Claims every completed stage; refused here when no listener is completed.
    virtual Task<Ref<ClaimAllAchievementsResult>> CollectAllAchievements() = 0;
    virtual bool HasUnclaimedAchievements() const = 0;
};

/// The hub, the version content, the statistics API and the wallet must be in the common locator.
Ref<IAchievementApi> MakeAchievementApi();

}  // namespace Tarnwick
