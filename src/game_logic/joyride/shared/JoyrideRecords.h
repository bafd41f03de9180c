// The joyride's definition, the player's record of the current period, and the actions of the joyride service.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/Selection.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/settings/shared/MinigameUserData.h"
#include "runtime/DateTime.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// The last row of the table sets new periods.
struct JoyrideDefinition : VersionContentDefinition {
    TimeSpan Periodicity{};
    int32_t EntryLimit = 0;  // Per period.
    Selection<IMinigameDefinition> Minigame;
    Selection<IRewardTableDefinition> Reward;  // Its first row names the currency of the reward.

    static void Describe(TypeBuilder<JoyrideDefinition> type);
};

using IJoyrideDefinition = JoyrideDefinition;

struct JoyrideData : SerializableObjectWithId {
    int64_t UserId = 0;
    DateTime PeriodStart{};
    DateTime PeriodEnd{};
    int32_t Entries = 0;         // Used in this period.
    int32_t Claims = 0;          // Entries at the last claim.
    int32_t DoubleClaims = 0;    // Entries at the last doubled claim.
    int32_t LastClaimValue = 0;  // What the last claim paid: its doubling pays as much again.
    Selection<IJoyrideDefinition> Definition;
    std::vector<Ref<IMinigameUserData>> MinigamesData;  // One of each kind.

    static void Describe(TypeBuilder<JoyrideData> type);
};

using IJoyrideData = JoyrideData;

struct ClaimJoyrideRequest : Object {
    int32_t RewardValue = 0;  // As the client's minigame computed it.

    static void Describe(TypeBuilder<ClaimJoyrideRequest> type);
};

struct ClaimJoyrideDataResult : Result {
    Transactions Reward;

    static void Describe(TypeBuilder<ClaimJoyrideDataResult> type);
};

struct LoadJoyrideDataResult : Result {
    Ref<IJoyrideData> JoyrideData;

    static void Describe(TypeBuilder<LoadJoyrideDataResult> type);
};

struct UpdateJoyrideMinigameDataRequest : Object {
    std::vector<Ref<IMinigameUserData>> Data;

    static void Describe(TypeBuilder<UpdateJoyrideMinigameDataRequest> type);
};

namespace JoyrideServiceConstants {
inline constexpr uint8_t SERVICE_ID = 45;
inline constexpr ServiceAction<void, LoadJoyrideDataResult> LOAD{SERVICE_ID, 1};
inline constexpr ServiceAction<void, LoadJoyrideDataResult> ENTRY{SERVICE_ID, 2};
inline constexpr ServiceAction<ClaimJoyrideRequest, ClaimJoyrideDataResult> CLAIM_REWARD{SERVICE_ID, 3};
inline constexpr ServiceAction<ClaimJoyrideRequest, ClaimJoyrideDataResult> DOUBLE_REWARD{SERVICE_ID, 4};
inline constexpr ServiceAction<UpdateJoyrideMinigameDataRequest, Result> UPDATE_MINIGAME_DATA{SERVICE_ID, 5};
inline constexpr uint8_t RESET_DATA = 6;  // Answered by no action: the client rolls its period over itself.

inline constexpr auto SERVER_WRONG = "Something is wrong with server.";
inline constexpr auto ALREADY_CLAIMED = "The reward is already claimed";
inline constexpr auto NOTHING_TO_DOUBLE = "No claim of the joyride's reward is waiting to be doubled";
inline constexpr auto NO_AD_WATCHED = "No advertisement was watched for the doubled reward";
}  // namespace JoyrideServiceConstants

void RegisterJoyrideRecords();

}  // namespace Tarnwick
