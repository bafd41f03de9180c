/*
 * Looks up the texts for gear bonuses and fills in their formatted numbers; the fragments for
 * chance and stats are made to be appended to a longer sentence.
 */
#include "battle/gear_bonuses/GearBonusLocalizer.h"

#include <fmt/format.h>

#include "services/texts/ITextsApi.h"

namespace Tarnwick {

namespace {
constexpr const char* KeyPrefix = "GearBonus/";
}

GearBonusLocalizer::GearBonusLocalizer(Ref<ITextsApi> texts) : texts(std::move(texts)) {}

std::string GearBonusLocalizer::GetLocalizedDescription(const std::string& key, const Values& values) {
    return texts ? texts->GetText(KeyPrefix + key, values) : std::string();
}

// Zero counts as positive and gives "+0" when a plus is asked for. A negative number brings its
// own minus.
std::string GearBonusLocalizer::FormatNum(float num, bool plus, bool percentage) {
    std::string text = fmt::format("{}", num);
    if (plus && num >= 0) text = "+" + text;
    return percentage ? text + "%" : text;
}

// The leading space lets the caller append the result directly.
std::string GearBonusLocalizer::WithAChanceLocalized(float chancePercents) {
    return " " +
           GetLocalizedDescription("WithAChance", {{"chance", VarWrapper(FormatNum(chancePercents, false, true))}});
}

// A share of zero or less is left out, so two such shares give an empty text. Each part brings its
// own leading space.
std::string GearBonusLocalizer::GetBonus(float attackPercents, float healthPercents) {
    std::string text;
    if (attackPercents > 0)
        text += " " + GetLocalizedDescription("ATK", {{"value", VarWrapper(FormatNum(attackPercents, true, true))}});
    if (healthPercents > 0)
        text += " " + GetLocalizedDescription("HP", {{"value", VarWrapper(FormatNum(healthPercents, true, true))}});
    return text;
}

}  // namespace Tarnwick
