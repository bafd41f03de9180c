/*
 * Holds the client's copy of the player's gear and turns gear actions into requests to the gear
 * service. A call goes through the facade, and an answer without an error is copied into the
 * cached items, the worn items or the slot levels. The attack and health totals are derived from
 * those and from the scalings, so a change to what is worn or to a slot level must end in
 * RecalculateTotals. Load has to succeed first, because the scalings are filled nowhere else.
 */
#include "game_logic/gear/client/GearManagementApi.h"

#include <algorithm>

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

using namespace GearManagementServiceConstants;

// Builds the request object for each action and sends it under the action's constant. It keeps no
// gear state; the cache belongs to GearManagementApi below.
class GearManagementFacade final : public AServiceFacade {
public:
    GearManagementFacade() : AServiceFacade({}, {.RetryAttempts = 3, .RetryDelay = TimeSpan::FromSeconds(2)}) {}

    auto Load() { return SendMessageAsync(LOAD_GEAR); }
    auto EquipGear(int64_t id) {
        const auto request = Make<EquipGearRequest>();
        request->GearItemId = id;
        return SendMessageAsync(EQUIP_GEAR, request);
    }
    auto UnequipGear(int64_t id) {
        const auto request = Make<UnequipGearRequest>();
        request->GearItemId = id;
        return SendMessageAsync(UNEQUIP_GEAR, request);
    }
    auto UpgradeGear(int64_t id, int32_t count) {
        const auto request = Make<UpgradeGearRequest>();
        request->GearItemId = id;
        request->UpgradeCount = count;
        return SendMessageAsync(UPGRADE_GEAR, request);
    }
    auto MergeGear(int64_t id, std::vector<int64_t> food) {
        const auto request = Make<MergeGearRequest>();
        request->GearItemId = id;
        request->FoodGearItemIds = std::move(food);
        return SendMessageAsync(MERGE_GEAR, request);
    }
    auto RecycleGear(int64_t id, bool tierDown) {
        const auto request = Make<RecycleGearRequest>();
        request->GearItemId = id;
        request->TierDown = tierDown;
        return SendMessageAsync(RECYCLE_GEAR, request);
    }
    auto MassMergeGear(std::vector<Ref<MergeOrder>> orders) {
        const auto request = Make<MassMergeGearRequest>();
        request->MergeList = std::move(orders);
        return SendMessageAsync(MASS_MERGE_GEAR, request);
    }
    auto CheatAddGear() { return SendMessageAsync(CHEAT_ADD_ALL_GEAR); }
    auto CheatAddGear(std::vector<int64_t> ids, ItemTier tier) {
        const auto request = Make<CheatAddGearRequest>();
        request->GearDefinitionIds = std::move(ids);
        request->ItemTier = tier;
        return SendMessageAsync(CHEAT_ADD_SELECTED_GEAR, request);
    }
    auto CheatUpgradeAllGear(int32_t count) {
        const auto request = Make<CheatUpgradeGearRequest>();
        request->UpgradeCount = count;
        return SendMessageAsync(CHEAT_UPGRADE_ALL_GEAR, request);
    }
};

// Worn items are held twice, in gear and in equipped, and both maps must point at the same object
// for an id. UpdateCache keeps them in step when the server sends a new object for an item.
class GearManagementApi final : public AApi<GearManagementFacade>, public virtual IGearManagementApi {
public:
    int32_t AttackBonus() const override { return attackBonus; }
    int32_t HealthBonus() const override { return healthBonus; }
    float AttackMultiplier() const override { return attackMultiplier; }
    float HealthMultiplier() const override { return healthMultiplier; }

    Task<Ref<Result>> Load() override {
        const auto result = co_await serviceFacade->Load();
        if (result->HasError()) co_return result;
        // Cleared after the error check, so a failed load leaves the earlier items in place.
        gear.clear();
        for (const auto& item : result->Gear) {
            if (item) gear.insert_or_assign(item->Id, item);
        }
        // Goes through the slots of the enum rather than the entries of the answer, so a slot that
        // the server left out is noticed and logged. The load still goes on: a slot without an
        // entry in scalings gives a stat bonus of 0 and a level cap of 1.
        for (const ItemSlot slot : EnumValues<ItemSlot>()) {
            const int64_t id = result->StatScaling.GetOr(slot);
            if (const auto scaling = Content().Find<GearStatScalingDefinition>(id)) {
                scalings.insert_or_assign(slot, scaling);
            } else {
                Log::Error(Format("Could not find gear stat scaling definition with id {0}", id));
            }
        }
        // The order matters. ReplaceEquipped resolves ids through gear, so the items must be
        // cached before it runs, and the totals need the worn items, the scalings and the slot
        // levels, so they come last.
        ReplaceEquipped(result->EquippedGear);
        slotLevels = result->GearSlots;
        RecalculateTotals();
        co_return result;
    }

    Ref<IGearItem> GetGear(int64_t id) const override {
        const auto item = gear.GetOr(id);
        if (!item) Log::Warning(Format("Could not find gear with id: {0}", id));
        return item;
    }

    std::vector<Ref<IGearItem>> GetAllGear() const override { return Split(false); }
    std::vector<Ref<IGearItem>> GetAllTokens() const override { return Split(true); }

    // The answer carries the complete worn record, not a change to it, so the worn items are
    // rebuilt from it. That also drops the item that the new one displaced from its slot. After an
    // error the totals are worked out again from unchanged data.
    Task<Ref<Result>> EquipGear(Ref<IGearItem> item) override {
        const auto result = co_await serviceFacade->EquipGear(item->Id);
        if (!result->HasError()) ReplaceEquipped(result->EquippedGear);
        RecalculateTotals();
        co_return result;
    }

    Task<Ref<Result>> UnequipGear(Ref<IGearItem> item) override {
        const auto result = co_await serviceFacade->UnequipGear(item->Id);
        if (!result->HasError()) ReplaceEquipped(result->EquippedGear);
        RecalculateTotals();
        co_return result;
    }

    Task<Ref<UpgradeGearResult>> UpgradeGear(Ref<IGearItem> item, int32_t upgradeCount) override {
        const auto result = co_await serviceFacade->UpgradeGear(item->Id, upgradeCount);
        if (result->HasError()) co_return result;
        // Takes the cost reported by the server, not one calculated here, from the local wallet.
        Wallet()->ProceedPayment(result->UpgradeCost);
        // Set before UpdateCache, which recalculates the totals for a worn item and must already
        // see the new level.
        slotLevels = result->Slots;
        UpdateCache(result->UpgradedGear);
        // An unworn item's upgrade still raises its slot, and so whatever is worn there.
        RecalculateTotals();
        co_return result;
    }

    Task<Ref<MergeGearResult>> MergeGear(Ref<IGearItem> item, std::vector<Ref<IGearItem>> food, int64_t,
                                         int32_t) override {
        std::vector<int64_t> foodIds;
        for (const auto& entry : food) foodIds.push_back(entry->Id);
        // The ids are copied into the call, not moved, because they are needed again below to drop
        // the eaten items.
        const auto result = co_await serviceFacade->MergeGear(item->Id, foodIds);
        if (result->HasError()) co_return result;
        // The kept item comes back at its new tier, which can raise its level cap and unlock
        // bonuses; if it is worn, UpdateCache brings the totals up to date.
        UpdateCache(result->UpgradedGear);
        for (const int64_t id : foodIds) gear.Remove(id);
        co_return result;
    }

    Task<Ref<MassMergeGearResult>> MassMergeGear(std::vector<Ref<MergeOrder>> orders) override {
        for (const auto& order : orders) {
            // The key of equipped is the item id, so this is a direct lookup. The server checks
            // the same rule again against its own record.
            const bool eatsWorn =
                std::ranges::any_of(order->FoodIds, [&](int64_t id) { return equipped.contains(id); });
            if (eatsWorn) co_return Result::Failure("Can't consume equipped item during mass merge");
        }
        const auto result = co_await serviceFacade->MassMergeGear(orders);
        if (result->HasError()) co_return result;
        // An item that one order upgrades and a later order eats is not in UpgradedGear, so it is
        // removed here and not put back by the loop below.
        for (const auto& order : orders) {
            for (const int64_t id : order->FoodIds) gear.Remove(id);
        }
        for (const auto& item : result->UpgradedGear) UpdateCache(item);
        co_return result;
    }

    Task<Ref<RecycleGearResult>> RecycleGear(Ref<IGearItem> item, bool tierDown) override {
        const auto result = co_await serviceFacade->RecycleGear(item->Id, tierDown);
        if (result->HasError()) co_return result;
        // The item itself survives recycling, possibly at a lower tier. If it is worn, the totals
        // follow at once through UpdateCache.
        UpdateCache(result->RecycledGearItem);
        Wallet()->ProceedIncome(result->ReturnedCost);
        for (const auto& token : result->RefundedTokens) {
            if (token) gear.insert_or_assign(token->Id, token);
        }
        co_return result;
    }

    Task<> CheatAddGear() override {
        const auto result = co_await serviceFacade->CheatAddGear();
        if (result->HasError()) {
            Log::Error(result->Error);
            co_return;
        }
        // The server sets GearItem to the first entry of GearItems, so an empty one means that no
        // items were made. The bonus cash below is booked in either case.
        if (result->GearItem) {
            UpdateCache(result->GearItem);
            for (const auto& item : result->GearItems) UpdateCache(item);
        }
        Wallet()->ProceedIncome(result->BonusCash);
    }

    // Books nothing in the wallet, since the server grants cash just in the variant without
    // arguments.
    Task<> CheatAddGear(std::vector<int64_t> definitionIds, ItemTier tier) override {
        const auto result = co_await serviceFacade->CheatAddGear(std::move(definitionIds), tier);
        if (result->HasError()) {
            Log::Error(result->Error);
            co_return;
        }
        if (result->GearItem) {
            for (const auto& item : result->GearItems) UpdateCache(item);
        }
    }

    Task<> CheatUpgradeAllGear(int32_t count) override {
        const auto result = co_await serviceFacade->CheatUpgradeAllGear(count);
        if (result->HasError()) {
            Log::Error("Failed cheating gear upgrade: " + result->Error);
            co_return;
        }
        // Slot levels are the sole change here. The items stay as they are, but their stats depend
        // on the slot, so the totals must follow.
        slotLevels = result->Slots;
        RecalculateTotals();
    }

    // The stat grows in a straight line from the base at level 1. With a base of 100, a modifier
    // of 0.1 and level 11, it is 0.1 * 100 * 10 + 100 = 200. Relics start from RelicStat instead
    // of BaseStat. Rounding comes last, so fractions from the modifier are not lost on the way.
    int32_t CalculateStatBonus(const IGearItem& item) const override {
        const auto definition = Content().Find(item.Definition);
        if (!definition) {
            Log::Error(Format("Failed to find gear definition for id {0}", item.Definition.DefinitionId));
            return 0;
        }
        const auto attribute = ScalingOf(definition->Slot, item.Tier);
        if (!attribute) return 0;
        const float base = static_cast<float>(definition->Relic ? attribute->RelicStat : attribute->BaseStat);
        const float level = static_cast<float>(LevelOf(item, *definition));
        const float value = attribute->Modifier * base * (level - 1) + base;
        return Numeric::RoundToInt(value);
    }

    int32_t GetGearLevel(const IGearItem& item) const override {
        const auto definition = Content().Find(item.Definition);
        return definition ? LevelOf(item, *definition) : 0;
    }

    int32_t GetMaxLevel(const IGearItem& item) const override {
        const auto definition = Content().Find(item.Definition);
        if (!definition) {
            Log::Error(Format("Failed to find gear definition for id {0}", item.Definition.DefinitionId));
            return 1;
        }
        return CapOf(item, *definition);
    }

    Ref<IGearStatScalingDefinition> GetStatsScaling(ItemSlot slot) const override { return scalings.GetOr(slot); }

    bool IsEquipped(const IGearItem& item) const override { return equipped.contains(item.Id); }

    std::vector<Ref<IGearItem>> GetEquippedGear() const override { return equipped.Values(); }

    std::vector<Ref<IGearBonus>> GetUnlockedBonusesForItem(const IGearItem& item) const override {
        std::vector<Ref<IGearBonus>> bonuses;
        const auto definition = Content().Find(item.Definition);
        if (!definition) return bonuses;
        for (const auto& setup : definition->Bonuses) {
            // Relies on the order of the ItemTier values: a bonus set for a tier stays unlocked at
            // the tiers above it. Entries without a bonus are skipped, so callers can dereference
            // the results.
            if (setup.Bonus && setup.Tier <= item.Tier) bonuses.push_back(setup.Bonus);
        }
        return bonuses;
    }

    std::vector<Ref<IGearBonus>> GetAllUnlockedBonuses() const override {
        std::vector<Ref<IGearBonus>> bonuses;
        for (const auto& [id, item] : equipped) {
            for (const auto& bonus : GetUnlockedBonusesForItem(*item)) bonuses.push_back(bonus);
        }
        return bonuses;
    }

    // Touches the item cache alone. New rewards are not worn, so the totals need no update.
    void AddRewardGearToCache(const std::vector<Ref<GearItem>>& items) override {
        for (const auto& item : items) {
            if (item) gear.insert_or_assign(item->Id, item);
        }
    }

private:
    static IVersionContent& Content() { return *CommonLocator::Get<IVersionContent>(); }
    static Ref<ICurrencyApi> Wallet() { return CommonLocator::Get<ICurrencyApi>(); }

    // Null when the slot has no scaling or the scaling has no entry for the tier; callers must
    // handle both as one case.
    Ref<AttributeScaling> ScalingOf(ItemSlot slot, ItemTier tier) const {
        const auto scaling = scalings.GetOr(slot);
        return scaling ? scaling->Scaling.GetOr(tier) : nullptr;
    }

    int32_t CapOf(const IGearItem& item, const IGearDefinition& definition) const {
        const auto attribute = ScalingOf(definition.Slot, item.Tier);
        return attribute ? attribute->LevelCap : 1;
    }

    // Levels belong to the slot, not to the item. With the slot at 45 and a tier cap of 40 the
    // item counts as level 40, and it gains the rest once a merge raises its cap. Stored levels
    // are 64 bits wide, hence the saturating cast.
    int32_t LevelOf(const IGearItem& item, const IGearDefinition& definition) const {
        const int32_t level = Numeric::SaturatingCast<int32_t>(slotLevels.GetOr(definition.Slot));
        return std::min(level, CapOf(item, definition));
    }

    // An item whose definition is not found appears in neither the gear list nor the token list.
    std::vector<Ref<IGearItem>> Split(bool tokens) const {
        std::vector<Ref<IGearItem>> items;
        for (const auto& [id, item] : gear) {
            const auto definition = Content().Find(item->Definition);
            if (definition && definition->Token == tokens) items.push_back(item);
        }
        return items;
    }

    // Turns the record's map from slot to id into one from id to item. An empty record means
    // nothing is worn, and an id that is not in gear is skipped. The totals are left stale, so the
    // caller must recalculate them.
    void ReplaceEquipped(const Ref<IEquippedGear>& record) {
        equipped.clear();
        if (!record) return;
        for (const auto& [slot, id] : record->EquippedGearIds) {
            if (const auto item = gear.GetOr(id)) equipped.insert_or_assign(id, item);
        }
    }

    void UpdateCache(const Ref<IGearItem>& item) {
        if (!item) return;
        gear.insert_or_assign(item->Id, item);
        if (!equipped.contains(item->Id)) return;
        // Without this the worn map would keep the old object, and the totals would go on using
        // its old tier.
        equipped.insert_or_assign(item->Id, item);
        RecalculateTotals();
    }

    // Starts from zero each time instead of adding differences, so it can be called repeatedly
    // without drift. Flat stats are summed by slot kind and stop at the 32-bit limit instead of
    // wrapping round.
    void RecalculateTotals() {
        attackBonus = 0;
        healthBonus = 0;
        for (const auto& [id, item] : equipped) {
            const auto definition = Content().Find(item->Definition);
            // Skipped here, since without a definition there is no slot to tell attack from
            // health.
            if (!definition) continue;
            const int32_t value = CalculateStatBonus(*item);
            if (ItemSlotExtension::IsAttackGear(definition->Slot)) {
                attackBonus = Numeric::SaturatingAdd(attackBonus, value);
            } else if (ItemSlotExtension::IsHealthGear(definition->Slot)) {
                healthBonus = Numeric::SaturatingAdd(healthBonus, value);
            }
        }
        float attackPercents = 0;
        float healthPercents = 0;
        for (const auto& bonus : GetAllUnlockedBonuses()) {
            if (const auto passive = As<IGearBonusUserPassive>(bonus)) {
                const auto [attack, health] = passive->GetAttackHealthBonus();
                attackPercents += attack;
                healthPercents += health;
            }
        }
        // Percents are added up, not multiplied with each other: passives of 5 and 7.5 give 0.125.
        attackMultiplier = attackPercents / 100;
        healthMultiplier = healthPercents / 100;
    }

    // These four values are derived by RecalculateTotals; nothing else should write them.
    int32_t attackBonus = 0;
    int32_t healthBonus = 0;
    float attackMultiplier = 0;
    float healthMultiplier = 0;
    // Items and tokens alike, by item id. Split tells them apart by their definitions.
    OrderedMap<int64_t, Ref<IGearItem>> gear;
    OrderedMap<ItemSlot, Ref<IGearStatScalingDefinition>> scalings;
    // The worn subset of gear, keyed by item id, whereas the server's record is keyed by slot.
    OrderedMap<int64_t, Ref<IGearItem>> equipped;
    SlotLevels slotLevels;
};

}  // namespace

Ref<IGearManagementApi> MakeGearManagementApi() {
    return Make<GearManagementApi>();
}

}  // namespace Tarnwick
