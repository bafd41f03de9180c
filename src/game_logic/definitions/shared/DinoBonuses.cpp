/*
 * Describes the dinosaur gear bonuses to the type system and writes the text that a player reads
 * for each. The Describe methods name AGearBonus as the base and list the fields, while
 * GetDescription starts a BonusText from a text key, fills in colours and values by name, and
 * returns the result as a string. The bonuses only hold data here; none of these methods applies
 * an effect. RegisterDinoBonuses puts the types into the registry.
 */
#include "game_logic/definitions/shared/DinoBonuses.h"

#include "game_logic/definitions/shared/BonusText.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void DinoEnableSnackDrop::Describe(TypeBuilder<DinoEnableSnackDrop> type) {
    type.Base<AGearBonus>().Fields(FIELD(SnackType));
}

std::string DinoEnableSnackDrop::GetDescription(IGearBonusLocalizer& localizer) const {
    // Colour and name both come from the SnackType field, so one text serves all snacks. The
    // bonuses tied to a single snack pass a fixed colour instead.
    return BonusText(localizer, "DinoEnableSnackDrop")
        .SnackColor(SnackType)
        .Plain("SnackType", DinoSnacksUtils::GetLocalizedName(SnackType));
}

void DinoBonusRedDropChance::Describe(TypeBuilder<DinoBonusRedDropChance> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusDropChancePercent));
}

std::string DinoBonusRedDropChance::GetDescription(IGearBonusLocalizer& localizer) const {
    // The key differs from the name of the type, as do some others below. It has to match the
    // localization entry, so renaming a type must not change it.
    return BonusText(localizer, "KaijuRedDropChance");
}

void DinoBonusStatus::Describe(TypeBuilder<DinoBonusStatus> type) {
    // HoldsTextKey marks the string as a text key rather than as text to show.
    type.Base<AGearBonus>().Fields(FIELD(StatusToAdd), FIELD(CustomLocalization).With(HoldsTextKey{}));
}

std::string DinoBonusStatus::GetDescription(IGearBonusLocalizer& localizer) const {
    constexpr std::string_view prefix = "GearBonus/";  // The localizer puts it back.
    // Keeps substr from throwing, which it does when the start lies past the end. The prefix has
    // 10 characters, so GearBonus/Burn becomes Burn, and an empty or shorter key gives an empty
    // description. Only the length is tested, so the key must be written with the prefix.
    if (CustomLocalization.size() < prefix.size()) return {};
    return BonusText(localizer, CustomLocalization.substr(prefix.size()));
}

void DinoFirebombBonusRange::Describe(TypeBuilder<DinoFirebombBonusRange> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusRange));
}

std::string DinoFirebombBonusRange::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BonusFirebombRange");
}

void DinoFirebombDamageBonus::Describe(TypeBuilder<DinoFirebombDamageBonus> type) {
    type.Base<AGearBonus>().Fields(FIELD(BonusDamagePercent));
}

std::string DinoFirebombDamageBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "BonusFirebombDamage").PlusPercent("BonusDamage", BonusDamagePercent);
}

void DinoGreenSnackAdditionalStatus::Describe(TypeBuilder<DinoGreenSnackAdditionalStatus> type) {
    type.Base<AGearBonus>().Fields(FIELD(StatusToAdd));
}

std::string DinoGreenSnackAdditionalStatus::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "KaijuStatusGreen");
}

void DinoGreenSnackHeal::Describe(TypeBuilder<DinoGreenSnackHeal> type) {
    type.Base<AGearBonus>().Fields(FIELD(HealthPercentage));
}

std::string DinoGreenSnackHeal::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "DinoGreenSnackHeal")
        .SnackColor(DinoSnackType::Green)
        .Percent("HealthPercentage", HealthPercentage);
}

std::string DinoBlueSnackKnockbackResistance::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "DinoBlueSnackKnockbackResistance").SnackColor(DinoSnackType::Blue);
}

std::string DinoBoneGiantRedBonus::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "DinoBoneGiantRedBonus").SnackColor(DinoSnackType::Red);
}

void DinoBoneGiantShield::Describe(TypeBuilder<DinoBoneGiantShield> type) {
    type.Base<AGearBonus>().Fields(FIELD(Shield));
}

std::string DinoBoneGiantShield::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "DinoBoneGiantShield").SnackColor(DinoSnackType::Yellow);
}

void DinoRedSnackLifeSteal::Describe(TypeBuilder<DinoRedSnackLifeSteal> type) {
    type.Base<AGearBonus>().Fields(FIELD(Chance), FIELD(HealthPercentage));
}

std::string DinoRedSnackLifeSteal::GetDescription(IGearBonusLocalizer& localizer) const {
    return BonusText(localizer, "DinoRedSnackLifeSteal").SnackColor(DinoSnackType::Red).Percent("Chance", Chance);
}

void RegisterDinoBonuses() {
    // A new bonus must be added to this list as well as given its methods, or this call does not
    // register it.
    RegisterTypes<DinoEnableSnackDrop, DinoBonusRedDropChance, DinoBonusStatus, DinoFirebombBonusRange,
                  DinoFirebombDamageBonus, DinoGreenSnackAdditionalStatus, DinoGreenSnackHeal,
                  DinoBlueSnackKnockbackResistance, DinoBoneGiantRedBonus, DinoBoneGiantShield,
                  DinoRedSnackLifeSteal>();
}

}  // namespace Tarnwick
