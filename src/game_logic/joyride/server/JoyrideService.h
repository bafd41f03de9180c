// Server service 45: the joyride. Periods of the definition's length are counted back from the next midnight; the
// player's record holds the current one, with its entries and the entries covered by the last claim of each kind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/joyride/shared/JoyrideRecords.h"

namespace Tarnwick {

struct RewardRowDefinition;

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
    /// The largest multiplier that the finish of a run of the gates minigame reaches on any of these stage texts: the
    /// most coefficient of their finish steps. 0 for none. A text that is no stage throws the JSON error.
    static double MostGateMultiplier(const std::vector<std::string>& stages);

private:
    Ref<JoyrideDefinition> GetLatestDefinition() const;
    Ref<JoyrideData> GetData(const Session& session, bool refresh);
    void RefreshData(JoyrideData& data);
    Ref<ClaimJoyrideDataResult> ProceedTransaction(const ActionContext& context, int32_t rewardValue,
                                                   int32_t JoyrideData::* counter);
    /// The most that one run can pay: the reward row's most, scaled as the player's is, times the most multiplier of
    /// the gate stages.
    int64_t MostRunReward(const ActionContext& context, const RewardRowDefinition& row);

    std::optional<double> mostGateMultiplier;

    Part<IJoyrideDataRepository> records{server};
};

class JoyrideDefinitionsRepository final : public ADefinitionRepository<JoyrideDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IJoyrideDefinitionsRepository = JoyrideDefinitionsRepository;

}  // namespace Tarnwick
