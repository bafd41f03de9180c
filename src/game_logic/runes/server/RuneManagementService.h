// Server service 39: a player's rune stacks and the four rune slots. It loads them, equips and unequips, merges stacks
// into higher tiers by the recipes of the rune settings, and grants runes as a cheat.
#pragma once

#include <vector>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/runes/server/IRuneCreator.h"
#include "game_logic/runes/shared/RuneMessages.h"

namespace Tarnwick {

class RuneManagementService final : public GameService {
public:
    explicit RuneManagementService(ServerRegistry& server);

    Ref<LoadRunesResult> LoadGear(const ActionContext& context);
    Ref<RuneEquipmentChangeResult> EquipRune(const ActionContext& context, const Ref<EquipRuneRequest>& request);
    Ref<RuneEquipmentChangeResult> UnequipRune(const ActionContext& context, const Ref<UnequipRuneRequest>& request);
    Ref<MergeRunesResult> MergeRune(const ActionContext& context, const Ref<MergeRunesRequest>& request);
    Ref<Result> CheatAdd(const ActionContext& context, const Ref<CheatAddRuneRequest>& request);

    static std::vector<int64_t> CreateEmptySlots();

private:
    /// Why the order cannot be merged, or nothing. Plays it on copies of the amounts.
    std::string CheckMerge(const Session& session, const MergeRunesRequest& request,
                           const OrderedMap<std::pair<int64_t, ItemTier>, Ref<Rune>>& stacks) const;

    Part<IRuneRepository> runes{server};
    Part<IEquippedRunesRepository> equippedRunes{server};
    Part<IRuneCreator> runeCreator{server};
};

}  // namespace Tarnwick
