/*
 * Describes the fields of the Shadow set's gear bonuses and builds their player-facing texts. Each
 * GetDescription starts a BonusText from the localizer and a text key, adds named values where the
 * text needs them, and returns the result as a string. Each Describe names AGearBonus as the base
 * and lists the bonus's own fields, while bonuses without fields have none. RegisterShadowBonuses
 * makes all of the types known at once.
 */
#include "game_logic/definitions/shared/ShadowBonuses.h"

#include "game_logic/definitions/shared/BonusText.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

std::string ShadowStateBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    // The bonus passes itself, so the text can draw on what its passive base class holds. It adds
    // no number of its own.
    return BonusText(localizer, "ShadowStateBonus").Passive(*this);
}

std::string ShadowDrop::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ShadowDropUnlock");
}

void ShadowBonusAgainstCurse::Describe(TypeBuilder<ShadowBonusAgainstCurse> type) {
    // Only AGearBonus is named as a base. The interfaces the struct also implements are not part
    // of the description, here or in the other bonuses.
    type.Base<AGearBonus>().Fields(FIELD(BonusDamagePercent));
}

std::string ShadowBonusAgainstCurse::GetDescription(IGearBonusLocalizer& localizer) const {
    // The text key is not the class name, so renaming the class must leave the key alone. The
    // value is already in percent and is passed on unscaled.
    return BonusText(localizer, "ShadowOnCurseDamage").PlusPercent("BonusDamage", BonusDamagePercent);
}

void ShadowBonusOnCritical::Describe(TypeBuilder<ShadowBonusOnCritical> type) {
    type.Base<AGearBonus>().Fields(FIELD(EssenceAmount));
}

std::string ShadowBonusOnCritical::GetDescription(IGearBonusLocalizer& localizer) const {
    // The argument is called "Amount" though the field is EssenceAmount. The two names are
    // independent, and changing one does not change the other.
    return BonusText(localizer, "ShadowCritical").PlusAmount("Amount", EssenceAmount);
}

void ShadowDropBonusAmount::Describe(TypeBuilder<ShadowDropBonusAmount> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusAmount));
}

std::string ShadowDropBonusAmount::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ShadowDropBonusAmount").PlusAmount("Amount", BonusAmount);
}

void ShadowDropCurseMark::Describe(TypeBuilder<ShadowDropCurseMark> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusChancePercent));
}

std::string ShadowDropCurseMark::GetDescription(IGearBonusLocalizer& localizer) const {
    // Already in percent, unlike the fraction in ShadowFormDamageBoost.
    return BonusText(localizer, "ShadowDropChance").PlusPercent("Chance", BonusChancePercent);
}

void ShadowFormDamageBoost::Describe(TypeBuilder<ShadowFormDamageBoost> type) {
    type.Base<AGearBonus>().Fields(FIELD(DamageBonus));
}

std::string ShadowFormDamageBoost::GetDescription(IGearBonusLocalizer& localizer) const {
    // The field is a fraction while PlusPercent is given percents, so 0.25 is passed as 25.
    // Without the factor the text would show a hundredth of the real bonus.
    return BonusText(localizer, "ShadowFormDamageBoost").PlusPercent("DamageBonus", DamageBonus * 100);
}

void ShadowFormSpeedBoost::Describe(TypeBuilder<ShadowFormSpeedBoost> type) {
    // Matches the initializer of 10 in the struct. Change both together.
    type.Base<AGearBonus>().Fields(FIELD(SpeedBonusPercents).Default(10));
}

std::string ShadowFormSpeedBoost::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ShadowFormSpeedBoost").PlusPercent("SpeedBonusPercents", SpeedBonusPercents);
}

void ShadowFormStatusApply::Describe(TypeBuilder<ShadowFormStatusApply> type) {
    type.Base<AGearBonus>().Fields(FIELD(StatusDefinition));
}

std::string ShadowFormStatusApply::GetDescription(IGearBonusLocalizer& localizer) const {
    // The status itself is not passed on, so the text stays the same whichever one is configured.
    return BonusText(localizer, "ShadowStatus");
}

void ShadowGeneration::Describe(TypeBuilder<ShadowGeneration> type) {
    type.Base<AGearBonus>().Fields(FIELD(AmountPerSecond));
}

std::string ShadowGeneration::GetDescription(IGearBonusLocalizer& localizer) const {
    // The argument name is lower case here, unlike in the other bonuses, and has to be kept
    // exactly.
    return BonusText(localizer, "ShadowGeneration").PlusAmount("points", AmountPerSecond);
}

std::string ShadowFormCooldownProtection::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ShadowFormCooldownProtection");
}

void ShadowFormHitProtection::Describe(TypeBuilder<ShadowFormHitProtection> type) {
    type.Base<AGearBonus>().Fields(FIELD(Hits).Default(1));
}

std::string ShadowFormHitProtection::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ShadowFormHitProtection").Count("Hits", Hits);
}

void ShadowFormRegeneration::Describe(TypeBuilder<ShadowFormRegeneration> type) {
    type.Base<AGearBonus>().Fields(FIELD(HealthRegen));
}

std::string ShadowFormRegeneration::GetDescription(IGearBonusLocalizer& localizer) const {
    // HealthRegen may be unset, in which case the text shows 0 instead of following an empty
    // reference.
    return BonusText(localizer, "ShadowFormRegeneration")
        .PlusPercent("HealthRegenPercents", HealthRegen ? HealthRegen->PercentsPerTick : 0);
}

void ShadowHellhoundKillCountdownReduction::Describe(TypeBuilder<ShadowHellhoundKillCountdownReduction> type) {
    type.Base<AGearBonus>().Fields(FIELD(CooldownReduction), FIELD(MinionFamily), FIELD(Minion));
}

std::string ShadowHellhoundKillCountdownReduction::GetDescription(IGearBonusLocalizer& localizer) const {
    // None of the three fields is passed to the text. Changing the reduction or the minion in the
    // data does not alter what the player reads.
    return BonusText(localizer, "ShadowHellhoundKillCountdownReduction");
}

void ShadowKillCountdownReduction::Describe(TypeBuilder<ShadowKillCountdownReduction> type) {
    type.Base<AGearBonus>().Fields(FIELD(Kills), FIELD(CooldownReduction));
}

std::string ShadowKillCountdownReduction::GetDescription(IGearBonusLocalizer& localizer) const {
    // Only the number of kills is passed on. CooldownReduction does not reach the text.
    return BonusText(localizer, "ShadowKillCountdownReduction").Count("Kills", Kills);
}

void ShadowMinionImmunity::Describe(TypeBuilder<ShadowMinionImmunity> type) {
    type.Base<AGearBonus>().Fields(FIELD(MinionFamily), FIELD(Minion));
}

std::string ShadowMinionImmunity::GetDescription(IGearBonusLocalizer& localizer) const {
    // The name shown comes from the family alone, so a bonus that sets only Minion does not have
    // that minion's name in its text.
    return BonusText(localizer, "ShadowMinionImmunity").Wrapped("MinionName", LocalizedName(MinionFamily));
}

void RegisterShadowBonuses() {
    // The types kept for older data must stay in this list, or data that names them could no
    // longer be resolved. A new bonus has to be added here even if it has no Describe.
    RegisterTypes<ShadowStateBonus, ShadowDrop, ShadowBonusAgainstCurse, ShadowBonusOnCritical, ShadowDropBonusAmount,
                  ShadowDropCurseMark, ShadowFormDamageBoost, ShadowFormSpeedBoost, ShadowFormStatusApply,
                  ShadowGeneration, ShadowFormCooldownProtection, ShadowFormHitProtection, ShadowFormRegeneration,
                  ShadowHellhoundKillCountdownReduction, ShadowKillCountdownReduction, ShadowMinionImmunity>();
}

}  // namespace Tarnwick
