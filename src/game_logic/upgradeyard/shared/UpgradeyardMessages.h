// The actions of the upgrade yard service. Every one answers with the player's whole record.
#pragma once

#include <utility>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"

namespace Tarnwick {

struct GetRollsRequest : Object {
    int32_t Tries = 0;   // Pulls bought by this request.
    int32_t Amount = 0;  // Bonuses to offer.

    static void Describe(TypeBuilder<GetRollsRequest> type);
};

/// A picked bonus and its amount; in JSON `Item1` and `Item2`.
struct BonusPick {
    Selection<IGraveBonusDefinition> Item1;
    int32_t Item2 = 0;

    static void Describe(TypeBuilder<BonusPick> type);
};

struct UpgradeGraveStatsRequest : Object {
    int32_t Tries = 0;  // Pulls completed by this pick.
    std::vector<BonusPick> AmountUpgraded;

    static void Describe(TypeBuilder<UpgradeGraveStatsRequest> type);
};

struct GetFreePullsRequest : Object {
    int32_t Amount = 0;

    static void Describe(TypeBuilder<GetFreePullsRequest> type);
};

/// Sets the value of each listed bonus, leaving its level as it is; a development action.
struct CheatSetUpgradeValuesRequest : Object {
    std::vector<UpgradeValueData> Values;

    static void Describe(TypeBuilder<CheatSetUpgradeValuesRequest> type);
};

struct LoadGraveDataResult : Result {
    Ref<IGraveUpgradeData> UpgradeData;
    std::optional<Transactions> Refunds;                               // Never sent by this server.
    std::optional<std::vector<Ref<IAdActivity>>> UpdatedAdActivities;  // Set by the pulls.

    static void Describe(TypeBuilder<LoadGraveDataResult> type);
};

namespace UpgradeyardServiceConstants {
inline constexpr uint8_t SERVICE_ID = 38;
inline constexpr ServiceAction<void, LoadGraveDataResult> LOAD_DATA{SERVICE_ID, 1};
inline constexpr ServiceAction<GetRollsRequest, LoadGraveDataResult> UPGRADE_FOR_COIN{SERVICE_ID, 2};
inline constexpr ServiceAction<GetRollsRequest, LoadGraveDataResult> UPGRADE_FOR_FREE{SERVICE_ID, 3};
inline constexpr ServiceAction<GetRollsRequest, LoadGraveDataResult> REROLL{SERVICE_ID, 4};
inline constexpr ServiceAction<UpgradeGraveStatsRequest, LoadGraveDataResult> FINISH_TRANSACTION{SERVICE_ID, 5};
inline constexpr ServiceAction<GetRollsRequest, LoadGraveDataResult> AD_REROLL{SERVICE_ID, 6};
inline constexpr ServiceAction<GetFreePullsRequest, LoadGraveDataResult> GET_FREE_PULLS{SERVICE_ID, 11};
inline constexpr ServiceAction<CheatSetUpgradeValuesRequest, LoadGraveDataResult> CHEAT_SET_VALUES{SERVICE_ID, 12};

inline constexpr auto MISSING_PROFILE = "Player upgrade profile does not exist.";
inline constexpr auto NOT_ENOUGH_FREE_PULLS = "Not enough free pulls to perform.";
inline constexpr auto OUT_OF_REROLLS = "Out of rerolls.";
inline constexpr auto MISSING_DEFINITION = "Missing definition or cost definition.";
inline constexpr auto INVALID_TRIES = "Invalid number of tries.";
inline constexpr auto INVALID_PICK = "Invalid bonus pick.";
inline constexpr auto INVALID_VALUE = "Invalid bonus value.";
}  // namespace UpgradeyardServiceConstants

void RegisterUpgradeyardMessages();

}  // namespace Tarnwick
