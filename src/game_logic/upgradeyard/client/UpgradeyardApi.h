// The client's copy of the player's upgrade yard record. It forwards pulls, reshuffles and picks, takes the record of
// each successful answer, and answers the yard screens and the hero's stats from it.
#pragma once

#include <optional>
#include <vector>

#include "communication/IApi.h"
#include "game_logic/upgradeyard/shared/UpgradeyardMessages.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IUpgradeyardApi : public virtual IApi {
public:
    /// A refused or failed request is logged and changes nothing; callers read the state afterwards.
    virtual Task<> Load() = 0;
    virtual Task<> UnlockPayed(int32_t tries, int32_t amount) = 0;
    virtual Task<> UnlockFree(int32_t tries, int32_t amount) = 0;
    /// The screens send 1 try and one offered bonus with amount 1.
    virtual Task<> FinishTransaction(int32_t tries, std::vector<BonusPick> picks) = 0;
    virtual Task<> ReRoll(int32_t amount) = 0;
    virtual Task<> AdReRoll(int32_t amount) = 0;
    /// A development action: sets the values of the listed bonuses. False when the server refused it.
    virtual Task<bool> CheatSetValues(std::vector<UpgradeValueData> values) = 0;
    /// A development action: grants that many free pulls. False when the server refused it.
    virtual Task<bool> CheatGetFreePulls(int32_t amount) = 0;

    // The queries need a successful load first.
    virtual int32_t FreePullsAmount() const = 0;
    /// By bonus definition id; the same map until the next successful answer.
    virtual const OrderedMap<int64_t, UpgradeValueData>& UpgradeData() = 0;
    virtual int32_t PayedPulls() const = 0;
    virtual int32_t CurrentLevel() const = 0;
    /// None when reshuffling is unlimited.
    virtual std::optional<int32_t> ReshufflesLeft() const = 0;
    /// The index of the next gem reshuffle's cost.
    virtual int32_t ReshufflesIndex() const = 0;
    /// The percent by which a reshuffle raises the chance of the highest rarity; 0 once all of them are full.
    virtual float ReshuffleChanceIncrease() = 0;
    /// The open offer; none for an id without a definition.
    virtual std::vector<Ref<IGraveBonusDefinition>> ChosenDefinitions() const = 0;
    virtual Selection<IAdActivityDefinition> RerollAd() const = 0;
};

/// The hub and the version content must be in the common locator; the wallet and the advertisement API are looked
/// up when needed.
Ref<IUpgradeyardApi> MakeUpgradeyardApi();

}  // namespace Tarnwick
