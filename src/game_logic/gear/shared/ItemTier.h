// The rarities of gear and runes, in the order of promotion, and the slots that gear is worn in.
#pragma once

#include <string>

#include "runtime/Enum.h"

namespace Tarnwick {

enum class ItemTier {
    Common,
    Uncommon,
    Rare,
    Epic,
    Epic1,
    Epic2,
    Legendary,
    Legendary1,
    Legendary2,
    Legendary3,
    Perfect,
    Perfect1,
    Perfect2,
    Perfect3
};
ENUM_NAMES(ItemTier, Common, Uncommon, Rare, Epic, Epic1, Epic2, Legendary, Legendary1, Legendary2, Legendary3, Perfect,
           Perfect1, Perfect2, Perfect3);

/// The weapon, gloves and necklace give attack; the others health.
enum class ItemSlot { Weapon, Gloves, Necklace, Headgear, Armor, Boots };
ENUM_NAMES(ItemSlot, Weapon, Gloves, Necklace, Headgear, Armor, Boots);

enum class ItemStatType { Attack, Health };
ENUM_NAMES(ItemStatType, Attack, Health);

namespace ItemSlotExtension {
bool IsAttackGear(ItemSlot slot);
bool IsHealthGear(ItemSlot slot);
}  // namespace ItemSlotExtension

namespace ItemStatTypeExtension {
/// Throws ArgumentOutOfRangeException for a value that is no slot.
ItemStatType ToItemStatType(ItemSlot slot);
}  // namespace ItemStatTypeExtension

namespace ItemTierExtension {
/// The text of "ItemTier/" and the member's name.
std::string ToLocalized(ItemTier tier);
}  // namespace ItemTierExtension

}  // namespace Tarnwick
