// The client's model of the player's level, progress, features and account flags. It raises no events: screens read it
// again.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "game_logic/player_profile/shared/PlayerProfileMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// The requests. Each gives the server's answer.
class IPlayerProfileApi : public virtual IApi {
public:
    /// Fills every cache; throws when the server refuses.
    virtual Task<> Load() = 0;
    virtual Task<Ref<LoadPlayerDataResult>> LoadData() = 0;

    virtual Task<Ref<LevelUpGraveResult>> LevelUpGrave() = 0;
    virtual Task<Ref<LevelUpTombResult>> LevelUpTomb() = 0;
    /// Settles idle earnings first, since their rate depends on the stage.
    virtual Task<Ref<LevelUpStageModeResult>> LevelUpStageMode(ProgressMode mode) = 0;
    virtual Task<Ref<AddXpResult>> AddXp(int32_t amount) = 0;
    virtual Task<Ref<CheckLevelUpsResult>> CheckLevelUps() = 0;
    virtual Task<Ref<UnlockFeatureResult>> UnlockFeatures(std::vector<Unlockable> features) = 0;
    virtual Task<Ref<UserExistenceResult>> CheckUserExistence() = 0;
    virtual Task<Ref<Result>> CreateUserFromData(Ref<PlayerGlobalData> tmpUserData) = 0;
    virtual Task<Ref<Result>> ResetProgress() = 0;
    virtual Task<> CheatCurrency(int64_t definitionId, int32_t amount) = 0;
    /// Sets the unlocked chapter and stage of the base or hell mode and caches them; false when the server refuses.
    virtual Task<bool> CheatSetProgress(ChapterProgress progress) = 0;

    /// Asks the server only while no flags are cached.
    virtual Task<Ref<GetAccountFlagsResult>> GetAccountFlags() = 0;
    virtual Task<Ref<GetAccountFlagsResult>> SetAccountFlags(AccountFlags flags, bool isFlagDelete) = 0;
    /// Sends nothing.
    virtual void SetAccountFlagCache(AccountFlags flags, AccountFlagSetMode mode) = 0;
};

struct ConvertedLevelUps {
    int32_t HighestLevel = 0;  // 0 when nothing was converted.
    Ref<Tarnwick::Reward> Reward = Make<Tarnwick::Reward>();
};

/// The cached views, which are empty until the profile is loaded, and the flows that keep them current. A flow that the
/// server refuses is logged and changes nothing.
class IPlayerProfileManager : public virtual Object {
public:
    virtual LevelInfo GetLevelInfo() const = 0;
    virtual Task<LevelInfo> AddAndCacheXp(int32_t amount) = 0;
    /// For experience that the server has granted already.
    virtual Task<> AddXpToCache(int32_t amount) = 0;
    virtual bool HasLevelUps() const = 0;
    /// Collects the rewards and features of the pending levels, and applies them to the caches.
    virtual Task<ConvertedLevelUps> ConvertAndCleanLevelUps() = 0;

    // Only the base and hell modes are known here.
    virtual int32_t StageUnlocked(ProgressMode mode) const = 0;
    virtual int32_t ChapterUnlocked(ProgressMode mode) const = 0;
    /// Unlocks the next stage and gives its number within its chapter.
    virtual Task<int32_t> UnlockStages(ProgressMode mode) = 0;

    virtual UpgradePath GetUpgradePathStats() const = 0;
    virtual Task<bool> UpgradeGraveLevel() = 0;
    virtual Task<bool> UpgradeStatueLevel() = 0;

    virtual bool CheckUnlockable(Unlockable feature) const = 0;
    /// Whether the custom requirement of some locked feature holds.
    virtual bool HasFeaturesToUnlock() const = 0;
    /// Unlocks those features and gives them.
    virtual Task<std::vector<Unlockable>> CheckAndUnlockFeatures() = 0;

    virtual bool HasAccountFlag(AccountFlags flag) const = 0;
    bool IsAdFree() const { return HasAccountFlag(AccountFlags::PermaSkipAds); }
    bool IsPremium() const { return IsAdFree(); }
    bool IsPayer() const { return HasAccountFlag(AccountFlags::Payer); }
    bool DidAppReview() const { return HasAccountFlag(AccountFlags::AppReviewDone); }
};

/// Needs the requirement checker and the reward and currency APIs in the common locator, and enters itself there as the
/// IPlayerProfileManager.
Ref<IPlayerProfileApi> MakePlayerProfileApi();

}  // namespace Tarnwick
