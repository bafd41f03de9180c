// The kinds of gear, and the recipes by which a random one is drawn.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "game_logic/settings/shared/ClientDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// The bonus that an item unlocks at a tier.
struct GearBonusSetup {
    ItemTier Tier{};
    Ref<IGearBonus> Bonus;

    static void Describe(TypeBuilder<GearBonusSetup> type);
};

struct GearDefinition : VersionContentDefinition {
    std::string DisplayName;
    Asset2DKeyDefinition Icon;
    std::string Description;
    bool Relic = false;
    bool Token = false;  // A material that cannot be equipped, upgraded or recycled.
    std::vector<GearBonusSetup> Bonuses;
    ItemSlot Slot{};
    ItemTier Tier{};         // Of a new item, when no other is asked for.
    bool IsRemoved = false;  // Its items are deleted at the next load.
    Selection<IGearDefinition> Replacement;
    Selection<IInfoDefinition> SetInfoDefinition;

    static void Describe(TypeBuilder<GearDefinition> type);
};

struct TierChance {
    ItemTier Tier{};
    float Chance = 0;  // A weight.

    static void Describe(TypeBuilder<TierChance> type);
};

struct GearTemplateDefinition : VersionContentDefinition {
    float RelicChance = 0;  // From 0 to 1.
    std::optional<ItemSlot> OptionalItemSlot;
    Asset2DKeyDefinition Icon;
    std::vector<TierChance> TierChances;

    static void Describe(TypeBuilder<GearTemplateDefinition> type);
};

using IGearTemplateDefinition = GearTemplateDefinition;

void RegisterGearDefinitions();

}  // namespace Tarnwick
