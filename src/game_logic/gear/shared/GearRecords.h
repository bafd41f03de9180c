// What a player owns and wears.
#pragma once

#include <cstdint>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct GearItem : SerializableObjectWithId {
    Selection<IGearDefinition> Definition;
    // The item's own tier, which may differ from its definition's Tier; that one is just the
    // default for new items.
    ItemTier Tier{};
    int64_t UserId = 0;

    static void Describe(TypeBuilder<GearItem> type);
};

using IGearItem = GearItem;

struct EquippedGear : SerializableObjectWithId {
    // Maps each worn slot to the id of the GearItem in it.
    OrderedMap<ItemSlot, int64_t> EquippedGearIds;  // An empty slot has no entry.
    int64_t UserId = 0;

    static void Describe(TypeBuilder<EquippedGear> type);
};

using IEquippedGear = EquippedGear;

struct GearSlots : SerializableObjectWithId {
    // Levels belong to the slot, not the item, so another item put there meets the same level.
    OrderedMap<ItemSlot, int64_t> SlotLevels;
    int64_t UserId = 0;

    static void Describe(TypeBuilder<GearSlots> type);
};

using IGearSlots = GearSlots;

void RegisterGearRecords();

}  // namespace Tarnwick
