// Whether a player's store item may be bought now by its availability rules: the one test of the server's
// requirements and of the client's, so that both answer alike.
#pragma once

#include "runtime/DateTime.h"

namespace Tarnwick {

struct StoreItem;
struct StoreItemDefinition;

/// An item without availability rules is always available; a persistent one without its record is not.
bool IsStoreItemAvailableNow(const StoreItem& storeItem, const StoreItemDefinition& definition, Quorvel::DateTime now);

}  // namespace Tarnwick
