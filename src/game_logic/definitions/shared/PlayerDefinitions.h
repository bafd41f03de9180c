// The hero, its weapons, hexes and skins. A weapon or hex has a base form and two evolutions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// Extra objects to pool before a battle.
struct PoolableStat {
    Asset3DKeyDefinition Asset;
    int32_t Amount = 0;

    static void Describe(TypeBuilder<PoolableStat> type);
};

/// What one step of a projectile upgrade adds to an attack.
struct ProjectileUpgradeDefinition : SerializableObject {
    int32_t FanProjectilesStep = 0;       // Bullets side by side.
    int32_t SequenceProjectilesStep = 0;  // Shots after one another.
    float AttackTimingRelative = 0;       // The timing that each added shot gets.
    std::vector<Ref<IAbilityOperation>> ExtraOperations;

    static void Describe(TypeBuilder<ProjectileUpgradeDefinition> type);
};

/// Health and AttackPower are replaced by the computed values when a battle is set up.
struct PlayerDefinition : VersionContentDefinition, UnitReactionDefinitions {
    AssetKeyDefinition HealthBarAsset;
    int32_t Health = 0;
    float PowerLevelHealth = 0;  // Health's weight in the power rating.
    float KnockbackResistance = 0;
    float MovementSpeed = 0;
    int32_t AttackPower = 0;
    float PowerLevelAttackPower = 0;
    float Force = 0;
    float InteractionRange = 0;  // Drops are collected within it.
    float EngagementRange = 0;   // Enemies are picked within it.
    int32_t MaxActiveAbilities = 0;
    int32_t MaxPassiveAbilities = 0;
    float MinionDamageMultiplier = 0;
    float ResurrectionDurationMultiplier = 0;
    float GoldGainMultiplier = 0;
    float XpGainMultiplier = 0;
    float HealthGainMultiplier = 0;
    float MinionHealthMultiplier = 0;
    float HexDamageMultiplier = 0;
    float HexAttackSpeedMultiplier = 0;
    float CriticalChance = 0;
    float CriticalMultiplier = 0;
    float MinionMovementSpeedMultiplier = 1;
    std::vector<Ref<IStatusDefinition>> StatusesApplyOnAttack;
    float ReviveKnockBackRadius = 0;
    float ReviveKnockBackForce = 0;
    float ReviveStunRadius = 0;
    Ref<IStatusDefinition> ReviveStunStatus;
    Ref<IStatusDefinition> ReviveInvulnerabilityStatus;

    static void Describe(TypeBuilder<PlayerDefinition> type);
};

enum class WeaponType { Scythe, Staff, Censer, Sickles };
ENUM_NAMES(WeaponType, Scythe, Staff, Censer, Sickles);

struct PlayerWeaponDefinition : VersionContentDefinition {
    std::string DisplayName;
    EntityElement Element{};
    Asset2DKeyDefinition IconAsset;
    Asset2DKeyDefinition FirstEvolutionIconAsset;
    Asset2DKeyDefinition SecondEvolutionIconAsset;
    WeaponType Animator{};
    Asset3DKeyDefinition WeaponPrefabAsset;
    Asset3DKeyDefinition OffhandWeaponPrefabAsset;
    std::string AttackSoundAddressable;
    Asset3DKeyDefinition EvolvedWeaponPrefabAsset;
    Asset3DKeyDefinition EvolvedOffhandWeaponPrefabAsset;
    Asset3DKeyDefinition EvolvedWeaponPrefabAsset2;
    Asset3DKeyDefinition EvolvedOffhandWeaponPrefabAsset2;
    std::string EvolvedAttackSoundAddressable;
    std::string EvolvedAttackSoundAddressable2;
    Selection<IProjectileDefinition> Projectile;
    Selection<IProjectileDefinition> EvolvedProjectile;
    Selection<IProjectileDefinition> EvolvedProjectile2;
    bool DisableProjectileTargeting = false;  // Shots leave along the facing.
    std::vector<PoolableStat> OptionalPoolables;
    Selection<IAuraDefinition> OptionalAura;
    Selection<IAuraDefinition> OptionalEvoAura;
    Selection<IAuraDefinition> OptionalEvoAura2;
    bool NoAttack = false;
    float AttackRange = 0;
    float AttackDuration = 0;
    float OptionalVisualAttackDuration = 0;
    bool IsRanged = false;
    bool HasDoubleMeleeAttack = false;
    std::vector<float> AttackTimings;  // One strike for each entry.
    Selection<IAbilityTreeDefinition> WeaponTree;
    std::vector<Selection<IGearDefinition>> LinkedGears;  // Wearing one of these selects the weapon.
    Ref<Tarnwick::ProjectileUpgradeDefinition> ProjectileUpgradeDefinition;

    static void Describe(TypeBuilder<PlayerWeaponDefinition> type);
};

/// A spell that the hero casts on its own.
struct HexDefinition : VersionContentDefinition {
    std::string DisplayName;
    Asset2DKeyDefinition HexIcon;
    Asset2DKeyDefinition HexIconEvolved;
    Asset2DKeyDefinition HexIconEvolved2;
    EntityElement Element{};
    std::string AttackSoundAddressable;
    std::string EvolvedAttackSoundAddressable1;
    std::string EvolvedAttackSoundAddressable2;
    Selection<IProjectileDefinition> Projectile;
    Selection<IProjectileDefinition> EvolvedProjectile1;
    Selection<IProjectileDefinition> EvolvedProjectile2;
    Selection<IAoeDefinition> Aoe;
    Selection<IAoeDefinition> EvolvedAoe1;
    Selection<IAoeDefinition> EvolvedAoe2;
    float AoeAccuracyMinRange = 0;
    float AoeAccuracyMaxRange = 0;
    Ref<IAoeOptionalData> OptionalAoeData;
    float ProjectileTime = 0;  // The flight before an area lands.
    std::string ProjectileAddressable;
    std::string EvolvedProjectileAddressable1;
    std::string EvolvedProjectileAddressable2;
    bool DisableProjectileTargeting = false;
    std::vector<PoolableStat> OptionalPoolables;
    float AttackRange = 0;
    float AttackDuration = 0;
    float OptionalVisualAttackDuration = 0;
    std::vector<float> AttackTimings;  // Empty means one at 0.01 s.
    Selection<IAbilityTreeDefinition> HexTree;
    Ref<Tarnwick::ProjectileUpgradeDefinition> ProjectileUpgradeDefinition =
        Make<Tarnwick::ProjectileUpgradeDefinition>();

    static void Describe(TypeBuilder<HexDefinition> type);
};

struct SkinDefinition : VersionContentDefinition {
    std::string DisplayName;
    Asset3DKeyDefinition PrefabAsset;
    Asset3DKeyDefinition GearWindowAsset;
    Asset2DKeyDefinition CardIcon;
    bool HiddenUntilOwned = false;
    Selection<IStoreItemDefinition> OptionalStoreItem;

    static void Describe(TypeBuilder<SkinDefinition> type);
};

void RegisterPlayerDefinitions();

}  // namespace Tarnwick
