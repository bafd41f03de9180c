/*
 * Builds the named values that fill a bonus's localized description. Every method ends in Plain,
 * which appends one pair and returns the builder, so calls chain in the order the values should
 * have. Converting the builder to a string then hands the key and the values to the localizer.
 */
#include "game_logic/definitions/shared/BonusText.h"

#include "game_logic/definitions/shared/GearSetDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "runtime/Format.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

using LocalizationExtensions::ToLocalized;

// Appends without looking for an existing name, so adding a name twice leaves two entries.
BonusText& BonusText::Plain(std::string name, std::string text) {
    values.emplace_back(std::move(name), std::move(text));
    return *this;
}

BonusText& BonusText::Wrapped(std::string name, const std::string& text) {
    return Plain(std::move(name), localizer.VarWrapper(text));
}

BonusText& BonusText::Number(std::string name, std::string_view pattern, float value) {
    return Wrapped(std::move(name), Format(pattern, value));
}

BonusText& BonusText::SnackColor(DinoSnackType snack) {
    return Plain("DinoSnackColor", DinoSnacksUtils::GetColor(snack));
}

BonusText& BonusText::StatusAndChance(const AStatusChanceBonus& bonus) {
    // An unset Status still adds its entry, with empty text inside the wrapper, so the list of
    // values keeps its shape.
    Wrapped("Status", bonus.Status ? ToLocalized(bonus.Status->DisplayName()) : "");
    return Plain("chance", localizer.WithAChanceLocalized(bonus.ChancePercents));
}

BonusText& BonusText::Passive(const APassiveGearBonus& bonus) {
    return Plain("Bonus", localizer.GetBonus(bonus.AttackPercents, bonus.HealthPercents));
}

std::string LocalizedName(const Selection<IMinionDefinition>& minion) {
    const auto definition = minion.GetOrDefault();
    return definition ? ToLocalized(definition->DisplayName) : "";
}

std::string LocalizedName(const Selection<IMinionFamilyDefinition>& family) {
    const auto definition = family.GetOrDefault();
    return definition ? ToLocalized(definition->DisplayName) : "";
}

}  // namespace Tarnwick
