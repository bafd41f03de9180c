/*
 * Sorts slots into attack and health gear by their place in the enum, and looks up the localized
 * name of a tier.
 */
#include "game_logic/gear/shared/ItemTier.h"

#include "runtime/Errors.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

bool ItemSlotExtension::IsAttackGear(ItemSlot slot) {
    return static_cast<unsigned>(slot) <= static_cast<unsigned>(ItemSlot::Necklace);
}

bool ItemSlotExtension::IsHealthGear(ItemSlot slot) {
    // Headgear to Boots are 3 to 5, giving 0 to 2; Necklace, 2, wraps round to a huge unsigned
    // number and fails.
    return static_cast<unsigned>(slot) - static_cast<unsigned>(ItemSlot::Headgear) <= 2u;
}

ItemStatType ItemStatTypeExtension::ToItemStatType(ItemSlot slot) {
    if (ItemSlotExtension::IsAttackGear(slot)) return ItemStatType::Attack;
    if (ItemSlotExtension::IsHealthGear(slot)) return ItemStatType::Health;
    throw ArgumentOutOfRangeException("value", "Not a gear slot: " + std::to_string(static_cast<int>(slot)));
}

std::string ItemTierExtension::ToLocalized(ItemTier tier) {
    return LocalizationExtensions::ToLocalized("ItemTier/" + EnumName(tier));
}

}  // namespace Tarnwick
