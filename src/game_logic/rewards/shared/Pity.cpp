/*
 * Decides whether an item satisfies a pity guarantee, moves a player's pull counter, and names the
 * serialized fields of both. The two-argument Compare fetches the current content and hands over
 * to the three-argument override, which looks the definition up there; the one-argument form
 * resolves its own selection. HasReachedPity looks at the count before a pull, so IncreaseOrReset
 * belongs after that check.
 */
#include "game_logic/rewards/shared/Pity.h"

#include "data/version_contents/DefinitionTypes.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AGuaranteedReward::Describe(TypeBuilder<AGuaranteedReward> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void GearItemGuaranteedReward::Describe(TypeBuilder<GearItemGuaranteedReward> type) {
    type.Base<AGuaranteedReward>().Fields(FIELD(Definition));
}

void GearTemplateGuaranteedReward::Describe(TypeBuilder<GearTemplateGuaranteedReward> type) {
    type.Base<AGuaranteedReward>().Fields(FIELD(Definition));
}

void PityDefinition::Describe(TypeBuilder<PityDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(TargetPulls), FIELD(Description).With(HoldsTextKey{}),
                                                 FIELD(GuaranteedReward));
}

void PityEntity::Describe(TypeBuilder<PityEntity> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(TargetPulls).NeverNegative(),
                                                 FIELD(CurrentPulls).NeverNegative(), FIELD(SelectionDefinition));
}

namespace {

// Being listed is enough; the size of the tier's chance is not looked at.
bool CanRoll(const GearTemplateDefinition& recipe, ItemTier tier) {
    return std::ranges::count(recipe.TierChances, tier, &TierChance::Tier) > 0;
}

bool IsAlwaysRelic(const GearTemplateDefinition& recipe) {
    // A float chance of 1 may be slightly off, so a gap under one millionth counts as equal:
    // 0.9999999 passes, 0.99 does not.
    return std::abs(1 - recipe.RelicChance) < std::max(std::abs(recipe.RelicChance), 1.f) * 0.000001f;
}

}  // namespace

// Without registered content nothing can be looked up, and the answer is false.
bool AGuaranteedReward::Compare(ItemTier tier, bool relic) const {
    const auto content = CommonLocator::Get<IVersionContent>();
    return content && Compare(tier, relic, *content);
}

bool GearItemGuaranteedReward::Compare(ItemTier tier) const {
    const auto gear = Definition.Get();
    return gear && gear->Tier == tier;
}

bool GearItemGuaranteedReward::Compare(ItemTier tier, bool relic, const IVersionContent& content) const {
    const auto gear = content.Find(Definition);
    return gear && gear->Tier == tier && gear->Relic == relic;
}

bool GearTemplateGuaranteedReward::Compare(ItemTier tier) const {
    const auto recipe = Definition.Get();
    return recipe && CanRoll(*recipe, tier);
}

bool GearTemplateGuaranteedReward::Compare(ItemTier tier, bool relic, const IVersionContent& content) const {
    const auto recipe = content.Find(Definition);
    // Relic must agree both ways: a recipe with RelicChance 1 needs a relic, while one with 0.5 is
    // matched by a non-relic item.
    return recipe && CanRoll(*recipe, tier) && relic == IsAlwaysRelic(*recipe);
}

void PityEntity::IncreaseOrReset(bool reset, const PityDefinition& definition) {
    // With a target of 10, nine pulls after a reset bring this to 9, and 9 + 1 >= 10 makes the
    // tenth due. Saturation keeps a long run from wrapping to a negative count.
    CurrentPulls = reset ? 0 : Numeric::SaturatingAdd(CurrentPulls, 1);
    // Taken over at a reset alone, so a changed definition does not move the goal of a count
    // already under way.
    if (reset) TargetPulls = definition.TargetPulls;
}

void RegisterPity() {
    RegisterDefinitions<PityDefinition>();
    RegisterTypes<GearItemGuaranteedReward, GearTemplateGuaranteedReward, PityEntity>();
}

}  // namespace Tarnwick
