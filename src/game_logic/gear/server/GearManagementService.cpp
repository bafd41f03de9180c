/*
 * Answers the gear requests of a player: loading, wearing, upgrading, merging and recycling, plus
 * cheats that the server must have enabled. Items live in one table, the worn ones in a record
 * from slot to item id, and levels in a record per slot, so an upgrade raises the slot and not the
 * item. Equip, upgrade, merge and recycle finish their checks before the first change, so a
 * refusal leaves the records as they were. Changes are made on the loaded records and then written
 * by each repository's Save. The statistics follow after that.
 */
#include "game_logic/gear/server/GearManagementService.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "framework/logging/Log.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/data_library/server/ILibraryTracker.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Format.h"

namespace Tarnwick {

using namespace GearManagementServiceConstants;

namespace {

constexpr auto ITEM_NOT_FOUND = "Selected item not found {0}";
constexpr auto NO_EQUIPPED_RECORD = "The player's equipped gear has not been loaded yet";
constexpr auto NO_SLOT_RECORD = "The player's gear slots do not exist";
constexpr auto NO_SCALING = "Failed to find gear scaling definition";
constexpr auto MAX_UPGRADE_FAILED = "Failed to perform max gear upgrade";
constexpr auto MERGE_NOT_POSSIBLE = "Merge not possible";
// The number filled in is the order's zero-based place in the request, not an item id.
constexpr auto ORDER_NOT_POSSIBLE = "Merge not possible for merge order item {0}";

/// Whether the list names an id twice.
bool HasRepeats(const std::vector<int64_t>& ids) {
    // A set drops duplicates: {5, 7, 5} leaves two entries against a list of three.
    const std::set<int64_t> distinct(ids.begin(), ids.end());
    return distinct.size() != ids.size();
}

}  // namespace

GearManagementService::GearManagementService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    using Self = GearManagementService;
    RegisterAction(LOAD_GEAR, &Self::LoadGear);
    RegisterAction(EQUIP_GEAR, &Self::EquipGear);
    RegisterAction(UNEQUIP_GEAR, &Self::UnequipGear);
    RegisterAction(UPGRADE_GEAR, &Self::UpgradeGear);
    RegisterAction(MERGE_GEAR, &Self::MergeGear);
    RegisterAction(RECYCLE_GEAR, &Self::RecycleGear);
    RegisterAction(GET_SLOT_LEVELS, &Self::GetSlotLevels);
    RegisterAction(MASS_MERGE_GEAR, &Self::MassMergeGear);
    // CheatAddGear has two overloads, so the bare name would be ambiguous; the casts choose the
    // one without a request here and the one with a request below.
    RegisterAction(CHEAT_ADD_ALL_GEAR,
                   static_cast<Ref<CheatAddGearResult> (Self::*)(const ActionContext&)>(&Self::CheatAddGear));
    RegisterAction(
        CHEAT_ADD_SELECTED_GEAR,
        static_cast<Ref<CheatAddGearResult> (Self::*)(const ActionContext&, const Ref<CheatAddGearRequest>&)>(
            &Self::CheatAddGear));
    RegisterAction(CHEAT_UPGRADE_ALL_GEAR, &Self::CheatUpgradeAllGear);
}

// An item of another player gives the same null as one that does not exist. Request ids come from
// the client, so the actions that take an item id look it up here and not straight in the table.
Ref<GearItem> GearManagementService::FindOwnItem(const Session& session, int64_t id) const {
    const auto item = gearItems->Get(id);
    return item && item->UserId == session.UserId ? item : nullptr;
}

// The worn record is keyed by slot, so the item id has to be searched among the values. A player
// without a record wears nothing.
bool GearManagementService::IsWorn(const Session& session, int64_t id) const {
    const auto equipped = equippedGear->GetEquippedGearForUser(session.UserId);
    if (!equipped) return false;
    return std::ranges::any_of(equipped->EquippedGearIds, [id](const auto& entry) { return entry.second == id; });
}

// Load and slot levels.

Ref<LoadGearResult> GearManagementService::LoadGear(const ActionContext& context) {
    const Session& session = *context->Session;
    auto gear = gearItems->GetAllGear(session.UserId);
    auto equipped = equippedGear->GetEquippedGearForUser(session.UserId);
    // A player's first load creates the empty worn record that EquipGear and UnequipGear insist
    // on.
    if (!equipped) {
        equipped = equippedGear->AddNew(session.UserId);
        equippedGear->Save();
    }
    // Runs before the check below, so that the held ids are taken from the final list, with
    // replacements in it and withdrawn items gone.
    TryReplaceRemovedGear(context, gear, *equipped);

    // A slot whose item is gone (a save of an older version) would name nothing that the client could resolve.
    std::unordered_set<int64_t> held;
    for (const auto& item : gear) held.insert(item->Id);
    // Saves just when an entry was dropped, so an ordinary load writes nothing here.
    if (equipped->EquippedGearIds.RemoveIf([&](const auto& entry) { return !held.contains(entry.second); }) > 0)
        equippedGear->Save();

    const auto result = Make<LoadGearResult>();
    result->StatScaling = statScaling->GetDefinitionIdsForSlot();
    // Creates the slot levels as well if the player has none, so after this call UpgradeGear finds
    // a record.
    const auto slots = GetSlotLevels(context);
    if (!slots->HasError()) result->GearSlots = slots->Slots;
    result->EquippedGear = equipped;
    // The list is moved into the answer, so nothing may read gear after this.
    result->Gear = std::move(gear);
    return result;
}

// Reads the levels and, for a player without any, creates them first. The profile creator is
// preferred when the server has one; otherwise the starting levels are added and saved here.
Ref<GetSlotLevelsResult> GearManagementService::GetSlotLevels(const ActionContext& context) {
    const Session& session = *context->Session;
    const auto result = Make<GetSlotLevelsResult>();
    if (const auto slots = gearSlots->GetSlotsForUser(session.UserId)) {
        result->Slots = slots->SlotLevels;
        return result;
    }
    Log::Warning("Slots for user do not exist, creating new.");
    if (auto* creator = server.Find<IPlayerProfileCreator>()) {
        creator->CreateGearSlotsProfile(session);
    } else {
        gearSlots->AddNewSlotsForUser(session.UserId, GearSlotsRepository::StartingLevels());
        gearSlots->Save();
    }
    // Read again, because neither way of creating the record hands it back here.
    if (const auto slots = gearSlots->GetSlotsForUser(session.UserId)) result->Slots = slots->SlotLevels;
    // Tells the caller that the levels were created by this request and not found.
    result->Fresh = true;
    return result;
}

// Swaps items of withdrawn definitions for their replacements at the same tier. It works in two
// passes: the first collects and creates replacements, the second deletes whatever is withdrawn. A
// withdrawn item without a replacement is simply deleted. The caller's list and worn record are
// changed in place.
void GearManagementService::TryReplaceRemovedGear(const ActionContext& context, std::vector<Ref<IGearItem>>& gear,
                                                  IEquippedGear& equipped) {
    // Only withdrawn definitions are replaced: a replacement on a live one would add an item at every load.
    std::vector<std::pair<int64_t, ItemTier>> replacements;
    // Collected first and created afterwards, because adding to gear inside this loop would
    // invalidate its iteration.
    for (const auto& item : gear) {
        const auto definition = Content().Find(item->Definition);
        if (definition && definition->IsRemoved && !definition->Replacement.IsEmpty())
            replacements.emplace_back(definition->Replacement.DefinitionId, item->Tier);
    }
    if (!replacements.empty()) {
        // The creator saves the new items and updates the statistics itself. They join gear so
        // that the client receives them in this same load.
        for (const auto& item : gearCreator->CreateFromDefinition(context, replacements)) gear.push_back(item);
    }

    std::unordered_set<int64_t> removed;
    // Goes over the enlarged list, so a replacement whose own definition is withdrawn is removed
    // again within the same load.
    for (const auto& item : gear) {
        const auto definition = Content().Find(item->Definition);
        if (definition && definition->IsRemoved) removed.insert(item->Id);
    }
    // The usual case: nothing is withdrawn, and nothing needs saving.
    if (removed.empty()) return;

    for (const int64_t id : removed) gearItems->Remove(id);
    std::erase_if(gear, [&](const Ref<IGearItem>& item) { return removed.contains(item->Id); });
    // A worn item that was withdrawn leaves its slot empty; its replacement is not put on.
    equipped.EquippedGearIds.RemoveIf([&](const auto& entry) { return removed.contains(entry.second); });
    equippedGear->Save();
    gearItems->Save();
}

// Equip, unequip and upgrade.

Ref<EquipGearResult> GearManagementService::EquipGear(const ActionContext& context,
                                                      const Ref<EquipGearRequest>& request) {
    // The worn record must already exist, and LoadGear creates it, so a client has to load before
    // it can equip.
    const Session& session = *context->Session;
    const auto equipped = equippedGear->GetEquippedGearForUser(session.UserId);
    if (!equipped) return Result::Failure(NO_EQUIPPED_RECORD);
    if (IsWorn(session, request->GearItemId)) return Result::Failure("The gear is already equipped");
    const auto item = FindOwnItem(session, request->GearItemId);
    if (!item) return Result::Failure(Format(ITEM_NOT_FOUND, request->GearItemId));
    const auto definition = Content().Find(item->Definition);
    if (!definition) return Result::Failure(Format("Selected item definition not found {0}", item->Definition));
    // Tokens share the item table with wearable gear, so they have to be refused by their
    // definition.
    if (definition->Token) return Result::Failure("Can't equip a gear token");

    // The slot comes from the definition, not from the request. An item already in that slot is
    // displaced from the record but stays in the player's table, so a slot holds at most one item.
    equipped->EquippedGearIds.insert_or_assign(definition->Slot, item->Id);
    // Find gives null when the server has no tracker, and equipping works without one.
    if (auto* library = server.Find<ILibraryTracker>()) library->EvaluateGearEquip(context, *item);
    equippedGear->Save();
    const auto result = Make<EquipGearResult>();
    result->EquippedGear = equipped;
    return result;
}

Ref<UnequipGearResult> GearManagementService::UnequipGear(const ActionContext& context,
                                                          const Ref<UnequipGearRequest>& request) {
    const Session& session = *context->Session;
    const auto equipped = equippedGear->GetEquippedGearForUser(session.UserId);
    if (!equipped) return Result::Failure(NO_EQUIPPED_RECORD);
    const auto item = FindOwnItem(session, request->GearItemId);
    if (!item) return Result::Failure(Format(ITEM_NOT_FOUND, request->GearItemId));
    const auto definition = Content().Find(item->Definition);
    if (!definition) return Result::Failure(Format("Selected item definition not found {0}", item->Definition));

    if (equipped->EquippedGearIds.Remove(definition->Slot)) {
        equippedGear->Save();
    } else {
        // An empty slot is logged but not refused: the client still gets the current record, and a
        // repeated request does no harm.
        Log::Error("The gear is already unequipped");
    }
    const auto result = Make<UnequipGearResult>();
    result->EquippedGear = equipped;
    return result;
}

Ref<UpgradeGearResult> GearManagementService::UpgradeGear(const ActionContext& context,
                                                          const Ref<UpgradeGearRequest>& request) {
    // Raises the level of the item's slot by UpgradeCount against a payment in two currencies. The
    // item serves to find the slot and goes back to the client, but is not changed itself. The
    // sequence is to check the range, add up both costs, pay, then raise the level.
    const Session& session = *context->Session;
    const auto item = FindOwnItem(session, request->GearItemId);
    if (!item) return Result::Failure(Format(ITEM_NOT_FOUND, request->GearItemId));
    const auto definition = Content().Find(item->Definition);
    if (!definition) return Result::Failure(Format("Selected item definition not found {0}", item->Definition));
    if (definition->Token) return Result::Failure("Can't upgrade a gear token");
    const auto scaling = statScaling->GetDefinitionForSlot(definition->Slot);
    if (!scaling) return Result::Failure(NO_SCALING);
    const auto slots = gearSlots->GetSlotsForUser(session.UserId);
    if (!slots) return Result::Failure(NO_SLOT_RECORD);

    const int32_t start = Numeric::SaturatingCast<int32_t>(slots->SlotLevels.GetOr(definition->Slot));
    // No level beyond the largest cap counts for any item, and a count beyond it would make the sums below
    // run for ever or leave 32 bits.
    const int64_t target = int64_t{start} + request->UpgradeCount;
    // With the slot at 58 and a largest cap of 60, a count of 2 passes and 3 is refused, since 61
    // is over the cap. The larger of cap and start is used so that a slot already above the cap
    // still passes with a count of 0.
    if (request->UpgradeCount < 0 || target > std::max(GearCalculator::GetLargestLevelCap(*scaling), start))
        return Result::Failure(MAX_UPGRADE_FAILED);
    // Each call gives a sum and the number of steps it covers. The two currencies have separate
    // cost tables, so both are added up over the same range of levels.
    const auto [soft, softSteps] =
        GearCalculator::GetSumOfUpgradeCosts(start, static_cast<int32_t>(target), scaling->UpgradeCosts);
    const auto [material, materialSteps] =
        GearCalculator::GetSumOfUpgradeCosts(start, static_cast<int32_t>(target), scaling->MaterialCosts);
    constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
    // The shorter of the two step counts must still match the request; otherwise one table does
    // not price the whole range and levels would go up partly unpaid. The sums are 64 bits wide,
    // but a transaction amount is 32, so larger ones are refused before the casts below.
    if (std::min(softSteps, materialSteps) != request->UpgradeCount || soft < 0 || soft > Largest || material < 0 ||
        material > Largest)
        return Result::Failure(MAX_UPGRADE_FAILED);

    const Transactions cost =
        CurrencyTools::Create({{scaling->SoftCurrency.DefinitionId, static_cast<int32_t>(soft)},
                               {scaling->MaterialCurrency.DefinitionId, static_cast<int32_t>(material)}});
    // Payment is the last step that can refuse. It comes before the level change, so a player who
    // can't pay keeps the old level.
    const auto paid = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, cost, {"Gear", "upgrade"});
    if (paid->HasError()) return Result::Failure(paid->Error);

    slots->SlotLevels[definition->Slot] = target;
    gearItems->Save();
    gearSlots->Save();
    UpdateLevelUpStatistic(context, 1);
    // Passes the level reached, not the gain; the method works out the difference itself.
    UpdateReachGearLevelStatistic(context, static_cast<int32_t>(target));

    const auto result = Make<UpgradeGearResult>();
    result->UpgradedGear = item;
    // Sent back so that the client books exactly what was charged here.
    result->UpgradeCost = cost;
    result->Slots = slots->SlotLevels;
    return result;
}

// Merging.

Ref<MergeGearResult> GearManagementService::MergeGear(const ActionContext& context,
                                                      const Ref<MergeGearRequest>& request) {
    // Raises the kept item by one tier and deletes the food. All items are looked up and checked
    // first; removal starts after the last refusal, so a failed merge costs the player nothing.
    const Session& session = *context->Session;
    const auto kept = FindOwnItem(session, request->GearItemId);
    if (!kept) return Result::Failure(Format(ITEM_NOT_FOUND, request->GearItemId));
    const auto keptDefinition = Content().Find(kept->Definition);
    if (!keptDefinition)
        return Result::Failure(Format("Selected item definition not found {0}", kept->Definition.DefinitionId));

    std::vector<GearWithDefinition> food;
    // Each piece of food needs its definition next to it, because CanMerge judges the pairs. One
    // missing item or definition refuses the whole merge.
    for (const int64_t id : request->FoodGearItemIds) {
        const auto item = FindOwnItem(session, id);
        if (!item) return Result::Failure(Format("Ingredient item not found {0}", id));
        const auto definition = Content().Find(item->Definition);
        if (!definition)
            return Result::Failure(Format("Ingredient item definition not found {0}", item->Definition.DefinitionId));
        food.emplace_back(item, definition);
    }
    // There is no tier above Perfect3, so Next must not be reached with it.
    if (kept->Tier == ItemTier::Perfect3) return Result::Failure("Selected item already at max rarity");
    const auto settings = mergeSettings->GetDefault();
    if (!settings) return Result::Failure(MERGE_NOT_POSSIBLE);

    // An item may be eaten once, never by itself, and never while it is worn.
    const auto& foodIds = request->FoodGearItemIds;
    const bool eatsItself = std::ranges::find(foodIds, kept->Id) != foodIds.end();
    const bool eatsWorn = std::ranges::any_of(foodIds, [&](int64_t id) { return IsWorn(session, id); });
    // The cheap checks on the ids stand before CanMerge, which decides whether this food suits the
    // kept item under the merge settings.
    if (HasRepeats(foodIds) || eatsItself || eatsWorn ||
        !GearCalculator::CanMerge({kept, keptDefinition}, food, *settings))
        return Result::Failure(MERGE_NOT_POSSIBLE);

    for (const int64_t id : foodIds) gearItems->Remove(id);
    // Changes the loaded item in place, so the Save below stores the new tier together with the
    // removals.
    kept->Tier = GearCalculator::Next(kept->Tier);
    gearItems->Save();
    UpdateMergeGearStatistic(context, *settings, 1);
    UpdateReachGearRarityStatistic(context, *settings, {kept});

    const auto result = Make<MergeGearResult>();
    result->UpgradedGear = kept;
    return result;
}

Ref<MassMergeGearResult> GearManagementService::MassMergeGear(const ActionContext& context,
                                                              const Ref<MassMergeGearRequest>& request) {
    // Handles a list of merges as one unit, in three stages: collect and find the items, play the
    // orders on copies, then apply them to the real items. Orders may build on each other, so an
    // item upgraded by one order can be kept or eaten by a later one.
    const Session& session = *context->Session;
    std::vector<int64_t> wanted;
    // Takes each id once, because an item may appear in several orders. Without that, the size
    // comparison below would report repeated ids as missing items.
    const auto want = [&](int64_t id) {
        if (std::ranges::find(wanted, id) == wanted.end()) wanted.push_back(id);
    };
    for (const auto& order : request->MergeList) {
        if (!order) return Result::Failure("Failed to find some of the gear ids in the database.");
        want(order->GearId);
    }
    for (const auto& order : request->MergeList) {
        for (const int64_t id : order->FoodIds) want(id);
    }
    std::unordered_map<int64_t, Ref<GearItem>> items;
    for (const int64_t id : wanted) {
        if (const auto item = FindOwnItem(session, id)) items.emplace(id, item);
    }
    // The map has one entry per item found, so fewer entries than ids means that an item is
    // missing or belongs to someone else.
    if (items.size() < wanted.size()) return Result::Failure("Failed to find some of the gear ids in the database.");

    std::unordered_map<int64_t, Ref<GearDefinition>> definitions;
    for (const auto& definition : gearDefinitions->GetAll()) definitions.emplace(definition->Id, definition);
    const auto definitionOf = [&](const GearItem& item) {
        const auto found = definitions.find(item.Definition.DefinitionId);
        // Thrown while the orders are still being played on copies, so no item has changed by
        // then.
        if (found == definitions.end())
            throw KeyNotFoundException(Format("Gear definition {0} not found", item.Definition.DefinitionId));
        return found->second;
    };
    const auto settings = mergeSettings->GetDefault();

    // Every order is first played on copies, so that a refusal at any order leaves every item as it was.
    std::unordered_map<int64_t, ItemTier> tiers;
    // The tier each item has reached so far in the trial run. The real items keep their tiers
    // until all orders have passed.
    for (const auto& [id, item] : items) tiers.emplace(id, item->Tier);
    std::unordered_set<int64_t> eaten;
    // Gives the item as it stands at this point of the trial run, so CanMerge sees the tier that
    // earlier orders gave it.
    const auto copyOf = [&](int64_t id) {
        const auto copy = Make<GearItem>(*items.at(id));
        copy->Tier = tiers.at(id);
        return copy;
    };
    // Say order 0 keeps item 1 and eats 2, and order 1 keeps item 4 and eats 1. Item 1 is then
    // judged as food at its raised tier and marked as eaten, so a third order that names item 1 or
    // 2 is refused.
    for (size_t at = 0; at < request->MergeList.size(); ++at) {
        const auto& order = *request->MergeList[at];
        const auto refuse = [&] { return Result::Failure(Format(ORDER_NOT_POSSIBLE, static_cast<int32_t>(at))); };
        // Missing settings refuse the first order. An empty list never gets here and ends in an
        // empty answer.
        if (!settings || eaten.contains(order.GearId) || HasRepeats(order.FoodIds)) return refuse();
        const auto kept = copyOf(order.GearId);
        std::vector<GearWithDefinition> food;
        for (const int64_t id : order.FoodIds) {
            // The same rules as in a single merge, plus one more: food that an earlier order ate
            // is gone.
            if (id == order.GearId || eaten.contains(id) || IsWorn(session, id)) return refuse();
            const auto item = copyOf(id);
            food.emplace_back(item, definitionOf(*item));
        }
        if (kept->Tier == ItemTier::Perfect3 || !GearCalculator::CanMerge({kept, definitionOf(*kept)}, food, *settings))
            return refuse();
        // Recorded after the order has passed, for the orders that follow.
        for (const int64_t id : order.FoodIds) eaten.insert(id);
        tiers[order.GearId] = GearCalculator::Next(kept->Tier);
    }

    // What the client is told: the items upgraded and still there at the end, one entry per id.
    OrderedMap<int64_t, Ref<IGearItem>> upgraded;
    for (const auto& order : request->MergeList) {
        for (const int64_t id : order->FoodIds) {
            gearItems->Remove(id);
            // An item that an earlier order upgraded is eaten here, so it must not be reported.
            upgraded.Remove(id);
        }
        const auto& kept = items.at(order->GearId);
        // Repeats on the real item the step that the trial run has already allowed. An item kept
        // by two orders rises two tiers and is listed once.
        kept->Tier = GearCalculator::Next(kept->Tier);
        upgraded.insert_or_assign(kept->Id, kept);
    }
    gearItems->Save();
    const auto result = Make<MassMergeGearResult>();
    result->UpgradedGear = upgraded.Values();
    if (settings) {
        // Counts the entries of upgraded, so an item kept by two orders adds one.
        UpdateMergeGearStatistic(context, *settings, static_cast<int32_t>(upgraded.size()));
        UpdateReachGearRarityStatistic(context, *settings, result->UpgradedGear);
    }
    return result;
}

// Recycling.

Ref<RecycleGearResult> GearManagementService::RecycleGear(const ActionContext& context,
                                                          const Ref<RecycleGearRequest>& request) {
    // Refunds currencies and tokens for an item and, with TierDown, lowers its tier. The refund
    // and its token definition are settled before anything is paid out. The item stays in the
    // table in both modes.
    const Session& session = *context->Session;
    const auto item = FindOwnItem(session, request->GearItemId);
    if (!item) {
        const std::string error = Format(ITEM_NOT_FOUND, request->GearItemId);
        Log::Error(error, "RecycleGear");
        return Result::Failure(error);
    }
    // Checked just for TierDown, because the other mode leaves the tier as it is.
    if (request->TierDown && !GearCalculator::CanTierDown(item->Tier)) {
        Log::Error("Selected item already at lowest rarity");
        return Result::Failure("Selected item already at lowest rarity.");
    }
    const auto definition = Content().Find(item->Definition);
    if (!definition) return Result::Failure(Format("Selected item definition not found {0}", item->Definition));
    if (definition->Token) return Result::Failure("Can't recycle a gear token");
    const auto settings = mergeSettings->GetDefault();
    if (!settings) return Result::Failure("Failed to find the recycle recipe");

    const RecycleRefundCost refund =
        GearCalculator::GetRecycleRefundCost(*item, *definition, request->TierDown, *settings);
    Ref<GearDefinition> token;
    // A token id of 0 means that the refund has no tokens; token then stays null and the loop
    // below makes none.
    if (refund.GearTokenId != 0) {
        token = gearDefinitions->Get(refund.GearTokenId);
        // Looked up ahead of the payout, so a missing token definition can't leave the refund half
        // done.
        if (!token) return Result::Failure(Format("Gear token definition not found {0}", refund.GearTokenId));
    }
    // A tier that can go down must refund something; a recipe missing from the data must not tier it for nothing.
    if (request->TierDown && refund.GearTokenId == 0) return Result::Failure("Failed to find the recycle recipe");

    server.Get<ICurrencyTeller>().ProceedAddTransaction(context, refund.Currencies, {"Gear", "recycle"});
    const auto result = Make<RecycleGearResult>();
    // Tokens don't stack: an amount of 3 becomes three separate items, each at the tier of the
    // token's definition.
    for (int32_t made = 0; token && made < refund.GearTokenAmount; ++made) {
        const auto tokenItem = Make<GearItem>();
        tokenItem->Definition = refund.GearTokenId;
        tokenItem->Tier = token->Tier;
        tokenItem->UserId = session.UserId;
        result->RefundedTokens.push_back(gearItems->Add(tokenItem));
    }
    // Comes after the refund was calculated, since that depends on the item as it was before it
    // went down.
    if (request->TierDown) item->Tier = GearCalculator::TierDown(item->Tier);
    // One Save covers both the new tokens and the lowered tier.
    gearItems->Save();
    result->RecycledGearItem = item;
    result->ReturnedCost = refund.Currencies;
    return result;
}

// Cheats.

Ref<CheatAddGearResult> GearManagementService::CheatAddGear(const ActionContext& context) {
    // Adds one randomly drawn item, a sum of cash and then each wearable definition at each tier.
    // The setup is checked before anything is added.
    if (!server.CheatsEnabled) return CheatsDisabled();
    const Session& session = *context->Session;
    std::vector<Ref<GearDefinition>> wearable;
    for (const auto& definition : gearDefinitions->GetAll()) {
        if (!definition->Token) wearable.push_back(definition);
    }
    if (wearable.empty()) return Result::Failure("There is no gear to add");
    const auto drawn =
        GearCalculator::CreateRandomGear(wearable, std::nullopt, session.UserId, &GearCalculator::GetCheatRarity, 0.1F);
    // The drawn item's slot leads to a scaling definition, which is needed here for its soft
    // currency.
    const auto drawnDefinition = Content().Find(drawn->Definition);
    const auto scaling = drawnDefinition ? statScaling->GetDefinitionForSlot(drawnDefinition->Slot) : nullptr;
    if (!scaling) return Result::Failure("Incorrect scaling setup");

    const Transactions cash = {MakeTransaction(scaling->SoftCurrency.DefinitionId, 25000)};
    server.Get<ICurrencyTeller>().ProceedAddTransaction(context, cash, {"Cheat", ""});
    gearItems->Add(drawn);

    std::vector<int64_t> ids;
    for (const auto& definition : wearable) ids.push_back(definition->Id);
    const auto result = Make<CheatAddGearResult>();
    // The number of items is the wearable definitions times the tiers, so 20 definitions at 14
    // tiers make 280. The creator saves and updates the statistics once per tier.
    for (const ItemTier tier : EnumValues<ItemTier>()) {
        for (const auto& item : gearCreator->CreateFromDefinition(context, ids, tier))
            result->GearItems.push_back(item);
    }
    gearItems->Save();
    // The client takes a missing GearItem as a sign that nothing was made.
    if (!result->GearItems.empty()) result->GearItem = result->GearItems.front();
    result->BonusCash = cash;
    return result;
}

Ref<CheatAddGearResult> GearManagementService::CheatAddGear(const ActionContext& context,
                                                            const Ref<CheatAddGearRequest>& request) {
    // Adds chosen definitions at one tier, without the cash of the other overload. The creator
    // does the saving.
    if (!server.CheatsEnabled) return CheatsDisabled();
    std::vector<int64_t> ids;
    for (const int64_t id : request->GearDefinitionIds) {
        const auto definition = gearDefinitions->Get(id);
        // Unknown ids and tokens are dropped without an error, and the rest are still made.
        if (definition && !definition->Token) ids.push_back(id);
    }
    const auto result = Make<CheatAddGearResult>();
    // The tier arrives from the client and may be a number outside the enum. Such a request gets
    // an empty answer, and no item is stored with an undefined tier.
    if (!IsEnumDefined(request->ItemTier)) return result;
    result->GearItems = gearCreator->CreateFromDefinition(context, ids, request->ItemTier);
    if (!result->GearItems.empty()) result->GearItem = result->GearItems.front();
    return result;
}

Ref<CheatUpgradeGearResult> GearManagementService::CheatUpgradeAllGear(const ActionContext& context,
                                                                       const Ref<CheatUpgradeGearRequest>& request) {
    // Moves the level of each slot in the player's record by the same count, free of charge,
    // within 1 and the slot's largest cap.
    if (!server.CheatsEnabled) return CheatsDisabled();
    const auto slots = gearSlots->GetSlotsForUser(context->Session->UserId);
    if (!slots) return Result::Failure(NO_SLOT_RECORD);

    // Every economy is found before any level changes.
    OrderedMap<ItemSlot, int32_t> caps;
    for (const auto& [slot, level] : slots->SlotLevels) {
        const auto scaling = statScaling->GetDefinitionForSlot(slot);
        if (!scaling) return Result::Failure(NO_SCALING);
        // The largest cap over the slot's tiers, since a slot's level is not tied to the item worn
        // in it.
        caps[slot] = GearCalculator::GetLargestLevelCap(*scaling);
    }
    int32_t highest = 0;
    for (auto& [slot, level] : slots->SlotLevels) {
        // With level 55, a count of 10 and a cap of 60 the slot ends at 60. A count of -100 gives
        // -45, which the next line lifts to 1. The sum is 64 bits wide, so a huge count does not
        // wrap round.
        const int64_t raised = std::min<int64_t>(level + int64_t{request->UpgradeCount}, caps.at(slot));
        level = std::max<int64_t>(raised, 1);
        // Kept for the reach-level statistic, which is updated once after the loop with the best
        // slot.
        highest = std::max(highest, static_cast<int32_t>(level));
        UpdateLevelUpStatistic(context, static_cast<int32_t>(level));
    }
    gearSlots->Save();
    UpdateReachGearLevelStatistic(context, highest);
    const auto result = Make<CheatUpgradeGearResult>();
    result->Slots = slots->SlotLevels;
    return result;
}

// Statistics.

void GearManagementService::UpdateLevelUpStatistic(const ActionContext& context, int32_t count) {
    const auto settings = mergeSettings->GetDefault();
    auto* statistics = server.Find<IStatisticsCollector>();
    // Statistics are optional: without settings, a collector or a configured definition the action
    // still succeeds and nothing is counted.
    if (!settings || !statistics || settings->LevelUpStatisticDefinition.IsEmpty()) return;
    statistics->UpdateStatistic(context, settings->LevelUpStatisticDefinition, count);
}

// Takes the settings from the caller, which has already loaded them for the merge.
void GearManagementService::UpdateMergeGearStatistic(const ActionContext& context,
                                                     const IGearMergeSettingsDefinition& settings, int32_t merged) {
    auto* statistics = server.Find<IStatisticsCollector>();
    if (!statistics || settings.MergeGearStatisticDefinition.IsEmpty()) return;
    statistics->UpdateStatistic(context, settings.MergeGearStatisticDefinition, merged);
}

void GearManagementService::UpdateReachGearLevelStatistic(const ActionContext& context, int32_t level) {
    const auto settings = mergeSettings->GetDefault();
    auto* statistics = server.Find<IStatisticsCollector>();
    if (!settings || !statistics || settings->ReachGearLevelStatisticDefinition.IsEmpty()) return;
    const int64_t id = settings->ReachGearLevelStatisticDefinition;
    const int64_t current = statistics->GetUserStatistic(context, id)->Value;
    // The statistic holds the highest level ever reached, while the collector adds differences.
    // With 12 stored, level 15 adds 3 and level 10 adds nothing.
    if (level > current) statistics->UpdateStatistic(context, id, level - current);
}

void GearManagementService::UpdateReachGearRarityStatistic(const ActionContext& context,
                                                           const IGearMergeSettingsDefinition& settings,
                                                           const std::vector<Ref<IGearItem>>& items) {
    auto* statistics = server.Find<IStatisticsCollector>();
    if (!statistics || items.empty() || settings.ReachGearRarityStatisticDefinition.IsEmpty()) return;
    int64_t best = 0;
    // Stores the tier's number plus one, as GearCreator does for new items. Both write the same
    // statistic, so the two must keep the same offset.
    for (const auto& item : items) best = std::max<int64_t>(best, static_cast<int64_t>(item->Tier) + 1);
    const int64_t id = settings.ReachGearRarityStatisticDefinition;
    const int64_t current = statistics->GetUserStatistic(context, id)->Value;
    // As with levels, just the gain over the stored best is added, so a later merge at a lower
    // tier changes nothing.
    if (best > current) statistics->UpdateStatistic(context, id, best - current);
}

}  // namespace Tarnwick
