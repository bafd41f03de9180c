// The bonuses of the Winter set. Their shared numbers are in WinterSetDefinition.
#pragma once

#include <string>

#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Carries IGearBonusBattleCore besides IGearBonusBattle. WinterAuraFrostbiteSize, which holds only
// a number, carries the second alone.
struct WinterAuraFrostbite : AGearBonus, IGearBonusWinterSet, IGearBonusBattle, IGearBonusBattleCore {
    Selection<IAuraDefinition> Aura;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterAuraFrostbite> type);
};

struct WinterAuraFrostbiteSize : AGearBonus, IGearBonusWinterSet, IGearBonusBattle {
    // Starts at 0. A change of this number alone leaves the description as it was, since
    // GetDescription does not pass it on.
    float BonusRange = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterAuraFrostbiteSize> type);
};

struct WinterFrostBiteOnCritical : AGearBonus, IGearBonusWinterSet, IGearBonusBattle, IGearBonusBattleCore {
    Ref<IStatusDefinition> Status;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterFrostBiteOnCritical> type);
};

// Holds the drop and the area of effect together. The extra range is a bonus of its own,
// WinterFrostBombRange, so the two are set independently.
struct WinterFrostBomb : AGearBonus, IGearBonusWinterSet, IGearBonusBattle, IGearBonusBattleCore {
    Ref<CustomDropOnEntityReactionDefinition> Drop;
    Selection<IAoeDefinition> Aoe;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterFrostBomb> type);
};

struct WinterFrostBombRange : AGearBonus, IGearBonusWinterSet, IGearBonusBattle {
    // Has the same name as the field of WinterAuraFrostbiteSize but belongs to another type, so
    // code must pick the bonus by type and not by field name.
    float BonusRange = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterFrostBombRange> type);
};

/// The "Zombies" family applies the status.
struct WinterHellhoundFrostbite : AGearBonus, IGearBonusWinterSet, IGearBonusBattle, IGearBonusBattleCore {
    Ref<IStatusDefinition> Frostbite;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterHellhoundFrostbite> type);
};

struct WinterRegeneratingShield : AGearBonus, IGearBonusWinterSet, IGearBonusBattle {
    // The braces initialise the settings. Without them a plain number in the struct that has no
    // default of its own could start with an indeterminate value.
    ShieldRegenerationSettings ShieldSettings{};

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterRegeneratingShield> type);
};

struct WinterSetBlizzardSlowBoost : AGearBonus, IGearBonusWinterSet, IGearBonusBattle {
    // Not shown to the player by GetDescription, which passes only the text key.
    float ExtraSlowReduction = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterSetBlizzardSlowBoost> type);
};

struct WinterSetMageSlowExploitingDamageBonus : AGearBonus, IGearBonusWinterSet, IGearBonusBattle {
    Selection<IMinionFamilyDefinition> MinionFamily;
    // Counted in whole percent, as the text prints it unchanged: 15 reads "+15%", while 0.15 would
    // read as a fraction of one percent. An object whose field is left at 0 reads "+0%".
    float DamageBonusPercents = 0;
    Selection<IMinionDefinition> Minion;  // Obsolete.

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterSetMageSlowExploitingDamageBonus> type);
};

struct WinterSetSlowDamageBonus : AGearBonus, IGearBonusWinterSet, IGearBonusBattle {
    float DamageBonusPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterSetSlowDamageBonus> type);
};

struct WinterSetSlowDamageReduction : AGearBonus, IGearBonusWinterSet, IGearBonusBattle {
    // Whole percent again, stored as the size of the reduction: 20 stands for 20% less, and the
    // text adds no sign.
    float DamageReductionPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterSetSlowDamageReduction> type);
};

// Kept so that older data loads. In battle these do nothing beyond any core or passive role.

struct WinterBlizzard : APassiveGearBonus, IGearBonusWinterSet, IGearBonusBattleCore {
    // The struct adds no fields, so no Describe stands beside this method. Its base is
    // APassiveGearBonus, where the other bonuses here derive from AGearBonus directly.
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

struct WinterSetBlizzardDamageOverTime : AGearBonus, IGearBonusWinterSet, IGearBonusBattle {
    // This and TickInterval are still listed in Describe, so the type keeps both as known fields.
    // The text mentions neither value.
    float DamageMultiplier = 0;
    float TickInterval = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterSetBlizzardDamageOverTime> type);
};

struct WinterSetBlizzardResizer : AGearBonus, IGearBonusWinterSet, IGearBonusBattle {
    float MaxRadius = 0;
    float RadiusChangeSpeed = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<WinterSetBlizzardResizer> type);
};

// Declaring a new bonus above registers nothing; it must also be added to the type list in this
// function's definition.
void RegisterWinterBonuses();

}  // namespace Tarnwick
