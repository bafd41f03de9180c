/*
 * Works out from rune stacks and merge recipes which merges are possible, and plans a complete
 * merge-all. CreateAnalysis caches one recipe per tier and picks the calculator; the other methods
 * only read that state, so the availability flag keeps describing the stacks the analysis was
 * built from. GenerateMergeList takes its own list of stacks and simulates the merges tier by tier
 * on projected amounts, leaving the stacks themselves untouched.
 */
#include "screens/rune_merging/RuneMergeAnalysis.h"

#include "framework/logging/Log.h"
#include "game_logic/runes/client/RuneManagementApi.h"

namespace Tarnwick {
namespace {

/// The tiers that merge-all works through, lowest first.
constexpr ItemTier MassMergeTiers[] = {ItemTier::Common, ItemTier::Uncommon, ItemTier::Rare};

using ProjectionKey = std::pair<int64_t, ItemTier>;

}  // namespace

Ref<RuneMergeAnalysis> RuneMergeAnalysis::CreateAnalysis(Ref<IRuneManagementApi> runeManagementApi,
                                                         Ref<IRuneSettingsDefinition> settings,
                                                         const std::vector<Ref<IRune>>& runes) {
    const auto analysis = Make<RuneMergeAnalysis>();
    if (settings) {
        for (const auto& recipe : settings->MergeRecipes) {
            // If two recipes name the same tier, emplace keeps the first.
            if (recipe) analysis->cachedRecipes.emplace(recipe->Tier, recipe);
        }
    }
    analysis->calculator = runeManagementApi ? runeManagementApi->GetCalculator() : nullptr;
    if (!analysis->calculator && settings) analysis->calculator = Make<RuneCalculator>(settings);
    for (const auto& rune : runes) {
        if (!rune || rune->Tier > ItemTier::Rare) continue;
        const auto recipe = analysis->cachedRecipes.find(rune->Tier);
        // A merge uses RequiredAmount runes as food plus the one that is kept: with a
        // RequiredAmount of 2, a stack of 3 qualifies and a stack of 2 does not.
        if (recipe != analysis->cachedRecipes.end() && rune->Amount >= recipe->second->RequiredAmount + 1) {
            analysis->massMergeAvailable = true;
        }
    }
    return analysis;
}

bool RuneMergeAnalysis::CanBeMerged(const IRune& rune) const {
    const auto recipe = cachedRecipes.find(rune.Tier);
    return recipe != cachedRecipes.end() && rune.Amount >= recipe->second->RequiredAmount + 1;
}

RuneMergeAnalysis::MergeList RuneMergeAnalysis::GenerateMergeList(const std::vector<Ref<IRune>>& allRunes) const {
    // In insertion order: the player's stacks as given, then those that the plan makes up.
    OrderedMap<ProjectionKey, MergeProjection> projections;
    for (const auto& rune : allRunes) {
        if (!rune) continue;
        projections.TryAdd({rune->Definition.DefinitionId, rune->Tier}, MergeProjection{rune, rune->Amount, true});
    }
    MergeList result;
    for (const ItemTier tier : MassMergeTiers) {
        const auto recipe = cachedRecipes.find(tier);
        if (recipe == cachedRecipes.end()) continue;
        const int32_t required = recipe->second->RequiredAmount + 1;
        if (required == 0) {
            Log::Error("Required amount for a rune merge recipe must be higher than 0");
            continue;
        }
        const ItemTier nextTier = calculator ? calculator->GetNextTier(tier) : recipe->second->NewTier;
        // Orders are gathered first and applied afterwards, because applying one may add an entry
        // to the map being walked here.
        std::vector<RuneMerge> orders;
        for (const auto& [key, projection] : projections) {
            if (projection.Rune->Tier != tier || required < 0) continue;
            // With 3 runes per merge, 7 Common runes give 2 merges and leave 1. The 2 runes made
            // join the next tier, where an owned stack of 1 grows to 3 and yields a merge of its
            // own in the next round.
            const int32_t merges = projection.CalculatedAmount / required;
            if (merges >= 1) orders.push_back({.RuneDefinitionId = key.first, .Tier = tier, .Amount = merges});
        }
        for (const RuneMerge& order : orders) {
            MergeProjection* source = projections.Find({order.RuneDefinitionId, tier});
            source->CalculatedAmount -= required * order.Amount;
            // Only owned stacks report an id; a made-up rune stands for no stack in the inventory.
            if (source->Owned) result.ChangedRuneIds.insert(source->Rune->Id);
            if (MergeProjection* target = projections.Find({order.RuneDefinitionId, nextTier})) {
                target->CalculatedAmount += order.Amount;
                if (target->Owned) result.ChangedRuneIds.insert(target->Rune->Id);
                continue;
            }
            // Nothing is projected at the next tier yet, so a rune is made up for it; without this
            // entry the next round could not merge what this one produced.
            const auto made = Make<Rune>();
            made->Amount = order.Amount;
            made->Tier = nextTier;
            made->Definition = Selection<IRuneDefinition>(order.RuneDefinitionId);
            projections.TryAdd({order.RuneDefinitionId, nextTier}, MergeProjection{made, order.Amount, false});
        }
        result.Orders.insert(result.Orders.end(), orders.begin(), orders.end());
    }
    return result;
}

}  // namespace Tarnwick
