// A player on a server that has the timed features, with the wallet and each feature's client API.
#pragma once

#include "framework/core/CommonLocator.h"
#include "game_logic/currency/Module.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/settings/Module.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/statistics/Module.h"
#include "support/features/FeatureTest.h"

namespace Tarnwick {

inline constexpr int64_t Gems = 2;
inline constexpr int64_t Energy = 3;

class TimedTest : public FeatureTest {
protected:
    TimedTest() {
        RegisterGameSettingsTypes();
        RegisterStatisticsTypes();
        RegisterCurrencyTypes();
        RegisterStatisticsServer(registry);
        RegisterCurrencyServer(registry);
        tables.Add<CurrencyDefinition>(Gems, "Gems");
        tables.Add<CurrencyDefinition>(Energy, "Energy");
        settings->EnergyCurrency = Energy;
        settings->GemsCurrency = Gems;
        CommonLocator::Register<ICurrencyApi>(wallet);
        time->Set(DateTime(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc));
    }

    ICurrencyTeller& Teller() { return registry.Get<ICurrencyTeller>(); }
    int32_t Balance(int64_t currency) { return Teller().GetBalance(*session, currency); }
    void Give(int64_t currency, int32_t amount) {
        Teller().ProceedAddTransaction(context, {MakeTransaction(currency, amount)});
    }
    int32_t InWallet(int64_t currency) { return wallet->GetCurrencyByDefinitionId(currency)->Amount; }

    const Ref<GameSettingsDefinition> settings = tables.Add<GameSettingsDefinition>(1);
    const Ref<ICurrencyApi> wallet = MakeCurrencyApi();
};

}  // namespace Tarnwick
