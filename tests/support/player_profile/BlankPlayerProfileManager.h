// A player with an empty level record, the first stage and chapter of every mode open, and nothing to unlock or
// upgrade. A test overrides what else it needs.
#pragma once

#include <vector>

#include "game_logic/player_profile/client/PlayerProfileApi.h"

namespace Tarnwick {

class BlankPlayerProfileManager : public IPlayerProfileManager {
public:
    LevelInfo GetLevelInfo() const override { return {}; }
    Task<LevelInfo> AddAndCacheXp(int32_t) override { co_return LevelInfo{}; }
    Task<> AddXpToCache(int32_t) override { co_return; }
    bool HasLevelUps() const override { return false; }
    Task<ConvertedLevelUps> ConvertAndCleanLevelUps() override { co_return ConvertedLevelUps{}; }
    int32_t StageUnlocked(ProgressMode) const override { return 1; }
    int32_t ChapterUnlocked(ProgressMode) const override { return 1; }
    Task<int32_t> UnlockStages(ProgressMode) override { co_return 1; }
    UpgradePath GetUpgradePathStats() const override { return {}; }
    Task<bool> UpgradeGraveLevel() override { co_return false; }
    Task<bool> UpgradeStatueLevel() override { co_return false; }
    bool CheckUnlockable(Unlockable) const override { return false; }
    bool HasFeaturesToUnlock() const override { return false; }
    Task<std::vector<Unlockable>> CheckAndUnlockFeatures() override { co_return std::vector<Unlockable>{}; }
    bool HasAccountFlag(AccountFlags) const override { return false; }
};

}  // namespace Tarnwick
