// The client's passes: one cached for each kind, kept up to date by the clock between requests, and the requests of
// the battle pass service. The wallet follows what the server does to the pass currencies. Screens keep no pass of
// their own: they read the model whenever they refresh.
#pragma once

#include <cstdint>

#include "communication/IApi.h"
#include "game_logic/battle_pass/shared/BattlePassMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IBattlePassApi : public virtual IApi {
public:
    /// The cached object itself, or none.
    virtual Ref<BattlePassModel> GetModel(BattlePassType type) const = 0;
    /// Replaces the cache; after a failure it stays empty.
    virtual Task<Ref<Result>> Load() = 0;
    /// Refused without a request when the cache shows that the server would refuse. The caller hands out the
    /// rewards of the answer.
    virtual Task<Ref<BattlePassClaimResult>> ClaimStage(BattlePassType type, int32_t stageIndex, bool isFree,
                                                        bool isAdvanced, bool isPremium, bool isVideo) = 0;
    /// Buys the points still missing to the end of the stage; the wallet pays and takes the points.
    virtual Task<Ref<BattlePassBuyStageResult>> BuyStage(BattlePassType type, int32_t stageIndex) = 0;
    /// A pass of that kind is cached, and Active or in its down time.
    virtual bool IsBattlePassActive(BattlePassType type) const = 0;
    /// A development aid: opens the tracks of the amount's bits.
    virtual Task<Ref<Result>> CheatPremium(int32_t amount) = 0;
    /// Opens the tracks that the wallet's premium-pass currency records, after a track was bought.
    virtual void PremiumCheck(BattlePassModel& model) = 0;
};

/// The hub, the clock, the version content, the wallet and the client's requirement checker must be in the common
/// locator.
Ref<IBattlePassApi> MakeBattlePassApi();

}  // namespace Tarnwick
