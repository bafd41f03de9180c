/*
 * Describes the fields of the general gear bonuses to the type system, words each bonus for the
 * player and registers the concrete types. A description starts from a BonusText made with the
 * localizer and a text name, then fills the text's named values one after another. Bonuses that
 * apply a status share AStatusChanceBonus, so one call, StatusAndChance, fills in that part for
 * all of them. OperationBonus goes its own way, with a text chosen in its data.
 */
#include "game_logic/definitions/shared/GearBonus.h"

#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/BonusText.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/Regex.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

void AGearBonus::Describe(TypeBuilder<AGearBonus> type) {
    // The root lists no fields, only that the concrete type must be told apart by a discriminator.
    // Fields come from the types below it.
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void APassiveGearBonus::Describe(TypeBuilder<APassiveGearBonus> type) {
    type.Base<AGearBonus>().Fields(FIELD(AttackPercents), FIELD(HealthPercents));
}

void AttackBonus::Describe(TypeBuilder<AttackBonus> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercents));
}

std::string AttackBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    // The number is formatted first and then passed as finished text, where the elemental and
    // family bonuses leave the formatting to PlusPercent.
    return BonusText(localizer, "AttackBonus").Wrapped("BonusPercents", localizer.FormatNum(BonusPercents, true, true));
}

void HealthBonus::Describe(TypeBuilder<HealthBonus> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercents));
}

std::string HealthBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "HealthBonus").Wrapped("BonusPercents", localizer.FormatNum(BonusPercents, true, true));
}

void ElementalBonus::Describe(TypeBuilder<ElementalBonus> type) {
    type.Base<AGearBonus>().Fields(FIELD(Element), FIELD(BonusPercents));
}

std::string ElementalBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    // "BonusPercents" and "Element" are the names of the values in the localized text, so renaming
    // one here means changing the texts too.
    return BonusText(localizer, "ElementalBonus")
        .PlusPercent("BonusPercents", BonusPercents)
        .Wrapped("Element", EntityElementExtension::ToLocalized(Element));
}

void MinionFamilyBonusDamage::Describe(TypeBuilder<MinionFamilyBonusDamage> type) {
    type.Base<AGearBonus>().Fields(FIELD(MinionFamily), FIELD(BonusPercents));
}

std::string MinionFamilyBonusDamage::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "MinionFamilyBonusDamage")
        .PlusPercent("BonusPercents", BonusPercents)
        .Wrapped("FamilyName", LocalizedName(MinionFamily));
}

void PlayerDamageReductionBonus::Describe(TypeBuilder<PlayerDamageReductionBonus> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusReduction));
}

std::string PlayerDamageReductionBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "PlayerDamageReductionBonus").PlusPercent("BonusReduction", BonusReduction);
}

void OperationBonus::Describe(TypeBuilder<OperationBonus> type) {
    type.Base<AGearBonus>().Fields(FIELD(CustomDescriptionTextId).With(HoldsTextKey{}), FIELD(Operations));
}

std::string OperationBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    // The text is optional: without an id the description is empty, and no lookup is made.
    if (CustomDescriptionTextId.empty()) return {};
    // Matches a pair of double braces and captures what stands between them. The capture stops at
    // the first closing brace, so two markers in one text are matched separately. Being static,
    // the pattern is built once, on first use.
    static const Regex marker(R"(\{\{([^}]*)\}\})");
    // The braces go and the inner text is kept, styled by the localizer: "Deals {{20}} damage"
    // passes "20" to VarWrapper and puts the result where the marker stood.
    return marker.Replace(LocalizationExtensions::ToLocalized(CustomDescriptionTextId),
                          [&](const RegexMatch& match) { return localizer.VarWrapper(match[1].Value); });
}

void AStatusChanceBonus::Describe(TypeBuilder<AStatusChanceBonus> type) {
    // The chance defaults to 100, so data that gives only a status describes one that applies
    // every time.
    type.Base<AGearBonus>().Fields(FIELD(Status), FIELD(ChancePercents).Default(100));
}

void MinionStatusOnAttack::Describe(TypeBuilder<MinionStatusOnAttack> type) {
    type.Base<AStatusChanceBonus>().Fields(FIELD(Minion));
}

std::string MinionStatusOnAttack::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "MinionStatusOnAttack").Wrapped("Minion", LocalizedName(Minion)).StatusAndChance(*this);
}

void MinionFamilyStatusOnAttack::Describe(TypeBuilder<MinionFamilyStatusOnAttack> type) {
    type.Base<AStatusChanceBonus>().Fields(FIELD(MinionFamily));
}

std::string MinionFamilyStatusOnAttack::GetDescription(IGearBonusLocalizer& localizer) const {
    // Shares the text of MinionStatusOnAttack, so the family's name has to go into the value
    // called "Minion". A value named after the family would not match that text.
    return BonusText(localizer, "MinionStatusOnAttack")
        .Wrapped("Minion", LocalizedName(MinionFamily))
        .StatusAndChance(*this);
}

std::string PlayerStatusOnHit::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "PlayerStatusOnHit").StatusAndChance(*this);
}

std::string PlayerStatusOnBeingHit::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "PlayerStatusOnBeingHit").StatusAndChance(*this);
}

// The minion bonuses and the reflection have texts of their own: the one of PlayerStatusOnBeingHit tells that the hero
// takes the status, which none of them does.
std::string PlayerReflectStatusOnBeingHit::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "PlayerReflectStatusOnBeingHit").StatusAndChance(*this);
}

void RegisterGearBonus() {
    // Only concrete bonuses are listed. APassiveGearBonus and AStatusChanceBonus are described
    // above as bases for others and are left out; a new bonus type has to be added here.
    RegisterTypes<AttackBonus, HealthBonus, ElementalBonus, MinionFamilyBonusDamage, PlayerDamageReductionBonus,
                  OperationBonus, MinionStatusOnAttack, MinionFamilyStatusOnAttack, PlayerStatusOnHit,
                  PlayerStatusOnBeingHit, PlayerReflectStatusOnBeingHit>();
}

}  // namespace Tarnwick
