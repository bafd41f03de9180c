// A player on a server with the goal features, the wallet, the statistics and the rewards, and their client APIs.
#pragma once

#include <fstream>

#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/quests/Module.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/statistics/client/StatisticsApi.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "game_logic/timed/TimedTest.h"
#include "runtime/Json.h"
#include "support/files/TemporaryFolder.h"
#include "support/rewards/CurrencyRewards.h"

namespace Tarnwick {

class QuestTest : public TimedTest {
protected:
    QuestTest() {
        RegisterPlayerProfileTypes();
        RegisterRewardsTypes();
        RegisterQuestsTypes();
        RegisterRewardsServer(registry);
        RegisterQuestsServer(registry);
        registry.AddTable<PlayerProfileRepository>();
        Start();
        CommonLocator::Register<IStatisticsApi>(statisticsApi);
        CommonLocator::Register<IRewardApi>(MakeRewardApi());
        tables.Add<StatisticDefinition>(Kills, "Kills");
        tables.Add<StatisticDefinition>(Wins, "Wins");
        AddCurrencyReward(tables, TenGems, Gems, 10, "TenGems");
        Table<PlayerGlobalData>().AddNew(session->UserId);
    }

    /// As a battle would: the statistic grows on the server, and the client hears of it with the answer.
    void Count(int64_t statistic, int64_t amount) {
        statisticsApi->UpdateStatistics(
            registry.Get<IStatisticsCollector>().UpdateStatistics(*session, {{statistic, amount}}));
    }
    /// The personal quest client refuses a second call within one second.
    void Tick() { time->Set(time->DateTime() + TimeSpan::FromSeconds(1)); }
    void Advance(TimeSpan span) { time->Set(time->DateTime() + span); }
    /// As the server does on a new start: every table is written as its file and read back from it.
    void Restart() {
        TemporaryFolder folder;
        for (const auto& table : registry.Tables()) {
            std::ofstream(folder / (table->Name() + ".json")) << ToJson(table->Contents());
            table->Load(folder.Path());
        }
    }

    template <class Body>
    void AsOtherPlayer(Body body) {
        const int64_t own = session->UserId;
        session->UserId = own + 100;
        body();
        session->UserId = own;
    }

    static constexpr int64_t Kills = 3;
    static constexpr int64_t Wins = 4;
    static constexpr int64_t TenGems = 7;
    const Ref<IStatisticsApi> statisticsApi = MakeStatisticsApi();
};

}  // namespace Tarnwick
