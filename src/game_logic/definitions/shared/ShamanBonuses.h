// The bonuses of the Shaman set. Their shared numbers are in ShamanSetDefinition.
#pragma once

#include <string>

#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Holds no number of its own, so tuning it means changing the set's definition rather than this
// type.
struct ShamanAura : AGearBonus, IGearBonusShamanSet, IGearBonusBattle, IGearBonusBattleCore {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

// Like ShamanAura, it adds no field and differs from it only in type and text key.
struct ShamanHex : AGearBonus, IGearBonusShamanSet, IGearBonusBattle, IGearBonusBattleCore {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

// Lists IGearBonusBattle but not IGearBonusBattleCore, unlike the two other bonuses here that hold
// a status. Code that picks bonuses by interface tells them apart by this, so the base list is
// part of the behaviour.
struct ShamanAcidFlaskStatus : AGearBonus, IGearBonusShamanSet, IGearBonusBattle {
    // Has no start value here; the status comes from outside, under the field name that Describe
    // lists.
    Ref<IStatusDefinition> StatusDefinition;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShamanAcidFlaskStatus> type);
};

struct ShamanCriticalStatus : AGearBonus, IGearBonusShamanSet, IGearBonusBattle, IGearBonusBattleCore {
    Ref<IStatusDefinition> StatusDefinition;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShamanCriticalStatus> type);
};

struct ShamanDamageIncreaseAgainstPoison : AGearBonus, IGearBonusShamanSet, IGearBonusBattle {
    // Keep in step with the Default(20) in Describe.
    float BonusPercents = 20;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShamanDamageIncreaseAgainstPoison> type);
};

struct ShamanDamageReductionFromPoison : AGearBonus, IGearBonusShamanSet, IGearBonusBattle {
    // In whole percents and positive: 30 means thirty percent less, not a factor of 30 or 0.3. The
    // description adds the minus sign.
    float ReductionPercents = 30;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShamanDamageReductionFromPoison> type);
};

/// The "Ghosts" family heals.
struct ShamanGhostHeals : AGearBonus, IGearBonusShamanSet, IGearBonusBattle {
    // Its value does not reach the description, which is built from the text key alone.
    float HealPowerMultiplicator = 1;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShamanGhostHeals> type);
};

struct ShamanGiveStatusOnPoison : AGearBonus, IGearBonusShamanSet, IGearBonusBattle, IGearBonusBattleCore {
    Ref<IStatusDefinition> StatusDefinition;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShamanGiveStatusOnPoison> type);
};

struct ShamanHexDamage : AGearBonus, IGearBonusShamanSet, IGearBonusBattle {
    // Starts at 0, so the data has to supply a value for the bonus to carry a number.
    float BonusDamageMultiplier = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShamanHexDamage> type);
};

/// Holds while a poisoned enemy is within the set's range; its own is not consulted.
struct ShamanPoisonerRegeneration : AGearBonus, IGearBonusShamanSet, IGearBonusBattle, IGearBonusBattleCore {
    float Range = 5;
    // Kept by reference to the specific regeneration status type, not to the general
    // IStatusDefinition that the other status bonuses here accept.
    Ref<HealthRegenStatusDefinition> HealthRegen;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShamanPoisonerRegeneration> type);
};

/// Holds while a poisoned enemy is within the set's range; its own is not consulted.
struct ShamanPoisonerSpeedBoost : AGearBonus, IGearBonusShamanSet, IGearBonusBattle, IGearBonusBattleCore {
    float Range = 5;
    // Starts at 0 with no default in Describe, while Range beside it starts at 5.
    float SpeedBonusPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShamanPoisonerSpeedBoost> type);
};

// Has to run before anything looks these bonuses up among the registered types.
void RegisterShamanBonuses();

}  // namespace Tarnwick
