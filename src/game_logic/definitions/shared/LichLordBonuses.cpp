/*
 * Writes the one-line description of each Lich Lord bonus and tells the type system about its
 * fields. A GetDescription starts a BonusText with the localizer and a text key, chains on the
 * numbers to show, and lets the result convert to a string on return. The key and the placeholder
 * names are plain strings that must match the localized texts, so the compiler won't catch a
 * mismatch. RegisterLichLordBonuses then registers the whole set in one call.
 */
#include "game_logic/definitions/shared/LichLordBonuses.h"

#include "game_logic/definitions/shared/BonusText.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// The type adds no fields, so it has no Describe of its own and its text takes no values.
std::string LichLordBoneDrops::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordBoneDrops");
}

void BonusBoneDrop::Describe(TypeBuilder<BonusBoneDrop> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusToAdd));
}

// The key differs from the type's name, and the placeholder is "Amount" rather than the field's
// name. Renaming the struct or the field therefore leaves the text lookup unchanged.
std::string BonusBoneDrop::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordBonusBones").PlusAmount("Amount", BonusToAdd);
}

void HordeBoneDrop::Describe(TypeBuilder<HordeBoneDrop> type) {
    type.Base<AGearBonus>().Fields(FIELD(BoneDrop));
}

// No value is passed, so a change to BoneDrop doesn't show in the text.
std::string HordeBoneDrop::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordHordeBone");
}

void LichGuardAttackStatus::Describe(TypeBuilder<LichGuardAttackStatus> type) {
    type.Base<AGearBonus>().Fields(FIELD(StatusDefinitionAttack));
}

std::string LichGuardAttackStatus::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordAttackStatus");
}

void LichGuardMaximum::Describe(TypeBuilder<LichGuardMaximum> type) {
    type.Base<AGearBonus>().Fields(FIELD(MaxMinionsBonus));
}

// This key lacks the Lich prefix that the other keys in the set have.
std::string LichGuardMaximum::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "MaximumMinionBonus").PlusAmount("Amount", MaxMinionsBonus);
}

void LichGuardMovementSpeed::Describe(TypeBuilder<LichGuardMovementSpeed> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercentsPerStack).Default(5));
}

// Here the placeholder has the same name as the field, but as a separate string: renaming the
// field doesn't rename the placeholder.
std::string LichGuardMovementSpeed::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichGuardMovementSpeed").Percent("BonusPercentsPerStack", BonusPercentsPerStack);
}

void LichGuardPlayerShield::Describe(TypeBuilder<LichGuardPlayerShield> type) {
    type.Base<AGearBonus>().Fields(FIELD(ShieldPerLichGuard));
}

// The shield's size, cooldown and recharge rate aren't passed on, so the text stays the same
// whatever ShieldPerLichGuard holds.
std::string LichGuardPlayerShield::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordPlayerShield");
}

void LichLordArmor::Describe(TypeBuilder<LichLordArmor> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercentsPerStack).Default(2));
}

std::string LichLordArmor::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordArmor").Percent("BonusPercentsPerStack", BonusPercentsPerStack);
}

void LichLordBoneGeneration::Describe(TypeBuilder<LichLordBoneGeneration> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonesPerSecond));
}

// Uses the same PlusAmount call as the whole-number bonuses, though BonesPerSecond is a float and
// may hold a fraction such as 0.5.
std::string LichLordBoneGeneration::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordBoneGeneration").PlusAmount("Amount", BonesPerSecond);
}

void LichLordCriticalBones::Describe(TypeBuilder<LichLordCriticalBones> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonesOnCritical));
}

std::string LichLordCriticalBones::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordCritical").PlusAmount("Amount", BonesOnCritical);
}

void LichLordMovementSpeed::Describe(TypeBuilder<LichLordMovementSpeed> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercentsPerStack).Default(5));
}

std::string LichLordMovementSpeed::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordMovementSpeed").Percent("BonusPercentsPerStack", BonusPercentsPerStack);
}

void LichGuardShield::Describe(TypeBuilder<LichGuardShield> type) {
    type.Base<AGearBonus>().Fields(FIELD(Stacks).Default(5), FIELD(Shield));
}

// Only the stack count reaches the text; the Shield settings are left out.
std::string LichGuardShield::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichGuardShield").Count("Stacks", Stacks);
}

// Passive receives the bonus itself instead of a named number, because the attack and health
// percents live in the APassiveGearBonus base. With 10 and 5 there, GetAttackHealthBonus returns
// {10, 5}.
std::string LichGuardSummon::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichGuardSummon").Passive(*this);
}

void LichLordDamageAmplification::Describe(TypeBuilder<LichLordDamageAmplification> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusPercentsPerStack).Default(2));
}

std::string LichLordDamageAmplification::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordDamageAmplification").Percent("BonusPercentsPerStack", BonusPercentsPerStack);
}

std::string LichLordRevive::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "LichLordRevive");
}

// A new bonus in this set has to be added to this list by hand. The four kept for older data are
// listed too, since data that names them must still find their types.
void RegisterLichLordBonuses() {
    RegisterTypes<LichLordBoneDrops, BonusBoneDrop, HordeBoneDrop, LichGuardAttackStatus, LichGuardMaximum,
                  LichGuardMovementSpeed, LichGuardPlayerShield, LichLordArmor, LichLordBoneGeneration,
                  LichLordCriticalBones, LichLordMovementSpeed, LichGuardShield, LichGuardSummon,
                  LichLordDamageAmplification, LichLordRevive>();
}

}  // namespace Tarnwick
