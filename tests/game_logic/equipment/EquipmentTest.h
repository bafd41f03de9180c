// A player on a server that has gear, runes, skins and artifacts, with the wallet and each feature's client API.
#pragma once

#include "framework/core/CommonLocator.h"
#include "game_logic/currency/Module.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/settings/Module.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/statistics/Module.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "support/features/FeatureTest.h"

namespace Tarnwick {

inline constexpr int64_t Gold = 1;
inline constexpr int64_t Scroll = 2;

// Sets up the server's statistics and currencies and a client wallet. The settings and wallet
// members are initialised before the constructor body, so the wallet exists when it is registered.
class EquipmentTest : public FeatureTest {
protected:
    EquipmentTest() {
        RegisterGameDefinitions();
        RegisterGameSettingsTypes();
        RegisterStatisticsTypes();
        RegisterCurrencyTypes();
        RegisterStatisticsServer(registry);
        RegisterCurrencyServer(registry);
        tables.Add<CurrencyDefinition>(Gold, "Gold");
        tables.Add<CurrencyDefinition>(Scroll, "Scroll");
        CommonLocator::Register<ICurrencyApi>(wallet);
    }

    ICurrencyTeller& Teller() { return registry.Get<ICurrencyTeller>(); }
    // Reads the server's balance; the client's own copy is in wallet.
    int32_t Balance(int64_t currency) { return Teller().GetBalance(*session, currency); }
    // Credits both sides, each with its own transaction. Crediting the server alone would leave
    // the wallet behind, and the upgrade test, which compares the two after a purchase, would
    // fail.
    void Give(int64_t currency, int32_t amount) {
        Teller().ProceedAddTransaction(context, {MakeTransaction(currency, amount)});
        wallet->ProceedIncome(MakeTransaction(currency, amount));
    }
    int64_t Statistic(int64_t id) { return registry.Get<IStatisticsCollector>().GetUserStatistic(context, id)->Value; }

    // Added for the code under test to find, and kept here so that a test can change it.
    const Ref<GameSettingsDefinition> settings = tables.Add<GameSettingsDefinition>(1);
    const Ref<ICurrencyApi> wallet = MakeCurrencyApi();
};

}  // namespace Tarnwick
