// Server service 88: a player's season passes. Every action that names a pass first brings it up to date: its
// status by the clock, the next run when one is due (which restarts the pass points), and the paid tracks that the
// premium-pass currency records. Then it does its work and saves.
#pragma once

#include <vector>

#include "game_logic/battle_pass/server/BattlePassRepositories.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/battle_pass/shared/BattlePassMessages.h"
#include "game_logic/hosting/server/GameService.h"

namespace Tarnwick {

/// Makes a player's record of a pass: Inactive, with one stage for each of the definition, stored and saved.
class IBattlePassCreator : public virtual Object {
public:
    virtual Ref<IBattlePass> Create(const ActionContext& context, const IBattlePassDefinition& definition) = 0;
};

class BattlePassCreator final : public IBattlePassCreator, ServerPart {
public:
    using ServerPart::ServerPart;

    Ref<IBattlePass> Create(const ActionContext& context, const IBattlePassDefinition& definition) override;

private:
    Part<IBattlePassDataRepository> battlePassDataRepository{server};
};

class IBattlePassService : public virtual Object {
public:
    virtual Ref<LoadBattlePassResult> LoadBattlePass(const ActionContext& context,
                                                     const Ref<LoadBattlePassRequest>& request) = 0;
    virtual Ref<BattlePassClaimResult> ClaimStage(const ActionContext& context,
                                                  const Ref<BattlePassClaimRequest>& request) = 0;
};

class BattlePassService final : public GameService, public IBattlePassService {
public:
    explicit BattlePassService(ServerRegistry& server);

    /// Brings every pass of the player up to date, and makes the passes that the player is entitled to.
    Ref<LoadBattlePassResult> LoadBattlePass(const ActionContext& context,
                                             const Ref<LoadBattlePassRequest>& request) override;
    /// Pays the tracks asked for, once each; the last stage of a pass may repeat.
    Ref<BattlePassClaimResult> ClaimStage(const ActionContext& context,
                                          const Ref<BattlePassClaimRequest>& request) override;
    /// Sells the points still missing to the end of a stage.
    Ref<BattlePassBuyStageResult> BuyStage(const ActionContext& context, const Ref<BattlePassBuyStageRequest>& request);
    /// Opens tracks for nothing: only on a server with cheats.
    Ref<CheatBattlePassResult> CheatPremium(const ActionContext& context, const Ref<CheatBattlePassRequest>& request);
    /// Brings the named passes up to date.
    Ref<CheckBattlePassForActivationResult> CheckBattlePassForActivation(
        const ActionContext& context, const Ref<CheckBattlePassForActivationRequest>& request);

    /// Matches the stage records to the definition's stages, keeping their claims.
    static void CheckForMissingStages(const IBattlePassDefinition& definition, IBattlePass& battlePass);
    /// The price of the points still missing to the end of a stage, at that stage's rate, halves to even.
    static int32_t StagePrice(int32_t missingPoints, const BattlePassStageDefinition& stage);

private:
    /// Deletes the records whose definition has left the data, and takes them out of the list.
    void ClearBattlePassEntities(std::vector<Ref<IBattlePass>>& battlePasses);
    bool DoesBattlePassTypeExist(const IBattlePassDefinition& definition,
                                 const std::vector<Ref<IBattlePass>>& battlePasses) const;
    /// Opens the tracks that the premium-pass currency records, and saves when it did.
    void PremiumCheck(const ActionContext& context, IBattlePass& battlePass, const IBattlePassDefinition& definition);
    /// The points back to the first stage's, and no premium-pass currency.
    void ResetAccumulatedPoints(const IBattlePassDefinition& definition, const Session& session);
    void GenerateAndDistributeReward(const ActionContext& context, const BattlePassStageReward& reward,
                                     std::vector<Ref<Reward>>& rewards, bool isVideo, const std::string& passName);
    /// The status update and the next run, as every action that names a pass begins; gives the definition that the
    /// pass is on afterwards, or none.
    Ref<IBattlePassDefinition> BringUpToDate(const ActionContext& context, IBattlePass& battlePass,
                                             const Ref<IBattlePassDefinition>& definition);
    bool Roll(const ActionContext& context, IBattlePass& battlePass, const Ref<IBattlePassDefinition>& definition);
    BattlePassExtensions::Definitions AllDefinitions() const;
    Ref<IBattlePass> FindOwned(const Session& session, int64_t id) const;
    /// The player's pass that a stage action names, brought up to date on its definition and its premium checked;
    /// or why the action cannot go on.
    struct NamedPass {
        Ref<IBattlePass> Pass;
        Ref<IBattlePassDefinition> Definition;
        std::string Error;
    };
    NamedPass OpenNamedPass(const ActionContext& context, int64_t id);
    int32_t Balance(const Session& session, int64_t currency) const;
    /// Spends the advertisement token that a watched video earned, for a claim that it doubles; false when the player
    /// holds none.
    bool SpendVideoToken(const ActionContext& context, const std::string& passName);

    Part<IBattlePassDataRepository> battlePassDataRepository{server};
    Part<IBattlePassCreator> battlePassCreator{server};
};

}  // namespace Tarnwick
