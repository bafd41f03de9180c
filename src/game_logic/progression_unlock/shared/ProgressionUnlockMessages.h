// The actions of the progression unlock service.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// Features to unlock under one condition.
struct RequestUnlockData {
    // The definition that holds the condition. An id the server doesn't know makes it drop the
    // entry.
    int64_t ProgressionUnlockDefinitionId = 0;
    // The server unlocks only those that the definition lists too; the cheat ignores this list and
    // takes all of the definition's features.
    std::vector<int64_t> UnlockableDefinitionIdList;

    static void Describe(TypeBuilder<RequestUnlockData> type);
};

struct LoadProgressionUnlockRequest : Object {
    std::vector<int64_t>
        UnlockableDefinitionIdList;  // Owned by older means; used only when the player has no record yet.

    static void Describe(TypeBuilder<LoadProgressionUnlockRequest> type);
};

struct LoadProgressionUnlockResult : Result {
    // The whole record, including what became unlocked during this same load.
    Ref<IProgressionUnlock> ProgressionUnlock;

    static void Describe(TypeBuilder<LoadProgressionUnlockResult> type);
};

struct FeaturesUnlockRequest : Object {
    std::optional<std::vector<RequestUnlockData>> ListToUnlock;  // For the cheat, none stands for everything.

    static void Describe(TypeBuilder<FeaturesUnlockRequest> type);
};

struct FeaturesUnlockResult : Result {
    // After a normal unlock, the entries whose condition held. After the cheat, every feature of
    // the chosen definitions, even those the player had before.
    std::vector<RequestUnlockData> UnlockData;

    static void Describe(TypeBuilder<FeaturesUnlockResult> type);
};

struct MarkAsSeenRequest : Object {
    std::vector<int64_t> UnlockableDefinitionIds;

    static void Describe(TypeBuilder<MarkAsSeenRequest> type);
};

namespace ProgressionUnlockServiceConstants {
inline constexpr uint8_t SERVICE_ID = 89;
inline constexpr ServiceAction<LoadProgressionUnlockRequest, LoadProgressionUnlockResult> LOAD_PROGRESSION_UNLOCK{
    SERVICE_ID, 1};
// Shares its request and result types with the cheat, so only the action number, 2 or 4, tells the
// two apart. Each number must stay unique within the service.
inline constexpr ServiceAction<FeaturesUnlockRequest, FeaturesUnlockResult> UNLOCK_FEATURES{SERVICE_ID, 2};
inline constexpr ServiceAction<MarkAsSeenRequest, Result> MARK_AS_SEEN_CUTSCENE{SERVICE_ID, 3};
inline constexpr ServiceAction<FeaturesUnlockRequest, FeaturesUnlockResult> UNLOCK_FEATURES_CHEAT{SERVICE_ID, 4};
}  // namespace ProgressionUnlockServiceConstants

void RegisterProgressionUnlockMessages();

}  // namespace Tarnwick
