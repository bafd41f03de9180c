/*
 * Works out the numbers and verdicts behind gear actions from the records and definitions passed
 * in: upgrade prices, level caps, random items, tier drops, recycling refunds and merge checks,
 * plus the building of currency transactions. Upgrade prices, single or summed, go through
 * StepCost; refunds depend on CanTierDown, and merge checks on FindMergeRecipe. Recipe lookups
 * take the first match and skip null entries. Items and transactions made here are only handed
 * back, so storing or applying them is left to the caller.
 */
#include "game_logic/gear/shared/GearCalculator.h"

#include <algorithm>
#include <limits>

#include "framework/core/Generators.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

// Price of the step from this level to the next, built up over the cost bands. The bands must be
// sorted by rising FromLevel, since they are walked from last to first. With bands from level 1 at
// 10 and from level 11 at 20, level 15 costs 20 * (15 - 11) + 10 * (10 - 1) = 170.
int64_t StepCost(int64_t level, const std::vector<Ref<UpgradeCost>>& costs) {
    int64_t sum = 0;
    int64_t above = level;
    for (auto band = costs.rbegin(); band != costs.rend(); ++band) {
        if (!*band || (*band)->FromLevel > level) continue;
        sum += int64_t{(*band)->CostModifier} * (above - (*band)->FromLevel);
        // The next lower band counts only up to the level just below this one, so no level is
        // charged in two bands.
        above = int64_t{(*band)->FromLevel} - 1;
    }
    return sum;
}

}  // namespace

// A price beyond the range of int32_t is clamped to its limit; GetSumOfUpgradeCosts adds up the
// unclamped values instead.
int32_t GearCalculator::GetUpgradeCost(int32_t level, const std::vector<Ref<UpgradeCost>>& costs) {
    return Numeric::SaturatingCast<int32_t>(StepCost(level, costs));
}

// Returns the total price and the number of levels it buys, stopping before the first step that no
// longer fits into the available amount; -1 means no limit. With one band from level 1 at 10,
// going from 1 towards 5 with 35 available costs 0 + 10 + 20, and the next 30 would make 60, so
// the result is {30, 3}. A target at or below the start gives {0, 0}.
std::pair<int64_t, int32_t> GearCalculator::GetSumOfUpgradeCosts(int32_t start, int32_t target,
                                                                 const std::vector<Ref<UpgradeCost>>& costs,
                                                                 int64_t available) {
    int64_t total = 0;
    int32_t level = start;
    while (level < target) {
        const int64_t next = total + StepCost(level, costs);
        if (available != -1 && available < next) break;
        total = next;
        ++level;
    }
    return {total, level - start};
}

// The cap follows the item's own tier, so the scaling must hold a non-null entry for that tier.
int32_t GearCalculator::GetMaxLevel(const IGearItem& item, const IGearStatScalingDefinition& scaling) {
    return scaling.Scaling.at(item.Tier)->LevelCap;
}

int32_t GearCalculator::GetLargestLevelCap(const IGearStatScalingDefinition& scaling) {
    int32_t largest = 0;
    for (const auto& [tier, attribute] : scaling.Scaling) {
        if (attribute) largest = std::max(largest, attribute->LevelCap);
    }
    return largest;
}

Ref<IGearItem> GearCalculator::CreateRandomGear(const std::vector<Ref<IGearDefinition>>& definitions,
                                                std::optional<ItemSlot> slot, int64_t userId,
                                                const std::function<ItemTier(double)>& rarityPicker, float relicChance,
                                                IRandom* random) {
    // Owns the generator made when the caller passes none, keeping the raw pointer valid until the
    // function returns.
    Ref<IRandom> fresh;
    if (!random) {
        fresh = Make<XorShift128p>();
        random = fresh.Get();
    }
    // The draws come in a fixed order: rarity, relic, then the candidate. Swapping them would
    // change what a seeded generator produces.
    const double rarityRoll = random->NextDouble();
    const bool relic = random->NextDouble() <= relicChance;
    const ItemTier tier = rarityPicker(rarityRoll);

    const auto ofSlot = [&](const IGearDefinition& definition) { return !slot || definition.Slot == *slot; };
    std::vector<Ref<IGearDefinition>> candidates;
    for (const auto& definition : definitions) {
        if (definition && definition->Relic == relic && ofSlot(*definition)) candidates.push_back(definition);
    }
    // With no definition of the rolled relic kind, the relic condition is dropped but the slot is
    // still respected.
    if (candidates.empty()) {
        for (const auto& definition : definitions) {
            if (definition && ofSlot(*definition)) candidates.push_back(definition);
        }
    }
    if (candidates.empty()) throw ArgumentOutOfRangeException("definitions", "No gear definition fits the draw.");
    const auto& chosen = candidates[random->Next(static_cast<int32_t>(candidates.size()))];

    const auto item = Make<GearItem>();
    item->Definition = chosen->Id;
    item->UserId = userId;
    // A relic roll lifts lower tiers to Rare and leaves higher ones alone. This relies on ItemTier
    // being declared in rising order.
    item->Tier = relic && tier < ItemTier::Rare ? ItemTier::Rare : tier;
    return item;
}

ItemTier GearCalculator::GetCheatRarity(double roll) {
    // Cumulative upper bounds, which must stay in rising order because the first one that fits
    // wins: a roll of 0.12 passes 0.05 and 0.10 and gives Legendary1. Anything above 0.70 is
    // Common.
    static constexpr std::pair<double, ItemTier> Table[] = {{0.05, ItemTier::Perfect},    {0.10, ItemTier::Legendary},
                                                            {0.15, ItemTier::Legendary1}, {0.20, ItemTier::Legendary2},
                                                            {0.25, ItemTier::Legendary3}, {0.30, ItemTier::Epic},
                                                            {0.35, ItemTier::Epic1},      {0.40, ItemTier::Epic2},
                                                            {0.50, ItemTier::Rare},       {0.70, ItemTier::Uncommon}};
    for (const auto& [bound, tier] : Table) {
        if (roll <= bound) return tier;
    }
    return ItemTier::Common;
}

bool GearCalculator::CanTierDown(ItemTier tier) {
    return TierDown(tier) != tier;
}

// Drops all sub-tiers at once, so Legendary3 becomes Legendary and not Legendary2. Other tiers
// come back unchanged, which is how CanTierDown recognises that there is nothing to drop.
ItemTier GearCalculator::TierDown(ItemTier tier) {
    switch (tier) {
        case ItemTier::Epic1:
        case ItemTier::Epic2: return ItemTier::Epic;
        case ItemTier::Legendary1:
        case ItemTier::Legendary2:
        case ItemTier::Legendary3: return ItemTier::Legendary;
        default: return tier;
    }
}

// Finds the recipe by the item's tier, then the refund row by the definition's slot. Token id and
// amount both stay 0 when no tier-down is asked for, the tier has no sub-tier to drop, or either
// lookup finds nothing.
RecycleRefundCost GearCalculator::GetRecycleRefundCost(const IGearItem& item, const IGearDefinition& definition,
                                                       bool tierDown, const IGearMergeSettingsDefinition& settings) {
    int64_t tokenId = 0;
    int32_t amount = 0;
    if (tierDown && CanTierDown(item.Tier)) {
        const auto recipe = std::ranges::find_if(settings.RecycleRecipes, [&](const Ref<GearRecycleRecipe>& entry) {
            return entry && entry->Tier == item.Tier;
        });
        if (recipe != settings.RecycleRecipes.end()) {
            const auto& refunds = (*recipe)->TokenRefunds;
            const auto row = std::ranges::find_if(refunds, [&](const Ref<GearRecycleRecipe::TokenRefund>& entry) {
                return entry && entry->Slot == definition.Slot;
            });
            if (row != refunds.end()) {
                tokenId = (*row)->Token.DefinitionId;
                amount = (*row)->Amount;
            }
        }
    }
    return RecycleRefundCost({}, tokenId, amount);
}

// Makes one separate item per token with only the definition set; an amount of zero or less gives
// an empty list.
std::vector<Ref<IGearItem>> GearCalculator::CreateTokens(const Selection<IGearDefinition>& token, int32_t amount) {
    std::vector<Ref<IGearItem>> tokens;
    for (int32_t made = 0; made < amount; ++made) {
        const auto item = Make<GearItem>();
        item->Definition = token;
        tokens.push_back(item);
    }
    return tokens;
}

Ref<GearMergeRecipe> GearCalculator::FindMergeRecipe(ItemTier tier, const IGearMergeSettingsDefinition& settings) {
    for (const auto& recipe : settings.MergeRecipes) {
        if (recipe && recipe->Tier == tier) return recipe;
    }
    return nullptr;
}

// The food must match the recipe's count exactly, have the recipe's food tier, which may differ
// from the kept item's tier, and share the kept item's slot. A tier without a recipe cannot be
// merged.
bool GearCalculator::CanMerge(const GearWithDefinition& kept, const std::vector<GearWithDefinition>& food,
                              const IGearMergeSettingsDefinition& settings) {
    const auto& [item, definition] = kept;
    if (!item || !definition) return false;
    const auto recipe = FindMergeRecipe(item->Tier, settings);
    if (!recipe) return false;
    // The clamp keeps a negative amount from wrapping to a huge size_t, and the second test then
    // refuses such a recipe even when there is no food.
    if (food.size() != static_cast<size_t>(std::max(recipe->RequiredAmount, 0)) || recipe->RequiredAmount < 0)
        return false;
    for (const auto& [foodItem, foodDefinition] : food) {
        if (!foodItem || !foodDefinition) return false;
        if (foodItem->Tier != recipe->FoodTier || foodDefinition->Slot != definition->Slot) return false;
    }
    // OnlySame further demands the kept item's own definition. The loop above has already ruled
    // out null definitions, so the check can dereference them.
    if (!recipe->OnlySame) return true;
    return std::ranges::all_of(food,
                               [&](const GearWithDefinition& entry) { return entry.second->Id == definition->Id; });
}

// With skipEmpty, a zero amount yields an empty list; without it, a transaction of 0 is still
// made.
Transactions CurrencyTools::Create(int64_t currencyId, int32_t amount, const std::string& cause, bool skipEmpty) {
    if (amount == 0 && skipEmpty) return {};
    const auto transaction = MakeTransaction(currencyId, amount);
    transaction->Cause = {.Cause = cause, .CauseSubcategory = {}};
    return {transaction};
}

Transactions CurrencyTools::Create(const std::vector<std::pair<int64_t, int32_t>>& amounts, const std::string& cause,
                                   bool skipEmpty) {
    Transactions transactions;
    for (const auto& [currencyId, amount] : amounts) {
        if (skipEmpty && amount == 0) continue;
        const auto transaction = MakeTransaction(currencyId, amount);
        transaction->Cause = {.Cause = cause, .CauseSubcategory = {}};
        transactions.push_back(transaction);
    }
    return transactions;
}

// Unlike the overloads above, this one sets no cause and keeps zero amounts, so the result has one
// transaction for each pair.
Transactions CurrencyTools::Create(const std::vector<std::pair<int64_t, int32_t>>& amounts) {
    Transactions transactions;
    for (const auto& [currencyId, amount] : amounts) transactions.push_back(MakeTransaction(currencyId, amount));
    return transactions;
}

}  // namespace Tarnwick
