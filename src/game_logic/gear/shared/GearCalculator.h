// The rule book of gear that the client and the server share, so that a screen shows exactly what the server will
// charge, allow or refund: banded slot prices, level caps, random draws, tier-down, recycle refunds and the merge
// check. Everything is static and stores nothing; the items it makes are new and unsaved.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/GearRecords.h"
#include "runtime/Enum.h"
#include "runtime/Errors.h"

namespace Quorvel {
class IRandom;
}

namespace Tarnwick {

/// What recycling gives back.
struct RecycleRefundCost {
    RecycleRefundCost(Transactions currencies, int64_t gearTokenId, int32_t gearTokenAmount)
        : Currencies(std::move(currencies)), GearTokenId(gearTokenId), GearTokenAmount(gearTokenAmount) {}

    const Transactions Currencies;  // Always empty in this game.
    const int64_t GearTokenId;      // 0 for none.
    const int32_t GearTokenAmount;
};

/// An item with its definition, as the merge check takes them.
using GearWithDefinition = std::pair<Ref<IGearItem>, Ref<IGearDefinition>>;

struct GearCalculator {
    /// The price of the one step from `level` to the next. Bands beyond 32 bits stop at its ends.
    static int32_t GetUpgradeCost(int32_t level, const std::vector<Ref<UpgradeCost>>& costs);
    /// (total price, steps paid) from `start` toward `target`, stopping before the first step that the available
    /// amount cannot cover; -1 is no limit. The total is summed in 64 bits, so the caller sees one beyond 32.
    static std::pair<int64_t, int32_t> GetSumOfUpgradeCosts(int32_t start, int32_t target,
                                                            const std::vector<Ref<UpgradeCost>>& costs,
                                                            int64_t available = -1);
    /// The cap of the item's tier. Throws KeyNotFoundException when the scaling has none for it.
    static int32_t GetMaxLevel(const IGearItem& item, const IGearStatScalingDefinition& scaling);
    /// The largest cap over all tiers; 0 without any.
    static int32_t GetLargestLevelCap(const IGearStatScalingDefinition& scaling);

    /// Draws, in this order, the rarity roll, the relic roll and the candidate, from `random` or from a fresh
    /// generator. Throws ArgumentOutOfRangeException when no definition is of the slot.
    static Ref<IGearItem> CreateRandomGear(const std::vector<Ref<IGearDefinition>>& definitions,
                                           std::optional<ItemSlot> slot, int64_t userId,
                                           const std::function<ItemTier(double)>& rarityPicker, float relicChance,
                                           IRandom* random = nullptr);
    /// The debug menu's fixed table of tiers by a roll in [0, 1).
    static ItemTier GetCheatRarity(double roll);

    static bool CanTierDown(ItemTier tier);
    /// The base tier of a sub-tier; any other tier unchanged.
    static ItemTier TierDown(ItemTier tier);
    static RecycleRefundCost GetRecycleRefundCost(const IGearItem& item, const IGearDefinition& definition,
                                                  bool tierDown, const IGearMergeSettingsDefinition& settings);
    /// New, unsaved Common tokens of no owner.
    static std::vector<Ref<IGearItem>> CreateTokens(const Selection<IGearDefinition>& token, int32_t amount);

    /// Whether the food meets the recipe of the kept item's tier: count, tier, slot and, where asked, definition.
    /// It does not look at tokens, worn items or repeated ids: the server does.
    static bool CanMerge(const GearWithDefinition& kept, const std::vector<GearWithDefinition>& food,
                         const IGearMergeSettingsDefinition& settings);
    /// The recipe for the tier, or none.
    static Ref<GearMergeRecipe> FindMergeRecipe(ItemTier tier, const IGearMergeSettingsDefinition& settings);

    /// The following member, or the first after the last and for a value that is no member.
    template <NamedEnum E>
    static E Next(E value) {
        const auto& values = EnumValues<E>();
        for (size_t at = 0; at + 1 < values.size(); ++at) {
            if (values[at] == value) return values[at + 1];
        }
        return values.front();
    }
    /// The preceding member, or the last before the first. Throws ArgumentOutOfRangeException for a non-member.
    template <NamedEnum E>
    static E Previous(E value) {
        const auto& values = EnumValues<E>();
        for (size_t at = 0; at < values.size(); ++at) {
            if (values[at] == value) return at == 0 ? values.back() : values[at - 1];
        }
        throw ArgumentOutOfRangeException("value");
    }
};

struct CurrencyTools {
    /// One transaction, caused by `cause` alone; none for 0 when `skipEmpty` is set.
    static Transactions Create(int64_t currencyId, int32_t amount, const std::string& cause, bool skipEmpty);
    /// One for each pair, in order, each caused by `cause`; zero amounts dropped when `skipEmpty` is set.
    static Transactions Create(const std::vector<std::pair<int64_t, int32_t>>& amounts, const std::string& cause,
                               bool skipEmpty);
    /// One for each pair, without a cause, zero amounts kept.
    static Transactions Create(const std::vector<std::pair<int64_t, int32_t>>& amounts);
};

}  // namespace Tarnwick
