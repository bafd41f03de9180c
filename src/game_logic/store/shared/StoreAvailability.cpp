/*
 * Decides from an item's rule and the player's record whether it can be bought at the moment the
 * caller passes in; it reads both and changes neither.
 */
#include "game_logic/store/shared/StoreAvailability.h"

#include "framework/logging/Log.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "runtime/Format.h"

namespace Tarnwick {

bool IsStoreItemAvailableNow(const StoreItem& storeItem, const StoreItemDefinition& definition, Quorvel::DateTime now) {
    if (!definition.IsPersistent()) return true;
    // Every case below reads the record, so a persistent item without one is logged and refused
    // here.
    if (!storeItem.Availability) {
        Log::Error(Format("Store item {0}, UserId {1}, StoreItemDefinitionId {2} has no availability data",
                          storeItem.Id, storeItem.UserId, definition.Id));
        return false;
    }
    const StoreItemAvailability& availability = *storeItem.Availability;
    const AvailabilityDefinition& rule = *definition.AvailabilityDefinition;
    switch (rule.TimeLimitMode) {
        case TimeLimitMode::Limited:
            if (availability.RemainingCount >= 1 && rule.TimeMinutes == 0) return true;
            return availability.EndTime > now;
        // The window's last instant already counts: bought at 10:00 with 30 minutes, it is
        // available from 10:30 exactly.
        case TimeLimitMode::Repeatable: return availability.LastPurchaseTime.AddMinutes(rule.TimeMinutes) <= now;
        // Calendar dates are compared, not 24 hours: bought at 23:59, it is available again at
        // 00:00.
        case TimeLimitMode::Daily: return availability.LastPurchaseTime.Date() != now.Date();
        default: return true;
    }
}

}  // namespace Tarnwick
