// The client's model of the player's runes: every stack, the four worn ones, the stacks that can be merged and whether
// anything more could be worn. It enforces the rules that the server leaves to the client (unlocked slots), and gives
// the battle the bonuses of the worn runes. Load must come first: it resolves what the rest uses.
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "communication/IApi.h"
#include "game_logic/runes/shared/RuneMessages.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IRuneManagementApi : public virtual IApi {
public:
    virtual Task<Ref<Result>> Load() = 0;
    virtual Ref<IRune> GetRune(int64_t id) const = 0;
    virtual std::vector<Ref<IRune>> GetAllRunes() const = 0;
    /// Refused at once when the slot is locked or another slot holds a rune of the same family.
    virtual Task<Ref<RuneEquipmentChangeResult>> EquipRune(Ref<IRune> rune, int32_t slotIndex) = 0;
    virtual Task<Ref<RuneEquipmentChangeResult>> UnequipRune(int32_t slotIndex) = 0;
    virtual Task<Ref<MergeRunesResult>> MergeRunes(std::vector<RuneMerge> order, std::set<int64_t> changedIds) = 0;
    /// The stacks reach the cache with the answer's context data.
    virtual Task<Ref<Result>> CheatAddRunes(std::vector<int64_t> definitionIds, ItemTier tier) = 0;
    /// One entry for each slot; none for an empty one.
    virtual std::vector<Ref<IRune>> GetEquippedRunes() const = 0;
    virtual std::vector<Ref<IGearBonus>> GetAllUnlockedBonuses() const = 0;
    virtual int32_t GetNumberOfUnlockedSlots() const = 0;
    virtual Ref<IRune> FindRune(int64_t definitionId, ItemTier tier) const = 0;
    virtual Ref<IRuneCalculator> GetCalculator() = 0;
    virtual bool IsEquipped(const IRune& rune) const = 0;
    virtual const OrderedMap<int64_t, Ref<IRune>>& GetMergeables() const = 0;
    /// Whether a free unlocked slot could take a rune of a family not worn yet.
    virtual bool IsSomethingEquippable() = 0;
};

/// The hub and the clock must be in the common locator.
Ref<IRuneManagementApi> MakeRuneManagementApi();

}  // namespace Tarnwick
