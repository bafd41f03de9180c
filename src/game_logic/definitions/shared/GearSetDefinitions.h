// The numbers that the bonuses of each gear set share. The global battle definition holds one of each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct ShieldRegenerationSettings {
    float HealthPercentAmount = 0;  // The shield's size; 0 or less means none.
    float RechargeCooldown = 0;
    float PercentOfShieldPerSecond = 0;  // Of the maximum health.

    static void Describe(TypeBuilder<ShieldRegenerationSettings> type);
};

enum class DinoSnackType { Red, Green, Yellow, Blue };
ENUM_NAMES(DinoSnackType, Red, Green, Yellow, Blue);

struct SnackDropDefinition {
    DinoSnackType SnackType{};
    float DropCooldown = 0;  // Obsolete.
    Selection<IDropDefinition> DropDefinition;
    float DropChancePercents = 0;

    static void Describe(TypeBuilder<SnackDropDefinition> type);
};

/// Enemies drop snacks: a red one is a fire bomb, a green one heals.
struct DinoSetDefinition {
    using SnackDropDefinition = Tarnwick::SnackDropDefinition;

    std::vector<SnackDropDefinition> SnackDrops;  // At most one of each type.
    int32_t MaxDrops = 0;                         // Snacks on the ground at once.
    Ref<HealthRegenStatusDefinition> GreenHealthRegen = Make<HealthRegenStatusDefinition>();
    Selection<IAoeDefinition> RedSnackAoe;

    // Obsolete.
    Selection<IMinionFamilyDefinition> GiantFamilyDefinition;
    float RedAttackSpeedDuration = 0;
    float RedAttackSpeedBoost = 0;
    Ref<ShieldStatusDefinition> BlueShield = Make<ShieldStatusDefinition>();
    Selection<IMinionDefinition> GiantDefinition;

    static void Describe(TypeBuilder<DinoSetDefinition> type);
};

namespace DinoSnacksUtils {
/// As a rich-text colour.
std::string GetColor(DinoSnackType snackType);
DropType ToDropType(DinoSnackType snackType);
std::string GetLocalizedName(DinoSnackType snackType);
}  // namespace DinoSnacksUtils

/// Bones gather into stacks, and each stack summons a guard.
struct LichLordSetDefinition {
    Selection<IMinionDefinition> LichGuardMinion;
    Ref<CustomDropOnEntityReactionDefinition> BoneDrop;
    int32_t MaxMinions = 0;
    int32_t BonesPerMinion = 0;

    // Obsolete.
    std::vector<int32_t> RequiredBonesPerStack;
    float BasicDropChance = 0.1f;

    static void Describe(TypeBuilder<LichLordSetDefinition> type);
};

/// Essence fills a meter; when it is full the hero enters the shadow state.
struct ShadowSetDefinition {
    float ShadowStateDuration = 10;
    float ShadowStateCooldown = 20;  // Obsolete.
    int32_t ShadowStatePointsRequirement = 100;
    float BonusSpeed = 0;  // A fraction.
    float BonusArmor = 0;
    Ref<CustomDropOnEntityReactionDefinition> DropDefinition;

    static void Describe(TypeBuilder<ShadowSetDefinition> type);
};

/// Poison, and rewards for fighting the poisoned.
struct ShamanSetDefinition {
    Selection<IAuraDefinition> AuraDefinition;
    Selection<IHexDefinition> HexDefinition;
    float PoisonerRange = 5;

    static void Describe(TypeBuilder<ShamanSetDefinition> type);
};

/// Each sip of blood is one second of the blooded state.
struct VampireSetDefinition {
    float RegenPercentPerSecond = 0;
    int32_t MaxStacks = 0;
    Ref<CustomDropOnEntityReactionDefinition> DropDefinition;

    // Obsolete.
    float PoolDuration = 0;
    float PoolRadius = 0;
    float PoolSpawnCooldown = 0;
    float MinimumSpawnDistance = 0;
    Asset3DKeyDefinition PoolPrefab;
    float DamageMultiplier = 0;

    static void Describe(TypeBuilder<VampireSetDefinition> type);
};

struct WinterSetDefinition {
    float SlowPercentAmount = 0;

    // Obsolete.
    float MinimumBlizzardRadius = 0;
    float StatusTickInterval = 0.2f;
    Ref<SlowStatusDefinition> Slow;
    Asset3DKeyDefinition BlizzardPrefab;
    Selection<IAuraDefinition> AuraDefinition;

    static void Describe(TypeBuilder<WinterSetDefinition> type);
};

}  // namespace Tarnwick
