/*
 * Keeps a local copy of the player's stacks, indexed both by id and by definition with tier, and
 * derives the worn slots and the mergeable stacks from it. Commands travel through the facade.
 * Equip and unequip answers replace the slots, while merge answers and context data sent by the
 * server share one path, UpdateRuneCache. Slots are resolved through the id cache, so the cache
 * has to be filled before the slots are rebuilt.
 */
#include "game_logic/runes/client/RuneManagementApi.h"

#include <algorithm>

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"

namespace Tarnwick {

namespace {

using namespace RuneManagementServiceConstants;
using StackKey = std::pair<int64_t, ItemTier>;

class RuneManagementFacade final : public AServiceFacade {
public:
    RuneManagementFacade() : AServiceFacade({}, {.RetryAttempts = 3, .RetryDelay = TimeSpan::FromSeconds(2)}) {}

    auto Load() { return SendMessageAsync(LOAD_RUNES); }
    auto EquipRune(const IRune& rune, int32_t slotIndex) {
        const auto request = Make<EquipRuneRequest>();
        request->RuneId = rune.Id;
        request->SlotIndex = slotIndex;
        return SendMessageAsync(EQUIP_RUNE, request);
    }
    auto UnequipRune(int32_t slotIndex) {
        const auto request = Make<UnequipRuneRequest>();
        request->SlotIndex = slotIndex;
        return SendMessageAsync(UNEQUIP_RUNE, request);
    }
    auto MergeRunes(std::vector<RuneMerge> order, const std::set<int64_t>& ids) {
        const auto request = Make<MergeRunesRequest>();
        request->RunesToUpgrade = std::move(order);
        // A set holds each id once, and the server relies on that: it compares the number of ids
        // with the number of stacks it finds, so a repeated id would get the merge refused.
        request->ChangedRuneIds.assign(ids.begin(), ids.end());
        return SendMessageAsync(MERGE_RUNES, request);
    }
    auto CheatAddGear(std::vector<int64_t> ids, ItemTier tier) {
        const auto request = Make<CheatAddRuneRequest>();
        request->RuneDefinitionIds = std::move(ids);
        request->ItemTier = tier;
        return SendMessageAsync(CHEAT_ADD_RUNE, request);
    }
};

class RuneManagementApi final : public AApi<RuneManagementFacade>, public virtual IRuneManagementApi {
public:
    Task<Ref<Result>> Load() override {
        // May be absent. GetNumberOfUnlockedSlots then counts no slot as unlocked, and EquipRune
        // refuses valid slot indexes.
        conditionEvaluator = CommonLocator::TryGet<IRequirementCheckerClient>();
        versionContent = CommonLocator::Get<IVersionContent>();
        const auto result = co_await serviceFacade->Load();
        // Returning before the caches are cleared keeps the previous model when a reload fails.
        if (result->HasError()) co_return result;
        runeCache.clear();
        runeLookup.clear();
        for (const auto& rune : result->Runes) {
            if (!rune || rune->Amount == 0) continue;
            runeCache.insert_or_assign(rune->Id, rune);
            runeLookup.insert_or_assign(KeyOf(*rune), rune);
        }
        // The ids are stack ids, not definition ids as the field name suggests: the server copies
        // them from its slot record. They are looked up in runeCache, so this must follow the loop
        // that fills it.
        RebuildSlots(result->EquippedDefinitionIds);
        RecalculateMergeables();
        co_return result;
    }

    Ref<IRune> GetRune(int64_t id) const override { return runeCache.GetOr(id); }
    std::vector<Ref<IRune>> GetAllRunes() const override { return runeCache.Values(); }

    Task<Ref<RuneEquipmentChangeResult>> EquipRune(Ref<IRune> rune, int32_t slotIndex) override {
        // Slots open from the left: index 0 needs one unlocked slot, index 2 needs three. With two
        // unlocked, index 1 passes (2 < 2 is false) and index 2 is refused (2 < 3).
        if (GetNumberOfUnlockedSlots() < slotIndex + 1) {
            Log::Error("Slot unlock condition not met");
            co_return Result::Failure("Slot unlock condition not met");
        }
        const int64_t family = FamilyOf(*rune);
        for (int32_t slot = 0; slot < static_cast<int32_t>(equippedRunes.size()); ++slot) {
            // The target slot is left out of the comparison because its rune is about to be
            // replaced, so a rune may take the place of another of its own family.
            if (slot == slotIndex || !equippedRunes[slot]) continue;
            if (FamilyOf(*equippedRunes[slot]) == family) {
                Log::Error("Can't select duplicate family");
                co_return Result::Failure("Can't select duplicate family");
            }
        }
        const auto result = co_await serviceFacade->EquipRune(*rune, slotIndex);
        if (result->HasError()) co_return result;
        RebuildSlots(result->EquippedRuneIds);
        isSomethingEquippable = ComputeEquipHint();
        co_return result;
    }

    Task<Ref<RuneEquipmentChangeResult>> UnequipRune(int32_t slotIndex) override {
        const auto result = co_await serviceFacade->UnequipRune(slotIndex);
        if (result->HasError()) co_return result;
        RebuildSlots(result->EquippedRuneIds);
        isSomethingEquippable = ComputeEquipHint();
        co_return result;
    }

    Task<Ref<MergeRunesResult>> MergeRunes(std::vector<RuneMerge> order, std::set<int64_t> changedIds) override {
        const auto result = co_await serviceFacade->MergeRunes(std::move(order), changedIds);
        if (result->HasError()) co_return result;
        // Wraps the answer as context data so that a merge updates caches, slots and mergeables
        // exactly as an update sent by the server does.
        const auto changes = Make<RuneUpdateContextData>();
        changes->UpdatedRunes = result->UpdatedRunes;
        UpdateRuneCache(changes);
        co_return result;
    }

    Task<Ref<Result>> CheatAddRunes(std::vector<int64_t> definitionIds, ItemTier tier) override {
        co_return co_await serviceFacade->CheatAddGear(std::move(definitionIds), tier);
    }

    std::vector<Ref<IRune>> GetEquippedRunes() const override { return equippedRunes; }

    // Follows slot order and skips empty slots. The definition may be null here, for example
    // before Load has resolved the content, and is handed on as it is.
    std::vector<Ref<IGearBonus>> GetAllUnlockedBonuses() const override {
        std::vector<Ref<IGearBonus>> bonuses;
        for (const auto& rune : equippedRunes) {
            if (!rune) continue;
            const auto definition = versionContent ? versionContent->Find(rune->Definition) : nullptr;
            for (const auto& bonus : UnlockedBonusesOf(*rune, definition.Get())) bonuses.push_back(bonus);
        }
        return bonuses;
    }

    int32_t GetNumberOfUnlockedSlots() const override {
        const auto settings = Settings();
        if (!settings) return 0;
        int32_t unlocked = 0;
        // Counts the requirements that are met, whatever their position. If the first and third
        // are met but the second is not, the result is 2, and slots 0 and 1 are the usable ones.
        for (const auto& requirement : settings->SlotRequirements) {
            if (conditionEvaluator && conditionEvaluator->Evaluate(requirement)) ++unlocked;
        }
        return unlocked;
    }

    Ref<IRune> FindRune(int64_t definitionId, ItemTier tier) const override {
        return runeLookup.GetOr({definitionId, tier});
    }

    Ref<IRuneCalculator> GetCalculator() override {
        // Built on the first call with the settings found at that moment and then kept, so the
        // first call belongs after Load.
        if (!calculator) calculator = Make<RuneCalculator>(Settings());
        return calculator;
    }

    bool IsEquipped(const IRune& rune) const override {
        // Compares ids, not objects, because an update replaces the object of a stack while its id
        // stays the same.
        return std::ranges::any_of(equippedRunes, [&](const Ref<IRune>& worn) { return worn && worn->Id == rune.Id; });
    }

    // Refers to the live map, which loading and each cache update clear and refill. Callers should
    // not hold an iterator into it across those.
    const OrderedMap<int64_t, Ref<IRune>>& GetMergeables() const override { return mergeables; }

    bool IsSomethingEquippable() override {
        // Worked out on the first request and then remembered. Successful equip and unequip calls
        // compute it anew.
        if (!isSomethingEquippable) isSomethingEquippable = ComputeEquipHint();
        return *isSomethingEquippable;
    }

protected:
    void OnRegisterContextDataActions(RuneManagementFacade& facade) override {
        // Lets stacks arrive without being asked for: the server's rune creator attaches this
        // context data when it grants rewards.
        facade.RegisterContextDataAction(this, &RuneManagementApi::UpdateRuneCache);
    }

private:
    static StackKey KeyOf(const IRune& rune) { return {rune.Definition.DefinitionId, rune.Tier}; }

    Ref<IRuneSettingsDefinition> Settings() const {
        return versionContent ? versionContent->FirstOrDefault<RuneSettingsDefinition>() : nullptr;
    }

    // Gives 0 when the definition cannot be found, so runes without one count as a single family
    // in the comparisons here.
    int64_t FamilyOf(const IRune& rune) const {
        const auto definition = versionContent ? versionContent->Find(rune.Definition) : nullptr;
        return definition ? definition->MinionFamily.DefinitionId : 0;
    }

    void RebuildSlots(const std::vector<int64_t>& ids) {
        // Starts from empty slots, so the model has SLOT_COUNT entries even if the list is
        // shorter; surplus ids are ignored. An id of 0 marks an empty slot.
        equippedRunes.assign(SLOT_COUNT, nullptr);
        for (size_t slot = 0; slot < ids.size() && slot < equippedRunes.size(); ++slot) {
            if (ids[slot] != 0) equippedRunes[slot] = runeCache.GetOr(ids[slot]);
        }
    }

    void UpdateRuneCache(const Ref<RuneUpdateContextData>& changes) {
        for (const auto& rune : changes->UpdatedRunes) {
            if (!rune) continue;
            // Amount 0 is the server's sign that the stack is gone. Both maps must change
            // together, or FindRune and GetRune would disagree.
            if (rune->Amount != 0) {
                runeCache.insert_or_assign(rune->Id, rune);
                runeLookup.insert_or_assign(KeyOf(*rune), rune);
            } else {
                runeCache.Remove(rune->Id);
                runeLookup.Remove(KeyOf(*rune));
            }
        }
        // Runs after all changes are applied. A worn stack that a merge used up leaves its slot
        // empty, just as the server clears that slot in its own record.
        for (auto& slot : equippedRunes) {
            if (slot && !runeCache.contains(slot->Id)) slot = nullptr;
        }
        // A stack in the cache is the newest object for its id.
        for (auto& slot : equippedRunes) {
            if (slot) slot = runeCache.GetOr(slot->Id);
        }
        // The mergeable map holds references to the stacks, so it is rebuilt to drop replaced
        // objects and to apply the new amounts.
        RecalculateMergeables();
    }

    void RecalculateMergeables() {
        mergeables.clear();
        const auto settings = Settings();
        if (!settings) return;
        OrderedMap<ItemTier, int64_t> needed;
        for (const auto& recipe : settings->MergeRecipes) {
            // RequiredAmount excludes the rune being upgraded, hence the extra one: a value of 2
            // means that 3 runes are used up, so a stack of 3 qualifies and a stack of 2 does not.
            // The server charges by the same formula. The first recipe of a tier wins, as in the
            // server's lookup, and widening before the addition avoids overflow.
            if (recipe) needed.TryAdd(recipe->Tier, int64_t{recipe->RequiredAmount} + 1);
        }
        for (const auto& [id, rune] : runeCache) {
            const int64_t* amount = needed.Find(rune->Tier);
            if (amount && rune->Amount >= *amount) mergeables.insert_or_assign(id, rune);
        }
    }

    bool ComputeEquipHint() const {
        std::set<int64_t> worn;
        int32_t filled = 0;
        for (const auto& rune : equippedRunes) {
            if (!rune) continue;
            ++filled;
            worn.insert(FamilyOf(*rune));
        }
        // With two slots unlocked and one rune worn, the search goes on. With two worn, no slot is
        // free and the owned stacks don't matter.
        if (filled >= GetNumberOfUnlockedSlots()) return false;
        return std::ranges::any_of(runeCache,
                                   [&](const auto& entry) { return !worn.contains(FamilyOf(*entry.second)); });
    }

    // Empty until it is first needed, which tells "not computed yet" apart from false.
    std::optional<bool> isSomethingEquippable;
    Ref<IRequirementCheckerClient> conditionEvaluator;
    Ref<IVersionContent> versionContent;
    OrderedMap<int64_t, Ref<IRune>> runeCache;
    // Points to the same objects as runeCache under a second key.
    OrderedMap<StackKey, Ref<IRune>> runeLookup;
    // Has no entries before the first successful Load; afterwards the index is the slot number.
    std::vector<Ref<IRune>> equippedRunes;
    OrderedMap<int64_t, Ref<IRune>> mergeables;
    Ref<IRuneCalculator> calculator;
};

}  // namespace

Ref<IRuneManagementApi> MakeRuneManagementApi() {
    return Make<RuneManagementApi>();
}

}  // namespace Tarnwick
