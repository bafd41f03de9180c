/*
 * Builds bonus texts in two steps: FormatNum turns a number into text, and GetLocalizedDescription
 * puts it, as a named variable, into the text found under the prefixed key. The chance text and
 * the attack and health texts go through both. The two services are looked up or taken once, on
 * construction, and each may be missing: without formats the numbers are written here.
 */
#include "game/widgets/GearBonusLocalizer.h"

#include <fmt/format.h>

#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "services/texts/ITextsApi.h"

namespace Tarnwick {

namespace {

/// "12.5", "3": at most one decimal, as the formats of the game write numbers when there are none to ask.
std::string OneDecimal(float number) {
    // One decimal is always printed and a trailing ".0" then cut, so 3.04 becomes "3.0" and then
    // "3". A small negative such as -0.04 ends up as "-0", which the last line turns into "0".
    std::string text = fmt::format("{:.1f}", number);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text == "-0" ? "0" : text;
}

}  // namespace

GearBonusLocalizer::GearBonusLocalizer()
    : textsApi(CommonLocator::TryGet<ITextsApi>()), formattingManager(CommonLocator::TryGet<IFormattingManager>()) {}

GearBonusLocalizer::GearBonusLocalizer(Ref<ITextsApi> texts)
    : textsApi(std::move(texts)), formattingManager(CommonLocator::TryGet<IFormattingManager>()) {}

std::string GearBonusLocalizer::GetLocalizedDescription(const std::string& key, const Values& values) {
    return textsApi ? textsApi->GetText(GearIdPrefix + key, values) : std::string();
}

std::string GearBonusLocalizer::FormatNum(float num, bool plus, bool percentage) {
    if (formattingManager) {
        return percentage ? formattingManager->FormatPercentageLocalized(num, plus)
                          : formattingManager->FormatUnitLocalized(num, "", plus).GetFinalString();
    }
    // Only the plus has to be added, since a negative number brings its own minus; 0 gets no sign.
    const std::string sign = plus && num > 0 ? "+" : "";
    return sign + OneDecimal(num) + (percentage ? "%" : "");
}

std::string GearBonusLocalizer::WithAChanceLocalized(float chancePercents) {
    return " " +
           GetLocalizedDescription("WithAChance", {{"chance", VarWrapper(FormatNum(chancePercents, false, true))}});
}

std::string GearBonusLocalizer::GetBonus(float attackPercents, float healthPercents) {
    std::string text;
    // The wrapper goes round the finished number, sign and percent included, so a colour covers
    // the whole of "+5%".
    if (attackPercents > 0)
        text += " " + GetLocalizedDescription("ATK", {{"value", VarWrapper(FormatNum(attackPercents, true, true))}});
    if (healthPercents > 0)
        text += " " + GetLocalizedDescription("HP", {{"value", VarWrapper(FormatNum(healthPercents, true, true))}});
    return text;
}

}  // namespace Tarnwick
