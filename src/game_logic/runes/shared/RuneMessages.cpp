/*
 * Describes the fields of the rune messages to the type system and answers merge questions from
 * the recipe list. CanMerge and GetNextTier both go through GetRecipeForTier, so one lookup
 * decides for both which recipe applies to a tier.
 */
#include "game_logic/runes/shared/RuneMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RuneMerge::Describe(TypeBuilder<RuneMerge> type) {
    type.Fields(FIELD(RuneDefinitionId), FIELD(Tier), FIELD(Amount));
}

void LoadRunesResult::Describe(TypeBuilder<LoadRunesResult> type) {
    type.Base<Result>().Fields(FIELD(EquippedDefinitionIds), FIELD(Runes));
}

void EquipRuneRequest::Describe(TypeBuilder<EquipRuneRequest> type) {
    type.Fields(FIELD(RuneId), FIELD(SlotIndex));
}

void UnequipRuneRequest::Describe(TypeBuilder<UnequipRuneRequest> type) {
    type.Fields(FIELD(SlotIndex));
}

void RuneEquipmentChangeResult::Describe(TypeBuilder<RuneEquipmentChangeResult> type) {
    type.Base<Result>().Fields(FIELD(EquippedRuneIds));
}

void MergeRunesRequest::Describe(TypeBuilder<MergeRunesRequest> type) {
    type.Fields(FIELD(RunesToUpgrade), FIELD(ChangedRuneIds));
}

void MergeRunesResult::Describe(TypeBuilder<MergeRunesResult> type) {
    type.Base<Result>().Fields(FIELD(UpdatedRunes));
}

void CheatAddRuneRequest::Describe(TypeBuilder<CheatAddRuneRequest> type) {
    type.Fields(FIELD(RuneDefinitionIds), FIELD(ItemTier));
}

Ref<RuneMergeRecipe> RuneCalculator::GetRecipeForTier(ItemTier tier) const {
    // Without settings no tier has a recipe, so CanMerge answers false and GetNextTier gives back
    // the tier it was asked about.
    if (!mergeSettings) return nullptr;
    for (const auto& recipe : mergeSettings->MergeRecipes) {
        // Empty entries are skipped, and the order of the list decides between two recipes for the
        // same tier.
        if (recipe && recipe->Tier == tier) return recipe;
    }
    return nullptr;
}

bool RuneCalculator::CanMerge(const Ref<IRune>& rune) const {
    if (!rune) return false;
    const auto recipe = GetRecipeForTier(rune->Tier);
    // With a RequiredAmount of 2, a stack of 3 can merge and a stack of 2 cannot. The sum is made
    // in 64 bits so that the + 1 cannot overflow.
    return recipe && int64_t{rune->Amount} >= int64_t{recipe->RequiredAmount} + 1;
}

ItemTier RuneCalculator::GetNextTier(ItemTier tier) const {
    const auto recipe = GetRecipeForTier(tier);
    return recipe ? recipe->NewTier : tier;
}

}  // namespace Tarnwick
