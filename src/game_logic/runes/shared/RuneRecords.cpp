/*
 * Describes the rune records and definitions to the type system, registers those that need it, and
 * works out which bonuses a stack has unlocked. The player's records build on
 * SerializableObjectWithId and the data tables on VersionContentDefinition. RegisterRuneRecords
 * has to run before code relies on the registered types.
 */
#include "game_logic/runes/shared/RuneRecords.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "game_logic/requirements/shared/UnlockConditions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void Rune::Describe(TypeBuilder<Rune> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Amount).NeverNegative(),
                                                 FIELD(Tier).NeverNegative(), FIELD(Definition));
}

void EquippedRunes::Describe(TypeBuilder<EquippedRunes> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Slots));
}

void RuneMergeRecipe::Describe(TypeBuilder<RuneMergeRecipe> type) {
    type.Fields(FIELD(Tier), FIELD(NewTier), FIELD(RequiredAmount));
}

void RuneUpdateContextData::Describe(TypeBuilder<RuneUpdateContextData> type) {
    type.Fields(FIELD(UpdatedRunes));
}

void RuneDefinition::Describe(TypeBuilder<RuneDefinition> type) {
    // DisplayName and Description are marked with HoldsTextKey because they hold keys of texts,
    // not the texts themselves.
    type.Base<VersionContentDefinition>().Fields(FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Icon),
                                                 FIELD(Description).With(HoldsTextKey{}), FIELD(Element),
                                                 FIELD(MinionFamily), FIELD(Bonuses));
}

void RuneSettingsDefinition::Describe(TypeBuilder<RuneSettingsDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(MergeRecipes), FIELD(SlotUnlocks), FIELD(SlotRequirements));
}

void RuneTemplateDefinition::Describe(TypeBuilder<RuneTemplateDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Icon), FIELD(TierChances), FIELD(MinAmount), FIELD(MaxAmount),
                                                 FIELD(OptionalElement));
}

// The result keeps the order of the definition's list. For bonuses set at the first, second and
// third tier, a stack of the second tier gets the first two. The amount in the stack plays no
// part.
std::vector<Ref<IGearBonus>> UnlockedBonusesOf(const IRune& rune, const IRuneDefinition* definition) {
    std::vector<Ref<IGearBonus>> bonuses;
    if (!definition) return bonuses;
    for (const auto& setup : definition->Bonuses) {
        // A setup without a bonus is left out, so callers never find an empty reference in the
        // result.
        if (setup.Bonus && setup.Tier <= rune.Tier) bonuses.push_back(setup.Bonus);
    }
    return bonuses;
}

void RegisterRuneRecords() {
    RegisterTypes<RuneUpdateContextData>();
    RegisterDefinitions<RuneDefinition, RuneSettingsDefinition, RuneTemplateDefinition>();
}

}  // namespace Tarnwick
