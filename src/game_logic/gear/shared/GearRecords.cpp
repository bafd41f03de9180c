/*
 * Describes the records of a player's gear, each on top of the base that holds its id, and
 * registers them.
 */
#include "game_logic/gear/shared/GearRecords.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void GearItem::Describe(TypeBuilder<GearItem> type) {
    // Tier counts up from Common at 0, so no member is negative.
    type.Base<SerializableObjectWithId>().Fields(FIELD(Definition), FIELD(Tier).NeverNegative(), FIELD(UserId));
}

void EquippedGear::Describe(TypeBuilder<EquippedGear> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(EquippedGearIds), FIELD(UserId));
}

void GearSlots::Describe(TypeBuilder<GearSlots> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(SlotLevels).NeverNegative(), FIELD(UserId));
}

void RegisterGearRecords() {
    RegisterTypes<GearItem, EquippedGear, GearSlots>();
}

}  // namespace Tarnwick
