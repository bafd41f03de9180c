// The server's side of the player profile: experience, pending levels, features, stage progress and account flags.
#pragma once

#include <vector>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/player_profile/shared/PlayerProfileMessages.h"

namespace Tarnwick {

class IChapterCounter;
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
    Ref<UnlockFeatureResult> UnlockFeatures(const Ref<Session>& session, const Ref<UnlockFeatureRequest>& request);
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

    Part<IPlayerProfileRepository> profiles{server};
    Part<IPlayerProfileCreator> creator{server};
    Part<IPlayerProfileHandler> handler{server};
    Part<IRewardGenerator> generator{server};
    Part<IRewardDistributor> distributor{server};
    Part<ICurrencyTeller> teller{server};
    Part<IChapterCounter> chapters{server};
    Part<ILibraryTracker> library{server};
};

}  // namespace Tarnwick
