// The server's side of the player profile: experience, pending levels, features, stage progress and account flags.
#pragma once

#include <vector>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/player_profile/shared/PlayerProfileMessages.h"

namespace Tarnwick {

class IChapterCounter;
class IStageProgress;
class ICurrencyTeller;
class ILibraryTracker;
class IRewardDistributor;
class IRewardGenerator;

class PlayerProfileService final : public GameService {
public:
    explicit PlayerProfileService(ServerRegistry& server);

private:
    Ref<LoadPlayerDataResult> LoadData(const Ref<Session>& session);
    Ref<UserExistenceResult> CheckUserExistence(const Ref<Session>& session);
    Ref<Result> AddUser(const Ref<Session>& session, const Ref<AddUserRequest>& request);
    Ref<Result> ResetProgress(const Ref<Session>& session);

    Ref<GetLevelDefinitionResult> GetLevelDefinition(const Ref<Session>& session);
    Ref<CheckLevelUpsResult> CheckLevelUps(const Ref<Session>& session);
    Ref<Result> ClearLevelUps(const Ref<Session>& session);
    Ref<ConvertAndCleanLevelUpsResult> ConvertAndCleanLevelUps(const ActionContext& context,
                                                               const Ref<ConvertAndCleanLevelUpsRequest>& request);
    /// Unlocks only features of the game's settings whose condition holds on the server's own checker.
    Ref<UnlockFeatureResult> UnlockFeatures(const ActionContext& context, const Ref<UnlockFeatureRequest>& request);
    /// Empty when the feature may be unlocked now; else why not.
    std::string WhyLocked(const ActionContext& context, Unlockable feature) const;
    Ref<LevelUpStageModeResult> LevelUpStageByMode(const Ref<Session>& session,
                                                   const Ref<LevelUpStageModeRequest>& request);

    // Cheats, except for noting that the review is done.
    Ref<GetAccountFlagsResult> SetAccountFlags(const Ref<Session>& session, const Ref<SetAccountFlagsRequest>& request);
    Ref<AddXpResult> AddXp(const ActionContext& context, const Ref<AddXpRequest>& request);
    Ref<GetDistributedRewardResult> GetDistributedReward(const ActionContext& context,
                                                         const Ref<GetDistributedRewardRequest>& request);
    Ref<CheatCurrencyResult> CheatCurrency(const ActionContext& context, const Ref<CheatCurrencyRequest>& request);
    /// Refuses a mode other than the base and hell ones, and a chapter or stage that the mode does not have.
    Ref<LevelUpStageModeResult> CheatSetProgress(const Ref<Session>& session,
                                                 const Ref<CheatSetProgressRequest>& request);

    /// Rolls and grants each table, and gathers the currencies, gear, energy and experience.
    Ref<Reward> Distribute(const ActionContext& context, const std::vector<int64_t>& tableIds,
                           const TransactionCauseAnalyticData& cause);
    /// Starts a mode that has no progress yet, and carries surplus stages into later chapters. True if that changed
    /// anything.
    bool CheckStages(int32_t& chapter, int32_t& stage, ProgressMode mode) const;
    void AdvanceStage(int32_t& chapter, int32_t& stage, ProgressMode mode) const;
    /// Whether the player's progress on the chapter road or the hell road opens the stage.
    bool OpensStage(const Session& session, int64_t stageId) const;
    /// Whether the player has won the stage that the mode's progress stands at, or that progress has passed the last.
    bool HasWonUnlockedStage(const Session& session, int32_t chapter, int32_t stage, ProgressMode mode) const;

    Part<IPlayerProfileRepository> profiles{server};
    Part<IPlayerProfileCreator> creator{server};
    Part<IPlayerProfileHandler> handler{server};
    Part<IRewardGenerator> generator{server};
    Part<IRewardDistributor> distributor{server};
    Part<ICurrencyTeller> teller{server};
    Part<IChapterCounter> chapters{server};
    Part<IStageProgress> stageProgress{server};
    Part<ILibraryTracker> library{server};
};

}  // namespace Tarnwick
