/*
 * Describes the data of the Vampire set's bonuses and builds the text that the player reads for
 * each. A bonus with fields lists them in Describe, which puts them on top of those of AGearBonus;
 * GetDescription then starts a BonusText from a text key and chains on the values which that text
 * needs. The key and the placeholder names are plain strings tied to the localized texts, so
 * renaming a struct or a field here does not rename them. Registration at the end covers the
 * current bonuses and the blood pool ones kept for older data.
 */
#include "game_logic/definitions/shared/VampireBonuses.h"

#include "game_logic/definitions/shared/BonusText.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// The text takes no values, as the bonus has no field of its own; for the same reason it has no
// Describe in this file.
std::string BloodBagDrop::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodBag");
}

void BloodBagBonusDrop::Describe(TypeBuilder<BloodBagBonusDrop> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusBagAmount));
}

// The placeholder is "Amount", not the field's name, so the two must not be assumed to match when
// a text is edited.
std::string BloodBagBonusDrop::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodBagBonus").PlusAmount("Amount", BonusBagAmount);
}

void BloodCritical::Describe(TypeBuilder<BloodCritical> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusChancePercent));
}

// Both strings differ from the code's names: the key is "VampireCriticalChance" for BloodCritical,
// and the placeholder "BonusChance" drops the Percent of the field.
std::string BloodCritical::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "VampireCriticalChance").PlusPercent("BonusChance", BonusChancePercent);
}

void BloodDamageModifier::Describe(TypeBuilder<BloodDamageModifier> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercents));
}

// Uses Percent where the critical chance and movement speed bonuses use PlusPercent, so the two
// styles are chosen for each text and are not interchangeable.
std::string BloodDamageModifier::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodDamageModifier").Percent("BonusPercents", BonusPercents);
}

void BloodMovementSpeed::Describe(TypeBuilder<BloodMovementSpeed> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercentMovementSpeed));
}

// The key is "BloodMovement", without Speed, and the percentage goes into the placeholder
// "Amount".
std::string BloodMovementSpeed::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodMovement").PlusPercent("Amount", BonusPercentMovementSpeed);
}

void BloodRegeneration::Describe(TypeBuilder<BloodRegeneration> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusRegenerationPerSecond));
}

// No value is passed, so changing BonusRegenerationPerSecond leaves this description as it was.
std::string BloodRegeneration::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodRegeneration");
}

void BloodSipOnCritical::Describe(TypeBuilder<BloodSipOnCritical> type) {
    type.Base<AGearBonus>().Fields(FIELD(AllowCritical), FIELD(Amount));
}

// Only Amount reaches the text; AllowCritical is part of the data but is not mentioned to the
// player.
std::string BloodSipOnCritical::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodOnCritical").PlusAmount("Amount", Amount);
}

// BloodPools is a passive bonus, so it hands itself to Passive to supply the values instead of
// naming them one by one.
std::string BloodPools::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPools").Passive(*this);
}

void BloodPoolAttackSpeedBoost::Describe(TypeBuilder<BloodPoolAttackSpeedBoost> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercents), FIELD(Minion), FIELD(MinionFamily));
}

// The name shown comes from MinionFamily alone. Minion is still described as data, but setting it
// does not change this text.
std::string BloodPoolAttackSpeedBoost::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPoolAttackSpeedBoost")
        .Percent("BonusPercents", BonusPercents)
        .Plain("MinionName", LocalizedName(MinionFamily));
}

void BloodPoolCountModifier::Describe(TypeBuilder<BloodPoolCountModifier> type) {
    type.Base<AGearBonus>().Fields(FIELD(ExtraPools));
}

// ExtraPools is a whole number of pools, hence Count and not one of the percentage calls.
std::string BloodPoolCountModifier::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPoolCountModifier").Count("ExtraPools", ExtraPools);
}

void BloodPoolDamageModifier::Describe(TypeBuilder<BloodPoolDamageModifier> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercents));
}

std::string BloodPoolDamageModifier::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPoolDamageModifier").Percent("BonusPercents", BonusPercents);
}

void BloodPoolDamageReduction::Describe(TypeBuilder<BloodPoolDamageReduction> type) {
    type.Base<AGearBonus>().Fields(FIELD(DamageReductionPercents));
}

// The reduction is passed as it is stored, without a change of sign, so the wording that makes it
// a reduction belongs to the localized text.
std::string BloodPoolDamageReduction::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPoolDamageReduction").Percent("DamageReductionPercents", DamageReductionPercents);
}

void BloodPoolDurationModifier::Describe(TypeBuilder<BloodPoolDurationModifier> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusDurationPercents));
}

std::string BloodPoolDurationModifier::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPoolDurationModifier").Percent("BonusDurationPercents", BonusDurationPercents);
}

void BloodPoolRegeneration::Describe(TypeBuilder<BloodPoolRegeneration> type) {
    type.Base<AGearBonus>().Fields(FIELD(HealthRegenPercents));
}

std::string BloodPoolRegeneration::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPoolRegeneration").Percent("HealthRegenPercents", HealthRegenPercents);
}

void BloodPoolSizeModifier::Describe(TypeBuilder<BloodPoolSizeModifier> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusRadiusPercents));
}

std::string BloodPoolSizeModifier::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPoolSizeModifier").Percent("BonusRadiusPercents", BonusRadiusPercents);
}

void BloodPoolSpeedBoost::Describe(TypeBuilder<BloodPoolSpeedBoost> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusMovementPercents));
}

std::string BloodPoolSpeedBoost::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPoolSpeedBoost").Percent("BonusMovementPercents", BonusMovementPercents);
}

void BloodPoolWeaponLifeSteal::Describe(TypeBuilder<BloodPoolWeaponLifeSteal> type) {
    type.Base<AGearBonus>().Fields(FIELD(LifeStealPercents), FIELD(LifeStealChance));
}

// The text gives the share of life stolen but not LifeStealChance, which is described as data
// only.
std::string BloodPoolWeaponLifeSteal::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BloodPoolWeaponLifeSteal").Percent("LifeStealPercents", LifeStealPercents);
}

// The blood pool bonuses have to stay in this list for as long as older data may name them, even
// though they no longer act in battle. A new bonus needs an entry here besides its Describe.
void RegisterVampireBonuses() {
    RegisterTypes<BloodBagDrop, BloodBagBonusDrop, BloodCritical, BloodDamageModifier, BloodMovementSpeed,
                  BloodRegeneration, BloodSipOnCritical, BloodPools, BloodPoolAttackSpeedBoost, BloodPoolCountModifier,
                  BloodPoolDamageModifier, BloodPoolDamageReduction, BloodPoolDurationModifier, BloodPoolRegeneration,
                  BloodPoolSizeModifier, BloodPoolSpeedBoost, BloodPoolWeaponLifeSteal>();
}

}  // namespace Tarnwick
