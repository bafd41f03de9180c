// The requests and results of the store service, which the client's store API and the server's store service share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "runtime/Enum.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

/// How a purchase ended. The store itself answers only the first two; the shop's purchase flow also knows a purchase
/// that was already made (`Duplicate`) and one that the payment service accepted and has not yet completed
/// (`Delayed`).
enum class Outcome { Valid = 0, Invalid = 1, Duplicate = 2, Delayed = 3 };
ENUM_NAMES(Outcome, Valid, Invalid, Duplicate, Delayed);

using StoreContents = OrderedMap<std::string, std::vector<Ref<IStoreItem>>>;

struct LoadStoresRequest : Object {};

struct LoadStoresResult : Result {
    /// By store key, each store's items in display order. Empty in an error result.
    StoreContents StoreContents;

    static void Describe(TypeBuilder<LoadStoresResult> type);
};

struct PurchaseInGameRequest : Object {
    int64_t StoreItemId = 0;  // 0 for an item that is not persistent.
    int64_t StoreItemDefinitionId = 0;

    static void Describe(TypeBuilder<PurchaseInGameRequest> type);
};

struct PurchaseInAppRequest : Object {
    int64_t StoreItemId = 0;
    int64_t StoreItemDefinitionId = 0;

    static void Describe(TypeBuilder<PurchaseInAppRequest> type);
};

/// What both purchases answer: `Valid` with the reward and the player's item, or `Invalid` with the error.
struct IPurchaseResult : Result {
    Ref<Reward> Reward;
    Ref<IStoreItem> StoreItemUpdate;
    Outcome Outcome = Outcome::Valid;

    IPurchaseResult() = default;
    explicit IPurchaseResult(std::string error) : Result(std::move(error)), Outcome(Outcome::Invalid) {}

    static void Describe(TypeBuilder<IPurchaseResult> type);
};

struct PurchaseInGameResult : IPurchaseResult {
    using IPurchaseResult::IPurchaseResult;

    static void Describe(TypeBuilder<PurchaseInGameResult> type);
};

struct PurchaseInAppResult : IPurchaseResult {
    using IPurchaseResult::IPurchaseResult;

    static void Describe(TypeBuilder<PurchaseInAppResult> type);
};

struct AdvanceStoreTimeRequest : Object {
    int32_t Days = 0;
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;

    static void Describe(TypeBuilder<AdvanceStoreTimeRequest> type);
};

struct AdvanceStoreTimeResult : Result {
    /// All of the player's stored items after the shift.
    std::vector<Ref<IStoreItem>> UpdatedStoreItems;

    static void Describe(TypeBuilder<AdvanceStoreTimeResult> type);
};

namespace StoreServiceConstants {
inline constexpr uint8_t SERVICE_ID = 18;
inline constexpr ServiceAction<LoadStoresRequest, LoadStoresResult> LOAD{SERVICE_ID, 1};
inline constexpr ServiceAction<PurchaseInGameRequest, PurchaseInGameResult> PURCHASE_IN_GAME{SERVICE_ID, 2};
inline constexpr ServiceAction<PurchaseInAppRequest, PurchaseInAppResult> PURCHASE_IN_APP{SERVICE_ID, 3};
inline constexpr ServiceAction<AdvanceStoreTimeRequest, AdvanceStoreTimeResult> D_ADVANCE_TIME{SERVICE_ID, 4};
}  // namespace StoreServiceConstants

void RegisterStoreMessages();

}  // namespace Tarnwick
