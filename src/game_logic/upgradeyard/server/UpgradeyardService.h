// Server service 38: the upgrade yard. A pull, paid in gold or with a free-pull token, offers bonuses drawn by weight
// from the pool of the player's level; a reshuffle, for gems or an advertisement, replaces the offer; the pick of one
// offered bonus gives it a level and closes the offer.
#pragma once

#include <utility>
#include <vector>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/upgradeyard/shared/UpgradeyardMessages.h"
#include "runtime/Random.h"

namespace Tarnwick {

/// Each player's upgrade yard: one record for each player.
class GraveUpgradeDataRepository final : public PlayerTable<GraveUpgradeData> {
public:
    GraveUpgradeDataRepository() : PlayerTable("GraveUpgradeDataTable") {}

    Ref<GraveUpgradeData> GetDataByUserId(int64_t userId) const { return FirstOfUser(userId); }
};
using IGraveUpgradeDataRepository = GraveUpgradeDataRepository;

class UpgradeyardService final : public GameService {
public:
    explicit UpgradeyardService(ServerRegistry& server);

    Ref<LoadGraveDataResult> Load(const ActionContext& context);
    Ref<LoadGraveDataResult> UpgradeStatsPayed(const ActionContext& context, const Ref<GetRollsRequest>& request);
    Ref<LoadGraveDataResult> UpgradeStatsFree(const ActionContext& context, const Ref<GetRollsRequest>& request);
    Ref<LoadGraveDataResult> ReRoll(const ActionContext& context, const Ref<GetRollsRequest>& request);
    Ref<LoadGraveDataResult> FinishTransaction(const ActionContext& context,
                                               const Ref<UpgradeGraveStatsRequest>& request);
    Ref<LoadGraveDataResult> AdReRoll(const ActionContext& context, const Ref<GetRollsRequest>& request);
    Ref<LoadGraveDataResult> GetFreePulls(const ActionContext& context, const Ref<GetFreePullsRequest>& request);
    /// A development action, refused while cheats are off.
    Ref<LoadGraveDataResult> CheatSetValues(const ActionContext& context,
                                            const Ref<CheatSetUpgradeValuesRequest>& request);

    /// Appends the offer to the record's chosen bonuses; saves nothing.
    GraveUpgradeData& ChooseBonuses(int32_t amount, GraveUpgradeData& record, int32_t rerollStep);
    /// The weight of each bonus, in order; a reshuffle raises the share of the highest rarity by `percent` of itself.
    static std::vector<std::pair<Ref<GraveBonusDefinition>, int32_t>> CalculateUpgradeWeights(
        const std::vector<Ref<GraveBonusDefinition>>& bonuses, int32_t rerollStep, float percent);

private:
    Ref<LoadGraveDataResult> Reshuffle(const ActionContext& context, const Ref<GetRollsRequest>& request, bool forAd);
    std::vector<Ref<IAdActivity>> ResetAdActivity(const Session& session);
    /// Gives each picked bonus a level, up to its maximum.
    void UpgradeStats(GraveUpgradeData& record, const std::vector<BonusPick>& picks) const;
    Ref<GraveUpgradeData> CreateFreshUser(const Session& session);
    Ref<GraveProgressionDefinition> Progression() const;
    Ref<GraveUpgradeData> RequireRecord(const Session& session) const;
    static Ref<LoadGraveDataResult> Answer(const Ref<GraveUpgradeData>& record);

    Part<IGraveUpgradeDataRepository> records{server};
    Random random;
};

class GraveBonusDefinitionRepository final : public ADefinitionRepository<GraveBonusDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IGraveBonusDefinitionRepository = GraveBonusDefinitionRepository;

/// GetDefault gives the progression in force.
class GraveProgressionDefinitionRepository final : public ADefinitionRepository<GraveProgressionDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IGraveProgressionDefinitionRepository = GraveProgressionDefinitionRepository;

class GravesCostDefinitionRepository final : public ADefinitionRepository<GravesCostDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IGravesCostDefinitionRepository = GravesCostDefinitionRepository;

}  // namespace Tarnwick
