/*
 * Gives the Winter set's gear bonuses their field lists, display texts and registration.
 * RegisterWinterBonuses hands the bonus types to the type system, the Describe functions state the
 * base and fields of a type, and GetDescription builds the shown text from a localisation key
 * through BonusText. No state is shared between them: a description depends on the localizer and,
 * for the percentage bonuses, on the object's own number. The effects in battle are not computed
 * here.
 */
#include "game_logic/definitions/shared/WinterBonuses.h"

#include "game_logic/definitions/shared/BonusText.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void WinterAuraFrostbite::Describe(TypeBuilder<WinterAuraFrostbite> type) {
    // Fields are named one by one, so a field added to the struct must be added to this list as
    // well, or the description of the type will lack it.
    type.Base<AGearBonus>().Fields(FIELD(Aura));
}

std::string WinterAuraFrostbite::GetDescription(IGearBonusLocalizer& localizer) const {
    // WinterBlizzard asks for the same key, so both bonuses read alike and a change to that text
    // shows on both.
    return BonusText(localizer, "WinterBlizzard");
}

void WinterAuraFrostbiteSize::Describe(TypeBuilder<WinterAuraFrostbiteSize> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusRange));
}

std::string WinterAuraFrostbiteSize::GetDescription(IGearBonusLocalizer& localizer) const {
    // Only the key is passed, not BonusRange, so this call gives the text no number to show.
    return BonusText(localizer, "WinterAuraRange");
}

void WinterFrostBiteOnCritical::Describe(TypeBuilder<WinterFrostBiteOnCritical> type) {
    type.Base<AGearBonus>().Fields(FIELD(Status));
}

std::string WinterFrostBiteOnCritical::GetDescription(IGearBonusLocalizer& localizer) const {
    // The key differs from the type's name. Renaming the struct must leave this string as it is,
    // or another text would be looked up.
    return BonusText(localizer, "FrostBiteCritical");
}

void WinterFrostBomb::Describe(TypeBuilder<WinterFrostBomb> type) {
    type.Base<AGearBonus>().Fields(FIELD(Drop), FIELD(Aoe));
}

std::string WinterFrostBomb::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "FrostBomb");
}

void WinterFrostBombRange::Describe(TypeBuilder<WinterFrostBombRange> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusRange));
}

std::string WinterFrostBombRange::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "FrostBombRange");
}

void WinterHellhoundFrostbite::Describe(TypeBuilder<WinterHellhoundFrostbite> type) {
    type.Base<AGearBonus>().Fields(FIELD(Frostbite));
}

std::string WinterHellhoundFrostbite::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ZombiesFrostbite");
}

void WinterRegeneratingShield::Describe(TypeBuilder<WinterRegeneratingShield> type) {
    type.Base<AGearBonus>().Fields(FIELD(ShieldSettings));
}

std::string WinterRegeneratingShield::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "RegeneratingShield");
}

void WinterSetBlizzardSlowBoost::Describe(TypeBuilder<WinterSetBlizzardSlowBoost> type) {
    type.Base<AGearBonus>().Fields(FIELD(ExtraSlowReduction));
}

std::string WinterSetBlizzardSlowBoost::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "WinterSetBlizzardSlowBoost");
}

void WinterSetMageSlowExploitingDamageBonus::Describe(TypeBuilder<WinterSetMageSlowExploitingDamageBonus> type) {
    // Minion is marked obsolete in the header but is still listed, so it remains a described field
    // of the type.
    type.Base<AGearBonus>().Fields(FIELD(MinionFamily), FIELD(DamageBonusPercents), FIELD(Minion));
}

std::string WinterSetMageSlowExploitingDamageBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    // The value is already a percentage and is not scaled here: 15 gives "+15%". The name in
    // quotes is separate from the field, so renaming the field does not rename it.
    return BonusText(localizer, "WinterSetMageSlowExploitingDamageBonus")
        .Number("DamageBonusPercents", "+{0}%", DamageBonusPercents);
}

void WinterSetSlowDamageBonus::Describe(TypeBuilder<WinterSetSlowDamageBonus> type) {
    type.Base<AGearBonus>().Fields(FIELD(DamageBonusPercents));
}

std::string WinterSetSlowDamageBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "WinterSetSlowDamageBonus").Number("DamageBonusPercents", "+{0}%", DamageBonusPercents);
}

void WinterSetSlowDamageReduction::Describe(TypeBuilder<WinterSetSlowDamageReduction> type) {
    type.Base<AGearBonus>().Fields(FIELD(DamageReductionPercents));
}

std::string WinterSetSlowDamageReduction::GetDescription(IGearBonusLocalizer& localizer) const {
    // The pattern adds no plus sign, unlike the two damage bonuses: a reduction stored as 20 reads
    // "20%".
    return BonusText(localizer, "WinterSetSlowDamageReduction")
        .Number("DamageReductionPercents", "{0}%", DamageReductionPercents);
}

std::string WinterBlizzard::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "WinterBlizzard");
}

void WinterSetBlizzardDamageOverTime::Describe(TypeBuilder<WinterSetBlizzardDamageOverTime> type) {
    type.Base<AGearBonus>().Fields(FIELD(DamageMultiplier), FIELD(TickInterval));
}

std::string WinterSetBlizzardDamageOverTime::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "WinterSetBlizzardDamageOverTime");
}

void WinterSetBlizzardResizer::Describe(TypeBuilder<WinterSetBlizzardResizer> type) {
    type.Base<AGearBonus>().Fields(FIELD(MaxRadius), FIELD(RadiusChangeSpeed));
}

std::string WinterSetBlizzardResizer::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "WinterSetBlizzardResizer");
}

void RegisterWinterBonuses() {
    // A bonus that is declared and described but missing from this list is not registered by this
    // call. The last three must stay for as long as older data may name them.
    RegisterTypes<WinterAuraFrostbite, WinterAuraFrostbiteSize, WinterFrostBiteOnCritical, WinterFrostBomb,
                  WinterFrostBombRange, WinterHellhoundFrostbite, WinterRegeneratingShield, WinterSetBlizzardSlowBoost,
                  WinterSetMageSlowExploitingDamageBonus, WinterSetSlowDamageBonus, WinterSetSlowDamageReduction,
                  WinterBlizzard, WinterSetBlizzardDamageOverTime, WinterSetBlizzardResizer>();
}

}  // namespace Tarnwick
