// Words the description of a gear bonus from the texts under "GearBonus/", with numbers written the player's way. Its
// user decorates each value through VarWrapper, for instance to colour the values of an unlocked tier. The gear and
// rune screens, the building widgets and the battle's gear-set bonus factory each make their own.
#pragma once

#include "game_logic/definitions/shared/GearBonus.h"

namespace Quorvel {
class ITextsApi;
}

namespace Tarnwick {

class IFormattingManager;

class GearBonusLocalizer final : public IGearBonusLocalizer {
public:
    static constexpr const char* GearIdPrefix = "GearBonus/";

    /// Takes the texts and the number formats of the application, where it has them.
    GearBonusLocalizer();
    /// Without texts, descriptions are empty.
    explicit GearBonusLocalizer(Ref<ITextsApi> texts);

    std::string GetLocalizedDescription(const std::string& key, const Values& values) override;
    /// "+3", "-3", "12.5%": at most one decimal. The wrapper is the caller's to apply.
    std::string FormatNum(float num, bool plus, bool percentage) override;
    /// A space, then the chance text with the chance as a percentage without sign.
    std::string WithAChanceLocalized(float chancePercents) override;
    /// The attack and then the health text, each after a space, for the parts above 0.
    std::string GetBonus(float attackPercents, float healthPercents) override;

private:
    Ref<ITextsApi> textsApi;
    Ref<IFormattingManager> formattingManager;
};

}  // namespace Tarnwick
