// A player on a server that has the timed features, with the wallet and each feature's client API.
#pragma once

#include "framework/core/CommonLocator.h"
#include "game_logic/ads/server/AdsRepositories.h"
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
/// The placements of the advertisements that pay the patrol's quick earning and double a reward.
inline constexpr int64_t IdleAd = 8;
inline constexpr int64_t DoubleAd = 2;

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
        settings->IdleAdActivity = IdleAd;
        settings->DoubleRewardAdActivity = DoubleAd;
        registry.AddTable<AdActivityDataRepository>();
        CommonLocator::Register<ICurrencyApi>(wallet);
        time->Set(DateTime(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc));
    }

    ICurrencyTeller& Teller() { return registry.Get<ICurrencyTeller>(); }
    int32_t Balance(int64_t currency) { return Teller().GetBalance(*session, currency); }
    void Give(int64_t currency, int32_t amount) {
        Teller().ProceedAddTransaction(context, {MakeTransaction(currency, amount)});
    }
    int32_t InWallet(int64_t currency) { return wallet->GetCurrencyByDefinitionId(currency)->Amount; }
    /// The player's watch of the placement's advertisement, as the ads service records it.
    void Watch(int64_t placement) {
        auto& watches = Table<AdActivity>();
        auto activity = watches.FirstOfUser(session->UserId, &AdActivity::Definition, placement);
        if (!activity) {
            activity = watches.AddNew(session->UserId);
            activity->Definition = placement;
        }
        activity->UnpaidWatch = true;
    }

    const Ref<GameSettingsDefinition> settings = tables.Add<GameSettingsDefinition>(1);
    const Ref<ICurrencyApi> wallet = MakeCurrencyApi();
};

}  // namespace Tarnwick
