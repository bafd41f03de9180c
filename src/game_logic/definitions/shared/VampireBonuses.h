// The bonuses of the Vampire set. Their shared numbers are in VampireSetDefinition.
#pragma once

#include <cstdint>
#include <string>

#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Has no settings of its own, so it declares no Describe. It is marked as a battle bonus and also
// as a core one, unlike the plain modifiers below that carry only the battle mark.
struct BloodBagDrop : AGearBonus, IGearBonusVampireSet, IGearBonusBattle, IGearBonusBattleCore {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

struct BloodBagBonusDrop : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // A whole number of bags, shown to the player as an added amount.
    int32_t BonusBagAmount = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodBagBonusDrop> type);
};

struct BloodCritical : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // In percent, and described to the player as an addition.
    float BonusChancePercent = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodCritical> type);
};

struct BloodDamageModifier : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // In percent; the description passes it on unchanged.
    float BonusPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodDamageModifier> type);
};

struct BloodMovementSpeed : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // In percent, although the text's placeholder for it is called "Amount".
    float BonusPercentMovementSpeed = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodMovementSpeed> type);
};

struct BloodRegeneration : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // An amount for each second. The description does not quote it, so a new value is not visible
    // in the text.
    float BonusRegenerationPerSecond = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodRegeneration> type);
};

// Carries the core mark as well as the battle one, as BloodBagDrop does.
struct BloodSipOnCritical : AGearBonus, IGearBonusVampireSet, IGearBonusBattle, IGearBonusBattleCore {
    // Off unless the data turns it on; the description does not mention it.
    bool AllowCritical = false;
    int32_t Amount = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodSipOnCritical> type);
};

// Kept so that older data loads. In battle these do nothing beyond any core or passive role.

struct BloodPools : APassiveGearBonus, IGearBonusVampireSet, IGearBonusBattleCore {
    // The only bonus here with a passive base, which its description relies on. It has the core
    // mark but not the plain battle mark, so code that looks for IGearBonusBattle does not find
    // it.
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

// Its fields must keep their names and types for older data to load, and the description still
// reads them. The same holds for the other blood pool bonuses that follow.
struct BloodPoolAttackSpeedBoost : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    float BonusPercents = 0;
    Selection<IMinionDefinition> Minion;
    // Supplies the minion name in the description; Minion does not.
    Selection<IMinionFamilyDefinition> MinionFamily;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodPoolAttackSpeedBoost> type);
};

struct BloodPoolCountModifier : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // A number of pools, not a percentage.
    int32_t ExtraPools = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodPoolCountModifier> type);
};

struct BloodPoolDamageModifier : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    float BonusPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodPoolDamageModifier> type);
};

struct BloodPoolDamageReduction : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // Stored as the size of the reduction, so a larger value means less damage taken.
    float DamageReductionPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodPoolDamageReduction> type);
};

struct BloodPoolDurationModifier : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // In percent, not seconds.
    float BonusDurationPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodPoolDurationModifier> type);
};

struct BloodPoolRegeneration : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // In percent, whereas BloodRegeneration states its amount per second.
    float HealthRegenPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodPoolRegeneration> type);
};

struct BloodPoolSizeModifier : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    // Applies to the radius, so by geometry the area grows faster: a radius 10 percent larger
    // gives an area 21 percent larger.
    float BonusRadiusPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodPoolSizeModifier> type);
};

struct BloodPoolSpeedBoost : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    float BonusMovementPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodPoolSpeedBoost> type);
};

struct BloodPoolWeaponLifeSteal : AGearBonus, IGearBonusVampireSet, IGearBonusBattle {
    float LifeStealPercents = 0;
    // Separate from the share stolen, and absent from the description.
    float LifeStealChance = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BloodPoolWeaponLifeSteal> type);
};

// Registers the whole set, including the bonuses kept only for older data.
void RegisterVampireBonuses();

}  // namespace Tarnwick
