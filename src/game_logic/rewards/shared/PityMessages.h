// How pity counters reach the client.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/rewards/shared/Pity.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// A flat list: each counter tells its pity definition through its own SelectionDefinition.
struct LoadPityEntityResult : Result {
    std::vector<Ref<IPityEntity>> PityEntities;

    static void Describe(TypeBuilder<LoadPityEntityResult> type);
};

// Keyed by definition, so it can hold one counter for each pity and a reader finds it without a
// search.
struct PityChangeContextData : IContextData {
    OrderedMap<int64_t, Ref<IPityEntity>> PityEntities;  // By pity definition id.

    static void Describe(TypeBuilder<PityChangeContextData> type);
};

// Has no fields, so the request itself does not name a user.
struct LoadPityEntityRequest : Object {};

namespace PityServiceConstants {
inline constexpr uint8_t SERVICE_ID = 91;
// Binds the request and result types to action 1 of this service; both ends must agree on the
// numbers.
inline constexpr ServiceAction<LoadPityEntityRequest, LoadPityEntityResult> LOAD_PITY_ENTITY{SERVICE_ID, 1};
}  // namespace PityServiceConstants

void RegisterPityMessages();

}  // namespace Tarnwick
