// The bonuses of the Lich Lord set. Their shared numbers are in LichLordSetDefinition.
#pragma once

#include <cstdint>
#include <string>

#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Has the core role without IGearBonusBattle: it switches on the set's mechanic and brings no
// numbers of its own, as those come from LichLordSetDefinition.
struct LichLordBoneDrops : AGearBonus, IGearBonusLichLordSet, IGearBonusBattleCore {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

// Carries the core role as well as the battle role, so this bonus switches on the bone mechanic
// even when the hero has no LichLordBoneDrops.
struct BonusBoneDrop : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle, IGearBonusBattleCore {
    // A whole number of bones; the description shows it as an added amount.
    int32_t BonusToAdd = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<BonusBoneDrop> type);
};

/// The "Horde" family drops bones on dying.
struct HordeBoneDrop : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle, IGearBonusBattleCore {
    // Separate from the BoneDrop in LichLordSetDefinition, though of the same type, so the
    // family's drop can be tuned without touching the shared one.
    Ref<CustomDropOnEntityReactionDefinition> BoneDrop;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<HordeBoneDrop> type);
};

// Also a core bonus, so having it alone is enough to switch on the set's mechanic.
struct LichGuardAttackStatus : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle, IGearBonusBattleCore {
    Ref<IStatusDefinition> StatusDefinitionAttack;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichGuardAttackStatus> type);
};

// Has no core role: it doesn't switch on the set's mechanic by itself, so another bonus has to do
// that. The same holds for the speed, shield and armour bonuses below.
struct LichGuardMaximum : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle {
    // The base limit is MaxMinions in LichLordSetDefinition; this holds only the extra.
    int32_t MaxMinionsBonus = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichGuardMaximum> type);
};

struct LichGuardMovementSpeed : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle {
    // In percent, so 5 means 5%, unlike BonusSpeed of the Shadow set, which is a fraction.
    // Describe repeats the number as its default, so change both.
    float BonusPercentsPerStack = 5;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichGuardMovementSpeed> type);
};

struct LichGuardPlayerShield : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle {
    // Held by value and all zeros at first. As a HealthPercentAmount of 0 means no shield, the
    // bonus has no effect until the data sets a size.
    ShieldRegenerationSettings ShieldPerLichGuard{};

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichGuardPlayerShield> type);
};

struct LichLordArmor : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle {
    // In percent; the 2 is repeated as the default in Describe.
    float BonusPercentsPerStack = 2;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichLordArmor> type);
};

// A core bonus, so bones can come in over time even when no other bonus has switched on the
// mechanic.
struct LichLordBoneGeneration : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle, IGearBonusBattleCore {
    // A float, unlike the other bone amounts, so a rate below one bone per second can be
    // expressed.
    float BonesPerSecond = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichLordBoneGeneration> type);
};

// Combines the core and battle roles, as BonusBoneDrop does.
struct LichLordCriticalBones : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle, IGearBonusBattleCore {
    int32_t BonesOnCritical = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichLordCriticalBones> type);
};

struct LichLordMovementSpeed : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle {
    float BonusPercentsPerStack = 5;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichLordMovementSpeed> type);
};

// Kept so that older data loads. In battle these do nothing beyond any core or passive role.

struct LichGuardShield : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle {
    // Describe repeats this 5 as its default. The count still appears in the description, so it
    // matters to the screens.
    int32_t Stacks = 5;
    Ref<ShieldStatusDefinition> Shield;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichGuardShield> type);
};

// The one bonus of the set with a passive role: its attack and health percents still count through
// GetAttackHealthBonus, and its core role still switches on the mechanic. Removing it would change
// the strength of heroes who own it.
struct LichGuardSummon : APassiveGearBonus, IGearBonusLichLordSet, IGearBonusBattleCore {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

struct LichLordDamageAmplification : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle {
    float BonusPercentsPerStack = 2;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<LichLordDamageAmplification> type);
};

// Without fields, it has no Describe of its own.
struct LichLordRevive : AGearBonus, IGearBonusLichLordSet, IGearBonusBattle {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

// Covers every bonus struct declared above, including those kept for older data.
void RegisterLichLordBonuses();

}  // namespace Tarnwick
