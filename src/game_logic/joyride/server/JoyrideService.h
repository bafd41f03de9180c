// Server service 45: the joyride. Periods of the definition's length are counted back from the next midnight; the
// player's record holds the current one, with its entries and the entries covered by the last claim of each kind.
#pragma once

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/joyride/shared/JoyrideRecords.h"

namespace Tarnwick {

/// Each player's joyride: one record for each player.
class JoyrideDataRepository final : public PlayerTable<JoyrideData> {
public:
    JoyrideDataRepository() : PlayerTable("JoyrideDataTable") {}

    Ref<JoyrideData> GetUserData(int64_t userId) const { return FirstOfUser(userId); }
};
using IJoyrideDataRepository = JoyrideDataRepository;

class JoyrideService final : public GameService {
public:
    explicit JoyrideService(ServerRegistry& server);

    Ref<LoadJoyrideDataResult> Load(const ActionContext& context);
    Ref<LoadJoyrideDataResult> Entry(const ActionContext& context);
    Ref<ClaimJoyrideDataResult> ClaimReward(const ActionContext& context, const Ref<ClaimJoyrideRequest>& request);
    Ref<ClaimJoyrideDataResult> DoubleReward(const ActionContext& context, const Ref<ClaimJoyrideRequest>& request);
    Ref<Result> UpdateMinigameData(const ActionContext& context, const Ref<UpdateJoyrideMinigameDataRequest>& request);

    /// The period of length `periodicity` that holds `now`, on the grid that ends at the next midnight.
    static std::pair<DateTime, DateTime> PeriodAt(DateTime now, TimeSpan periodicity);

private:
    Ref<JoyrideDefinition> GetLatestDefinition() const;
    Ref<JoyrideData> GetData(const Session& session, bool refresh);
    void RefreshData(JoyrideData& data);
    Ref<ClaimJoyrideDataResult> ProceedTransaction(const ActionContext& context, int32_t rewardValue,
                                                   int32_t JoyrideData::* counter);

    Part<IJoyrideDataRepository> records{server};
};

class JoyrideDefinitionsRepository final : public ADefinitionRepository<JoyrideDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IJoyrideDefinitionsRepository = JoyrideDefinitionsRepository;

}  // namespace Tarnwick
