/*
 * Answers the client's rune requests from two player tables, the stacks and the slot record, where
 * a slot holds a stack's id or 0. Each handler validates first and writes afterwards, so a refused
 * request changes nothing. A merge runs in stages: the named stacks are fetched, CheckMerge plays
 * the order on copied amounts, the same order is applied to the real stacks, and emptied stacks
 * are removed together with the slots that name them. The repository lookups for stacks are
 * defined here as well.
 */
#include "game_logic/runes/server/RuneManagementService.h"

#include <algorithm>
#include <limits>

#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

using namespace RuneManagementServiceConstants;

namespace {

constexpr auto WRONG_SLOT = "Wrong rune slot index";
constexpr auto MERGE_FAILED = "Failed rune merge, reason: ";
using StackKey = std::pair<int64_t, ItemTier>;

bool IsSlot(int32_t index) {
    return index >= 0 && index < SLOT_COUNT;
}

// The first recipe of the tier wins. CheckMerge and MergeRune both look recipes up here, so what
// was checked is also what is applied.
Ref<RuneMergeRecipe> RecipeFor(const RuneSettingsDefinition* settings, ItemTier tier) {
    if (!settings) return nullptr;
    for (const auto& recipe : settings->MergeRecipes) {
        if (recipe && recipe->Tier == tier) return recipe;
    }
    return nullptr;
}

/// Four entries, whatever an older record held.
std::vector<int64_t>& Normalized(std::vector<int64_t>& slots) {
    slots.resize(SLOT_COUNT, 0);
    return slots;
}

}  // namespace

RuneManagementService::RuneManagementService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD_RUNES, &RuneManagementService::LoadGear);
    RegisterAction(EQUIP_RUNE, &RuneManagementService::EquipRune);
    RegisterAction(UNEQUIP_RUNE, &RuneManagementService::UnequipRune);
    RegisterAction(MERGE_RUNES, &RuneManagementService::MergeRune);
    RegisterAction(CHEAT_ADD_RUNE, &RuneManagementService::CheatAdd);
}

std::vector<int64_t> RuneManagementService::CreateEmptySlots() {
    return std::vector<int64_t>(SLOT_COUNT, 0);
}

Ref<LoadRunesResult> RuneManagementService::LoadGear(const ActionContext& context) {
    const int64_t userId = context->Session->UserId;
    const auto result = Make<LoadRunesResult>();
    result->Runes = runes->GetReadOnlyInventoryForUser(userId);
    const auto equipped = equippedRunes->GetForUser(userId);
    // A player without a slot record gets empty slots, and no record is created for a mere load.
    // The field receives stack ids, whatever its name says.
    result->EquippedDefinitionIds = equipped ? equipped->Slots : CreateEmptySlots();
    // Adjusts the answer's own list; the stored record keeps its length until an equip or unequip
    // writes it.
    Normalized(result->EquippedDefinitionIds);
    return result;
}

Ref<RuneEquipmentChangeResult> RuneManagementService::EquipRune(const ActionContext& context,
                                                                const Ref<EquipRuneRequest>& request) {
    const int64_t userId = context->Session->UserId;
    const auto stack = runes->Get(request->RuneId);
    // The lookup by id is not limited to one player, so ownership is checked here. A stack of
    // another player gets the same answer as a missing one.
    if (!stack || stack->UserId != userId) {
        Log::Error(Format("Rune not found - rune: {0}, userId: {1}", request->RuneId, userId));
        return Result::Failure("Rune not found");
    }
    if (stack->Amount <= 0) {
        Log::Error(Format("Rune amount negative or zero - rune: {0}, userId: {1}", request->RuneId, userId));
        return Result::Failure("Rune amount negative or zero");
    }
    if (!IsSlot(request->SlotIndex)) {
        Log::Error(Format("Wrong rune slot index {0}", request->SlotIndex));
        return Result::Failure(WRONG_SLOT);
    }
    auto equipped = equippedRunes->GetForUser(userId);
    // Each family fights with one member, so two worn runes of one family would contradict each other.
    if (equipped) {
        const auto definition = Content().Find(stack->Definition);
        const int64_t family = definition ? definition->MinionFamily.DefinitionId : 0;
        for (int32_t slot = 0; slot < static_cast<int32_t>(equipped->Slots.size()); ++slot) {
            // The target slot is skipped because its rune is being replaced, which permits a swap
            // within one family. Empty slots have nothing to compare.
            if (slot == request->SlotIndex || equipped->Slots[slot] == 0) continue;
            const auto other = runes->Get(equipped->Slots[slot]);
            const auto otherDefinition = other ? Content().Find(other->Definition) : nullptr;
            if (otherDefinition && otherDefinition->MinionFamily.DefinitionId == family)
                return Result::Failure("Can't select duplicate family");
        }
    }
    if (!equipped) {
        equipped = equippedRunes->AddNew(userId);
        equipped->Slots = CreateEmptySlots();
    }
    // The list is brought to full length before it is indexed: a stored list of two entries would
    // otherwise be written out of bounds at index 3. The slot only refers to the stack, whose
    // amount stays the same.
    Normalized(equipped->Slots)[request->SlotIndex] = stack->Id;
    equippedRunes->Save();
    const auto result = Make<RuneEquipmentChangeResult>();
    result->EquippedRuneIds = equipped->Slots;
    return result;
}

Ref<RuneEquipmentChangeResult> RuneManagementService::UnequipRune(const ActionContext& context,
                                                                  const Ref<UnequipRuneRequest>& request) {
    if (!IsSlot(request->SlotIndex)) {
        Log::Error(Format("Wrong rune slot index {0}", request->SlotIndex));
        return Result::Failure(WRONG_SLOT);
    }
    const auto result = Make<RuneEquipmentChangeResult>();
    const auto equipped = equippedRunes->GetForUser(context->Session->UserId);
    // Nothing was ever worn, so the request succeeds with empty slots and no record is written.
    if (!equipped) {
        result->EquippedRuneIds = CreateEmptySlots();
        return result;
    }
    Normalized(equipped->Slots)[request->SlotIndex] = 0;
    equippedRunes->Save();
    result->EquippedRuneIds = equipped->Slots;
    return result;
}

// Items are played in order on the copied amounts, so a later item may use what an earlier one
// produced. An empty string means that the order can be merged in full.
std::string RuneManagementService::CheckMerge(const Session& session, const MergeRunesRequest& request,
                                              const OrderedMap<StackKey, Ref<Rune>>& stacks) const {
    const auto settings = server.Get<IRuneSettingsDefinitionsRepository>().GetDefault();
    OrderedMap<StackKey, int64_t> amounts;
    for (const auto& [key, stack] : stacks) amounts.insert_or_assign(key, stack->Amount);
    const auto amountOf = [&](const StackKey& key) -> int64_t {
        if (const auto* known = amounts.Find(key)) return *known;
        // A stack of the produced tier that the request did not name is added to, never doubled.
        const auto stored = runes->Get(session.UserId, key.first, key.second);
        return stored ? stored->Amount : 0;
    };
    for (const RuneMerge& item : request.RunesToUpgrade) {
        const StackKey consumed{item.RuneDefinitionId, item.Tier};
        // The consumed stack must be named in the request or produced by an earlier item. This
        // also guarantees that the lookup with at() in MergeRune finds it.
        if (!amounts.contains(consumed))
            return Format("Failed to find the consumed rune {0} ({1})", item.RuneDefinitionId, EnumName(item.Tier));
        const auto recipe = RecipeFor(settings.Get(), item.Tier);
        // A negative requirement would make the cost zero or less, so that merging would be free
        // or would even add to the consumed stack.
        if (!recipe || recipe->RequiredAmount < 0) return "Failed to find the merge recipe";
        // A negative amount would run the merge backwards, taking from the higher tier and adding
        // to the lower.
        if (item.Amount < 1) return "The merge amount must be at least 1";
        // One more than RequiredAmount is used up for each rune made. With a requirement of 2,
        // making 2 runes costs 2 * (2 + 1) = 6, so a stack of 7 keeps 1. The 64-bit product
        // matters for large orders: 1,000,000,000 * 3 does not fit in 32 bits.
        const int64_t cost = int64_t{item.Amount} * (int64_t{recipe->RequiredAmount} + 1);
        if (amounts.at(consumed) < cost) return "Not enough runes for intended merge";
        const StackKey produced{item.RuneDefinitionId, recipe->NewTier};
        const int64_t made = amountOf(produced) + item.Amount;
        // Keeps the plain addition in MergeRune from overflowing the stored amount.
        if (made > std::numeric_limits<int32_t>::max()) return "Too many runes for one stack";
        amounts.insert_or_assign(produced, made);
        amounts.at(consumed) -= cost;
    }
    return {};
}

Ref<Rune> RuneDataRepository::Get(int64_t userId, int64_t definitionId, ItemTier tier) const {
    for (const auto& stack : AllOfUser(userId)) {
        if (stack->Definition == definitionId && stack->Tier == tier) return stack;
    }
    return nullptr;
}

OrderedMap<StackKey, Ref<Rune>> RuneDataRepository::GetRunesForMerging(int64_t userId,
                                                                       const std::vector<int64_t>& stackIds) const {
    OrderedMap<StackKey, Ref<Rune>> stacks;
    for (const auto& stack : AllOfUser(userId)) {
        // The search covers the player's own stacks only, so an id belonging to someone else
        // simply matches nothing and shows up as a smaller result.
        if (std::ranges::find(stackIds, stack->Id) == stackIds.end()) continue;
        stacks.TryAdd({stack->Definition.DefinitionId, stack->Tier}, stack);
    }
    return stacks;
}

Ref<MergeRunesResult> RuneManagementService::MergeRune(const ActionContext& context,
                                                       const Ref<MergeRunesRequest>& request) {
    const Session& session = *context->Session;
    const auto& ids = request->ChangedRuneIds;
    auto stacks = runes->GetRunesForMerging(session.UserId, ids);
    // The sizes differ when an id is unknown, belongs to another player or is repeated, or when
    // two ids share definition and tier. Three ids of which one is foreign give two stacks, and
    // the whole request is refused.
    if (stacks.size() != ids.size()) {
        Log::Error(Format("Incorrect list of changed runes. Expected {0}, received {1}", ids.size(), stacks.size()));
        return Result::Failure("Incorrect list of changed runes");
    }
    // Every item is checked before any amount changes, so that a refusal leaves the stacks as they were.
    if (const std::string reason = CheckMerge(session, *request, stacks); !reason.empty()) {
        Log::Error(MERGE_FAILED + reason);
        return Result::Failure(MERGE_FAILED + reason);
    }

    const auto settings = server.Get<IRuneSettingsDefinitionsRepository>().GetDefault();
    for (const RuneMerge& item : request->RunesToUpgrade) {
        const auto& consumed = stacks.at({item.RuneDefinitionId, item.Tier});
        // Not null here, since CheckMerge has refused any order with an item that lacks a recipe.
        const auto recipe = RecipeFor(settings.Get(), item.Tier);
        const StackKey producedKey{item.RuneDefinitionId, recipe->NewTier};
        auto produced = stacks.GetOr(producedKey);
        // The player may own a stack of the higher tier that the request did not name. It has to
        // be found before a new one is made, to keep one stack for each definition and tier.
        if (!produced) {
            produced = runes->Get(session.UserId, item.RuneDefinitionId, recipe->NewTier);
        }
        if (produced) {
            produced->Amount += item.Amount;
        } else {
            produced = Make<Rune>();
            produced->Amount = item.Amount;
            produced->Definition = consumed->Definition;
            produced->Tier = recipe->NewTier;
            produced->UserId = session.UserId;
            runes->Add(produced);
        }
        // Makes the produced stack available to later items and puts it into the answer, even if
        // the request did not name it.
        stacks.insert_or_assign(producedKey, produced);
        // The product fits because CheckMerge has shown that it does not exceed the amount in the
        // stack.
        consumed->Amount -= item.Amount * (recipe->RequiredAmount + 1);
    }

    const auto equipped = equippedRunes->GetForUser(session.UserId);
    bool slotCleared = false;
    std::vector<int64_t> noSlots;
    const auto result = Make<MergeRunesResult>();
    // Removal waits until all items are applied, because a stack emptied by one item can be
    // refilled by a later one that produces its tier.
    for (const auto& [key, stack] : stacks) {
        if (stack->Amount == 0) {
            runes->Remove(stack->Id);
            // Clears the slots that name the removed stack, so none keeps an id that no longer
            // exists. Without a slot record, the empty list makes the loop do nothing.
            for (int64_t& slot : equipped ? equipped->Slots : noSlots) {
                if (slot != stack->Id) continue;
                slot = 0;
                slotCleared = true;
            }
        }
        // Emptied stacks are sent too: their amount of 0 tells the client to drop them from its
        // cache.
        result->UpdatedRunes.push_back(stack);
    }
    runes->Save();
    if (slotCleared) equippedRunes->Save();
    return result;
}

Ref<Result> RuneManagementService::CheatAdd(const ActionContext& context, const Ref<CheatAddRuneRequest>& request) {
    if (!server.CheatsEnabled) return CheatsDisabled();
    std::vector<RuneReward> rewards;
    // One rune for each listed id, so an id given twice grants two. The runes take the same path
    // as ordinary rewards and therefore count in the statistic and reach the client as context
    // data.
    for (const int64_t id : request->RuneDefinitionIds)
        rewards.push_back({.RuneDefinitionId = id, .Tier = request->ItemTier, .Amount = 1});
    runeCreator->AddRuneRewards(context, rewards);
    return Make<Result>();
}

}  // namespace Tarnwick
