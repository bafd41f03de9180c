// What the rune merging screen can merge: whether a stack can be merged now, whether merge-all has anything to do,
// and the merge-all plan itself, which turns the whole inventory into merge orders over the three lowest tiers, each
// tier's orders fed by what the tiers below produced. The plan is made on the client and sent as one request; the
// server checks and applies it. Also the piece, the one rune in which the merging screens count.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "game_logic/runes/shared/RuneMessages.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

class IRuneManagementApi;

/// One rune as the merging screens show it: its stack, and its number in the inventory listing (-1 outside it).
struct RunePiece {
    Ref<IRune> Rune;
    int32_t VirtualId = -1;

    /// The same stack object and the same number.
    bool operator==(const RunePiece& other) const {
        return Rune.Get() == other.Rune.Get() && VirtualId == other.VirtualId;
    }
};

class RuneMergeAnalysis final : public Object {
public:
    /// The amount a stack will hold after the orders planned so far.
    struct MergeProjection {
        Ref<IRune> Rune;
        int32_t CalculatedAmount = 0;
        bool Owned = true;
    };

    struct MergeList {
        std::vector<RuneMerge> Orders;
        std::set<int64_t> ChangedRuneIds;
    };

    /// The calculator comes from the rune model when one is given, else from the settings.
    static Ref<RuneMergeAnalysis> CreateAnalysis(Ref<IRuneManagementApi> runeManagementApi,
                                                 Ref<IRuneSettingsDefinition> settings,
                                                 const std::vector<Ref<IRune>>& runes);

    /// Whether the stack holds enough runes for one merge of its tier's recipe.
    bool CanBeMerged(const IRune& rune) const;
    /// Some stack of tier Common to Rare can be merged.
    bool IsMassMergeAvailable() const { return massMergeAvailable; }
    /// Common, then Uncommon, then Rare: every stack's largest whole number of merges, fed by the tiers below.
    MergeList GenerateMergeList(const std::vector<Ref<IRune>>& allRunes) const;

private:
    std::map<ItemTier, Ref<RuneMergeRecipe>> cachedRecipes;
    Ref<IRuneCalculator> calculator;
    bool massMergeAvailable = false;
};

}  // namespace Tarnwick
