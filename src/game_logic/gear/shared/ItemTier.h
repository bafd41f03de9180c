// The rarities of gear and runes, in the order of promotion, and the slots that gear is worn in.
#pragma once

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

enum class ItemSlot { Weapon, Gloves, Necklace, Headgear, Armor, Boots };
ENUM_NAMES(ItemSlot, Weapon, Gloves, Necklace, Headgear, Armor, Boots);

}  // namespace Tarnwick
