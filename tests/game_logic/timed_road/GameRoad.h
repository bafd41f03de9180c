/*
 * Runs a whole client and server in one process over a temporary folder, so that a test can quit
 * and start the game and see what was saved. Derived fixtures add rows to the tables in their
 * constructors, before OpenServer hands these to a new server and signs the player in. Between two
 * starts only the folder, the tables and the clock carry over; the server, the connection and the
 * client interfaces are made anew.
 */
#pragma once

#include <gtest/gtest.h>

#include "communication/ICommunicationHub.h"
#include "communication/client/ServerProfileFactory.h"
#include "communication/client/accounts/LoginHandler.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game_logic/currency/Module.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/energy/Module.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/progression_unlock/Module.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/settings/Module.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/Module.h"
#include "game_logic/statistics/Module.h"
#include "game_logic/upgradeyard/Module.h"
#include "game_logic/user/Module.h"
#include "game_logic/user/client/UserApi.h"
#include "game_logic/user/shared/UserInitialDefinition.h"
#include "runtime/Files.h"
#include "runtime/Scheduler.h"
#include "server/development/TarnwickClientDevelopmentServer.h"
#include "support/files/TemporaryFolder.h"
#include "support/framework/FrameworkTest.h"
#include "support/server/TablesServer.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {

/// One player's game on the game's own server, started and quit again as a player does: the tables stay in the
/// folder between the starts. The feature fixtures add their types, data and client interfaces.
class GameRoad : public FrameworkTest {
protected:
    // Accepts each requirement, so the client's checks pass without any unlock data in the tables.
    struct Lenient final : IRequirementCheckerClient {
        bool Evaluate(const Ref<IRequirement>&) override { return true; }
    };

    GameRoad() {
        RegisterGameDefinitions();
        RegisterGameSettingsTypes();
        RegisterStatisticsTypes();
        RegisterCurrencyTypes();
        RegisterRewardsTypes();
        RegisterUserTypes();
        RegisterPlayerProfileTypes();
        RegisterStageTypes();
        RegisterProgressionUnlocksTypes();
        RegisterEnergyTypes();
        RegisterUpgradeyardTypes();
        CommonLocator::Register<IGameContext>(Make<TestGameContext>());
        // The clock belongs to the fixture and outlives each server, so time passes between two
        // starts only when a test sets it.
        CommonLocator::Register<ITime>(time);
        time->Set(DateTime(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc));

        const auto levels = tables.Add<PlayerLevelDefinition>(1);
        // The first element names std::pair so that the list's type can be deduced; the second can
        // then be plain braces.
        for (const auto [level, xp] : {std::pair{1, 0}, {2, 100}}) {
            const auto entry = levels->LevelDefinitions.emplace_back(Make<LevelDefinition>());
            entry->Level = level;
            entry->XpNeeded = xp;
        }
    }
    ~GameRoad() override { CloseServer(); }

    /// Starts the server on the folder and signs the player in, with the wallet loaded.
    void OpenServer() {
        // The previous server must write its tables before the new one reads the same folder.
        CloseServer();
        server = Make<TarnwickClientDevelopmentServer>(TablesServerSetup(folder.Path(), tables));
        hub = RegisterHub(server);
        ASSERT_TRUE(SignIn(*hub).isOk);
        // The interfaces are registered again at each start, since CloseServer clears the wallet
        // and the rewards.
        CommonLocator::Register<IRequirementCheckerClient>(Make<Lenient>());
        CommonLocator::Register<ICurrencyApi>(MakeCurrencyApi());
        CommonLocator::Register<IRewardApi>(MakeRewardApi());
        const auto user = MakeUserApi()->GetUser().Result();
        ASSERT_TRUE(user->User) << user->Error;
        ASSERT_FALSE(CommonLocator::Get<ICurrencyApi>()->Load().Result()->HasError());
    }

    /// Quits: the connection ends and the server writes its tables.
    void CloseServer() {
        // Cleared before the connection ends, so no interface of the old game can be fetched
        // during or after the shutdown.
        CommonLocator::Register<ICurrencyApi>(nullptr);
        CommonLocator::Register<IRewardApi>(nullptr);
        // The qualification is needed: this member hides the free function of the same name.
        Tarnwick::CloseServer(hub, server);
    }

    int32_t InWallet(int64_t currency) {
        // Reads the client's copy, not the server's balance, and works only between OpenServer and
        // CloseServer.
        return CommonLocator::Get<ICurrencyApi>()->GetCurrencyByDefinitionId(currency)->Amount;
    }

    // Declared first and so destroyed last: the folder has to be there while the server writes its
    // tables.
    TemporaryFolder folder;
    TestTables tables;
    const Ref<StaticTime> time = Make<StaticTime>();
    Ref<TarnwickClientDevelopmentServer> server;
    Ref<ICommunicationHub> hub;
};

}  // namespace Tarnwick
