/*
 * Ties the Shaman set's bonuses to their texts and to the runtime's type system. Each
 * GetDescription opens a BonusText on the caller's localizer with a fixed text key and returns it
 * as a string; two of them also pass in the bonus's own number. A bonus with data has a Describe
 * that names AGearBonus as its base and lists its fields, with a default where the start value is
 * not zero or unset. RegisterShamanBonuses then enters the types together. The battle effects are
 * not worked out here.
 */
#include "game_logic/definitions/shared/ShamanBonuses.h"

#include "game_logic/definitions/shared/BonusText.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

std::string ShamanAura::GetDescription(IGearBonusLocalizer& localizer) const {
    // The key is a string apart from the type's name, so renaming the struct does not change which
    // text is looked up.
    return BonusText(localizer, "PoisonAura");
}

std::string ShamanHex::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "PoisonPool");
}

void ShamanAcidFlaskStatus::Describe(TypeBuilder<ShamanAcidFlaskStatus> type) {
    type.Base<AGearBonus>().Fields(FIELD(StatusDefinition));
}

std::string ShamanAcidFlaskStatus::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "AcidFlaskStatus");
}

void ShamanCriticalStatus::Describe(TypeBuilder<ShamanCriticalStatus> type) {
    type.Base<AGearBonus>().Fields(FIELD(StatusDefinition));
}

std::string ShamanCriticalStatus::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "CriticalPoison");
}

void ShamanDamageIncreaseAgainstPoison::Describe(TypeBuilder<ShamanDamageIncreaseAgainstPoison> type) {
    // The default repeats the member's initializer in the header. Change both together, or an
    // object made in code and one described here would start from different numbers.
    type.Base<AGearBonus>().Fields(FIELD(BonusPercents).Default(20));
}

std::string ShamanDamageIncreaseAgainstPoison::GetDescription(IGearBonusLocalizer& localizer) const {
    // The quoted name is passed along with the value and does not follow a rename of the member.
    return BonusText(localizer, "ShamanDamageIncreaseAgainstPoison").PlusPercent("BonusPercents", BonusPercents);
}

void ShamanDamageReductionFromPoison::Describe(TypeBuilder<ShamanDamageReductionFromPoison> type) {
    type.Base<AGearBonus>().Fields(FIELD(ReductionPercents).Default(30));
}

std::string ShamanDamageReductionFromPoison::GetDescription(IGearBonusLocalizer& localizer) const {
    // The minus sign belongs to the format, so ReductionPercents is kept positive: 30 reads "-30%"
    // and 12.5 reads "-12.5%". A negative value would show two signs.
    return BonusText(localizer, "ShamanDamageReductionFromPoison")
        .Number("ReductionPercents", "-{0:0.#}%", ReductionPercents);
}

void ShamanGhostHeals::Describe(TypeBuilder<ShamanGhostHeals> type) {
    type.Base<AGearBonus>().Fields(FIELD(HealPowerMultiplicator).Default(1));
}

std::string ShamanGhostHeals::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ShamanGhostHeals");
}

void ShamanGiveStatusOnPoison::Describe(TypeBuilder<ShamanGiveStatusOnPoison> type) {
    type.Base<AGearBonus>().Fields(FIELD(StatusDefinition));
}

std::string ShamanGiveStatusOnPoison::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ShamanGiveStatus");
}

void ShamanHexDamage::Describe(TypeBuilder<ShamanHexDamage> type) {
    // No default is given because the member starts at 0.
    type.Base<AGearBonus>().Fields(FIELD(BonusDamageMultiplier));
}

std::string ShamanHexDamage::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "PoisonPoolDamage");
}

void ShamanPoisonerRegeneration::Describe(TypeBuilder<ShamanPoisonerRegeneration> type) {
    type.Base<AGearBonus>().Fields(FIELD(Range).Default(5), FIELD(HealthRegen));
}

std::string ShamanPoisonerRegeneration::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ShamanPoisonerRegeneration");
}

void ShamanPoisonerSpeedBoost::Describe(TypeBuilder<ShamanPoisonerSpeedBoost> type) {
    type.Base<AGearBonus>().Fields(FIELD(Range).Default(5), FIELD(SpeedBonusPercents));
}

std::string ShamanPoisonerSpeedBoost::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "ShamanPoisonerSpeedBoost");
}

void RegisterShamanBonuses() {
    // A new bonus has to join this list as well as the header. ShamanAura and ShamanHex are here
    // without a Describe of their own because they add no fields.
    RegisterTypes<ShamanAura, ShamanHex, ShamanAcidFlaskStatus, ShamanCriticalStatus, ShamanDamageIncreaseAgainstPoison,
                  ShamanDamageReductionFromPoison, ShamanGhostHeals, ShamanGiveStatusOnPoison, ShamanHexDamage,
                  ShamanPoisonerRegeneration, ShamanPoisonerSpeedBoost>();
}

}  // namespace Tarnwick
