// Words the description of a gear bonus from the texts under "GearBonus/". Its user decorates each value through
// VarWrapper.
#pragma once

#include "game_logic/definitions/shared/GearBonus.h"

namespace Quorvel {
class ITextsApi;
}

namespace Tarnwick {

class GearBonusLocalizer final : public IGearBonusLocalizer {
public:
    /// Without texts, descriptions are empty.
    explicit GearBonusLocalizer(Ref<ITextsApi> texts = nullptr);

    std::string GetLocalizedDescription(const std::string& key, const Values& values) override;
    /// "+3", "-3", "12.5%".
    std::string FormatNum(float num, bool plus, bool percentage) override;
    std::string WithAChanceLocalized(float chancePercents) override;
    std::string GetBonus(float attackPercents, float healthPercents) override;

private:
    Ref<ITextsApi> texts;
};

}  // namespace Tarnwick
