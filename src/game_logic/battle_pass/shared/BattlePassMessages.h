// The actions of the battle pass service and what they carry. Records are named by their own id, stages by their
// index from 0.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/battle_pass/shared/BattlePass.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/rewards/shared/Reward.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct LoadBattlePassRequest : Object {};

struct BattlePassClaimRequest : Object {
    int64_t BattlePassId = 0;
    int32_t StageIndex = 0;
    // The tracks to claim, in any combination.
    bool IsFree = false;
    bool IsAdvanced = false;
    bool IsPremium = false;
    bool IsVideo = false;  // Claimed through a rewarded video: a reward that allows it is doubled.

    static void Describe(TypeBuilder<BattlePassClaimRequest> type);
};

struct BattlePassBuyStageRequest : Object {
    int64_t BattlePassId = 0;
    int32_t StageIndex = 0;

    static void Describe(TypeBuilder<BattlePassBuyStageRequest> type);
};

struct CheatBattlePassRequest : Object {
    int32_t Amount = 0;  // Track bits: 1 advanced, 2 premium, 3 both.

    static void Describe(TypeBuilder<CheatBattlePassRequest> type);
};

struct CheckBattlePassForActivationRequest : Object {
    std::vector<int64_t> BattlePassIds;

    static void Describe(TypeBuilder<CheckBattlePassForActivationRequest> type);
};

struct LoadBattlePassResult : Result {
    /// Under true the records that this load created or started a new run on; under false the others.
    OrderedMap<bool, std::vector<Ref<IBattlePass>>> BattlePasses;
    Transactions HotfixCurrencyTransactions;  // Income for the wallet.

    static void Describe(TypeBuilder<LoadBattlePassResult> type);
};

struct CheckBattlePassForActivationResult : Result {
    std::optional<std::vector<Ref<IBattlePass>>> BattlePasses;  // None with an error.

    static void Describe(TypeBuilder<CheckBattlePassForActivationResult> type);
};

struct CheatBattlePassResult : Result {
    Ref<IBattlePass> CurrentBattlePass;
    bool ResetCurrencies = false;

    static void Describe(TypeBuilder<CheatBattlePassResult> type);
};

struct BattlePassClaimResult : Result {
    std::vector<Ref<Reward>> Rewards;  // One for each track claimed: advanced, premium, free.
    Ref<IBattlePass> BattlePass;

    static void Describe(TypeBuilder<BattlePassClaimResult> type);
};

struct BattlePassBuyStageResult : Result {
    bool NotEnoughCurrency = false;
    std::vector<Ref<Reward>> Rewards;
    Ref<CurrencyTransactionDefinition> BattlePassPointsReward;  // The points that were bought.
    Ref<IBattlePass> BattlePass;

    static void Describe(TypeBuilder<BattlePassBuyStageResult> type);
};

namespace BattlePassServiceConstants {
inline constexpr uint8_t SERVICE_ID = 88;
inline constexpr ServiceAction<LoadBattlePassRequest, LoadBattlePassResult> LOAD_BATTLEPASS{SERVICE_ID, 1};
inline constexpr ServiceAction<BattlePassClaimRequest, BattlePassClaimResult> CLAIM_STAGE{SERVICE_ID, 2};
inline constexpr ServiceAction<BattlePassBuyStageRequest, BattlePassBuyStageResult> BUY_STAGE{SERVICE_ID, 3};
inline constexpr ServiceAction<CheatBattlePassRequest, CheatBattlePassResult> CHEAT_PREMIUM{SERVICE_ID, 4};
inline constexpr ServiceAction<CheckBattlePassForActivationRequest, CheckBattlePassForActivationResult>
    CHECK_BATTLE_PASS_FOR_ACTIVATION{SERVICE_ID, 5};

inline constexpr auto NOT_ENOUGH_CURRENCIES = "You don't have enough currencies";
}  // namespace BattlePassServiceConstants

void RegisterBattlePassMessages();

}  // namespace Tarnwick
