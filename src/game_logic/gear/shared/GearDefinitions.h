// The kinds of gear, the recipes by which a random one is drawn, merged or recycled, and each slot's economy.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "game_logic/settings/shared/ClientDefinitions.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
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

/// Merging an item of `Tier` eats exactly `RequiredAmount` items of `FoodTier` of its slot.
struct GearMergeRecipe : SerializableObject {
    ItemTier Tier{};
    ItemTier FoodTier{};
    int32_t RequiredAmount = 0;
    bool OnlySame = false;  // The food must be of the kept item's own definition.

    static void Describe(TypeBuilder<GearMergeRecipe> type);
};

/// The gear tokens that tiering an item of `Tier` down gives back, by the item's slot.
struct GearRecycleRecipe : SerializableObject {
    struct TokenRefund : SerializableObject {
        ItemSlot Slot{};
        int32_t Amount = 0;
        Selection<IGearDefinition> Token;

        static void Describe(TypeBuilder<TokenRefund> type);
    };

    ItemTier Tier{};
    std::vector<Ref<TokenRefund>> TokenRefunds;

    static void Describe(TypeBuilder<GearRecycleRecipe> type);
};

/// The server reads only the first row.
struct GearMergeSettingsDefinition : VersionContentDefinition {
    std::vector<Ref<GearMergeRecipe>> MergeRecipes;
    std::vector<Ref<GearRecycleRecipe>> RecycleRecipes;
    StatisticDefinitionSelection GetGearStatisticDefinition;
    StatisticDefinitionSelection ReachGearRarityStatisticDefinition;  // The highest tier reached, plus 1.
    StatisticDefinitionSelection ReachGearLevelStatisticDefinition;   // The highest slot level reached.
    StatisticDefinitionSelection MergeGearStatisticDefinition;
    StatisticDefinitionSelection LevelUpStatisticDefinition;

    static void Describe(TypeBuilder<GearMergeSettingsDefinition> type);
};

using IGearMergeSettingsDefinition = GearMergeSettingsDefinition;

/// From `FromLevel` on, each level costs `CostModifier` more than the one before.
struct UpgradeCost : SerializableObject {
    int32_t FromLevel = 0;
    int32_t CostModifier = 0;

    static void Describe(TypeBuilder<UpgradeCost> type);
};

/// An item's stat at one tier: `BaseStat` at level 1, growing by `Modifier` of that per level, up to `LevelCap`.
struct AttributeScaling : SerializableObject {
    int32_t BaseStat = 0;
    int32_t RelicStat = 0;
    float Modifier = 0;
    int32_t LevelCap = 0;

    static void Describe(TypeBuilder<AttributeScaling> type);
};

/// What levelling one slot costs, and what its items give at each tier. One row per slot.
struct GearStatScalingDefinition : VersionContentDefinition {
    ItemSlot Slot{};
    Selection<ICurrencyDefinition> SoftCurrency;
    Selection<ICurrencyDefinition> MaterialCurrency;
    std::vector<Ref<UpgradeCost>> UpgradeCosts;  // In ascending FromLevel.
    std::vector<Ref<UpgradeCost>> MaterialCosts;
    OrderedMap<ItemTier, Ref<AttributeScaling>> Scaling;

    static void Describe(TypeBuilder<GearStatScalingDefinition> type);
};

using IGearStatScalingDefinition = GearStatScalingDefinition;

void RegisterGearDefinitions();

}  // namespace Tarnwick
