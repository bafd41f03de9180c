// The bonuses of the Dino set. Their shared numbers are in DinoSetDefinition.
#pragma once

#include <string>

#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Holds the data of the Dino set's gear bonuses: each struct carries the tuning of one effect and
// can word itself for the player through GetDescription. No battle logic lives here; the base
// interfaces mark where a bonus belongs, and all of these are battle bonuses of the Dino set. This
// one alone is also a core battle bonus. A struct with fields declares a static Describe that
// takes a builder of its own type.
struct DinoEnableSnackDrop : AGearBonus, IGearBonusDinoSet, IGearBonusBattle, IGearBonusBattleCore {
    DinoSnackType SnackType{};

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<DinoEnableSnackDrop> type);
};

struct DinoBonusRedDropChance : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    float BonusDropChancePercent = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<DinoBonusRedDropChance> type);
};

/// Every snack gives the status.
struct DinoBonusStatus : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    Ref<IStatusDefinition> StatusToAdd;
    std::string CustomLocalization;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    // Hides the Describe inherited from AGearBonus, which lists no fields, so a field added to
    // this struct must be listed in this one as well.
    static void Describe(TypeBuilder<DinoBonusStatus> type);
};

struct DinoFirebombBonusRange : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    float BonusRange = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<DinoFirebombBonusRange> type);
};

struct DinoFirebombDamageBonus : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    float BonusDamagePercent = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<DinoFirebombDamageBonus> type);
};

struct DinoGreenSnackAdditionalStatus : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    Ref<IStatusDefinition> StatusToAdd;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<DinoGreenSnackAdditionalStatus> type);
};

struct DinoGreenSnackHeal : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    float HealthPercentage = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<DinoGreenSnackHeal> type);
};

// Kept so that older data loads. In battle these do nothing beyond any core or passive role.

struct DinoBlueSnackKnockbackResistance : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

// Having no fields, it declares no Describe, and name lookup falls back to the one of AGearBonus.
// Giving it a field means declaring a Describe with its own builder type, as its neighbours do.
struct DinoBoneGiantRedBonus : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

struct DinoBoneGiantShield : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    // Narrower than the IStatusDefinition references above: only a shield status fits here.
    Ref<ShieldStatusDefinition> Shield;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<DinoBoneGiantShield> type);
};

struct DinoRedSnackLifeSteal : AGearBonus, IGearBonusDinoSet, IGearBonusBattle {
    float Chance = 0;
    float HealthPercentage = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<DinoRedSnackLifeSteal> type);
};

void RegisterDinoBonuses();

}  // namespace Tarnwick
