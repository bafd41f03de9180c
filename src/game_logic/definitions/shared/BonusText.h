// Gathers the named values of one bonus's description, in order, and turns into the finished line.
#pragma once

#include <string>
#include <string_view>

#include "game_logic/definitions/shared/GearBonus.h"

namespace Tarnwick {

enum class DinoSnackType;

class BonusText {
public:
    BonusText(IGearBonusLocalizer& localizer, std::string key) : localizer(localizer), key(std::move(key)) {}

    BonusText& Plain(std::string name, std::string text);
    /// Passes the text through the localizer's wrapper, as all the number forms do.
    BonusText& Wrapped(std::string name, const std::string& text);
    BonusText& Number(std::string name, std::string_view pattern, float value);
    BonusText& Percent(std::string name, float value) { return Number(std::move(name), "{0:0.#}%", value); }
    BonusText& PlusPercent(std::string name, float value) { return Number(std::move(name), "+{0:0.#}%", value); }
    BonusText& PlusAmount(std::string name, float value) { return Number(std::move(name), "+{0:0}", value); }
    BonusText& Count(std::string name, int32_t value) { return Wrapped(std::move(name), std::to_string(value)); }
    BonusText& SnackColor(DinoSnackType snack);
    BonusText& StatusAndChance(const AStatusChanceBonus& bonus);
    BonusText& Passive(const APassiveGearBonus& bonus);

    operator std::string() const { return localizer.GetLocalizedDescription(key, values); }

private:
    IGearBonusLocalizer& localizer;
    std::string key;
    IGearBonusLocalizer::Values values;
};

/// Empty when the selection does not resolve.
std::string LocalizedName(const Selection<IMinionDefinition>& minion);
std::string LocalizedName(const Selection<IMinionFamilyDefinition>& family);

}  // namespace Tarnwick
