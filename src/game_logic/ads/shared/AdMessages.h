// The actions of the advertisement service and what they carry.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/currency/shared/Currency.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct AdWatchedRequest : Object {
    int64_t AdActivityId = 0;  // The record, not its definition.

    static void Describe(TypeBuilder<AdWatchedRequest> type);
};

struct ResetAdWatchCountRequest : Object {
    int64_t AdActivityId = 0;

    static void Describe(TypeBuilder<ResetAdWatchCountRequest> type);
};

/// Moves the player's refill times back by the span, as if that much time had passed.
struct AdvanceAdTimeRequest : Object {
    int32_t Days = 0;
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;

    static void Describe(TypeBuilder<AdvanceAdTimeRequest> type);
};

struct LoadAdStatesResult : Result {
    std::vector<Ref<IAdActivity>> AdActivities;
    Ref<IAdLimits> AdLimits;  // None when the data has no limits.

    static void Describe(TypeBuilder<LoadAdStatesResult> type);
};

struct ModifiedAdActivityResult : Result {
    Ref<IAdActivity> AdActivity;
    Transactions AdTokenChanges;  // What the watch granted.
    Ref<IAdLimits> AdLimits;

    static void Describe(TypeBuilder<ModifiedAdActivityResult> type);
};

namespace AdServiceConstants {
inline constexpr uint8_t SERVICE_ID = 35;
inline constexpr ServiceAction<void, LoadAdStatesResult> LOAD{SERVICE_ID, 1};
inline constexpr ServiceAction<AdWatchedRequest, ModifiedAdActivityResult> WATCH_AD{SERVICE_ID, 2};
inline constexpr ServiceAction<ResetAdWatchCountRequest, ModifiedAdActivityResult> RESET_AD_COUNT{SERVICE_ID, 3};
inline constexpr ServiceAction<void, LoadAdStatesResult> D_RESET{SERVICE_ID, 4};
inline constexpr ServiceAction<AdvanceAdTimeRequest, LoadAdStatesResult> D_ADVANCE_TIME{SERVICE_ID, 5};

inline constexpr auto NOT_FOUND = "Ad activity not found";
inline constexpr auto DEFINITION_NOT_FOUND = "Ad activity definition not found";
inline constexpr auto LIMITS_NOT_FOUND = "Ad limits not found";
inline constexpr auto NO_MORE_ADS = "No more ads to watch.";
inline constexpr auto TOKEN_CAUSE = "Internal Ad Token";
}  // namespace AdServiceConstants

void RegisterAdMessages();

}  // namespace Tarnwick
