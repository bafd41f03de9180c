// Whether the player may use a feature of the game now. A feature that a building of the base can unlock opens only
// through its building; any other opens when its progression unlock has been shown. One of the root's managers.
#pragma once

#include "framework/core/IManager.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "platform/scene/Behaviour.h"

namespace Tarnwick {

using namespace Quorvel;

class IFeatureUnlockManager : public virtual Object {
public:
    /// Answers from whatever the progression unlocks and the buildings hold now.
    virtual bool IsFeatureUnlocked(const UnlockableEnum& feature) = 0;
};

class FeatureUnlockManager final : public Component, public IFeatureUnlockManager, public IManager {
public:
    static void Describe(TypeBuilder<FeatureUnlockManager> type);

    bool IsFeatureUnlocked(const UnlockableEnum& feature) override;
    Task<> Initialize() override;
};

/// Loads the views of the most used screens and windows ahead of time, so that opening them takes a pooled view.
struct ViewCache {
    /// The home screen always, and the screens of the features that are unlocked.
    static Task<> CacheMenuViews();
    /// The windows of a battle.
    static Task<> CacheBattleViews();
};

void RegisterUnlocks();

}  // namespace Tarnwick
