// The units that fight for the hero, their families and their ways of fighting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// Stats, spawners and abilities address minions by family.
struct MinionFamilyDefinition : VersionContentDefinition {
    std::string DisplayName;
    // Off unless set, so a family does not take its element from the weapon by default.
    bool ElementByWeapon = false;

    static void Describe(TypeBuilder<MinionFamilyDefinition> type);
};

// Base of the ways of fighting. It has no data; a derived struct adds just the parameters that its
// own behaviour needs.
struct AMinionLogicDefinition : SerializableObject {
    static void Describe(TypeBuilder<AMinionLogicDefinition> type);
};

/// Follows, engages and returns.
struct DefaultMinionLogicDefinition : AMinionLogicDefinition {
    bool StopWhileAttacking = false;
    float ReturnBreakDistance = 0;  // This close to the hero, a returning minion follows again.
    bool KeepChoosingClosestEnemy = false;
    bool DontAttack = false;
    bool IgnoreFormation = false;

    static void Describe(TypeBuilder<DefaultMinionLogicDefinition> type);
};

struct CirclingGhostLogicDefinition : AMinionLogicDefinition {
    bool OppositeDirection = false;
    // With 2, half of an even number of ghosts can hit: three out of six. The starting value 1 has
    // the same effect as -1, so ghosts are not thinned out unless the content asks for it.
    int32_t VisibilityModulo = 1;  // Every n-th ghost can hit; 0: only the first; -1: all.

    static void Describe(TypeBuilder<CirclingGhostLogicDefinition> type);
};

// Has no parameters and declares no Describe, so name lookup finds the base's, which takes a
// builder for AMinionLogicDefinition. A member added here would need a Describe of its own.
struct UnboundMinionLogicDefinition : AMinionLogicDefinition {};

// Also without parameters: the choice of this type is all the information it carries.
struct MovingGunnerLogicDefinition : AMinionLogicDefinition {};

struct BombardierLogicDefinition : AMinionLogicDefinition {
    Selection<IAoeDefinition> Aoe;
    float ProjectileTime = 0;
    std::string ProjectileAddressable;

    static void Describe(TypeBuilder<BombardierLogicDefinition> type);
};

struct GhostWalkerLogicDefinition : AMinionLogicDefinition {
    // The same field exists in the default and giant logics, but each struct declares its own
    // copy; a change to one does not reach the others.
    float ReturnBreakDistance = 0;
    float GhostWalkDistance = 0;  // Within it, the minion goes straight, off the mesh.
    float AttackDistance = 0;
    bool DifferentTargets = false;

    static void Describe(TypeBuilder<GhostWalkerLogicDefinition> type);
};

struct FamiliarLogicDefinition : AMinionLogicDefinition {
    bool DontAttack = false;

    static void Describe(TypeBuilder<FamiliarLogicDefinition> type);
};

struct GiantMinionLogicDefinition : AMinionLogicDefinition {
    float ReturnBreakDistance = 0;

    static void Describe(TypeBuilder<GiantMinionLogicDefinition> type);
};

/// Whole grid units on the ground.
struct FormationPosition {
    int32_t X = 0;
    int32_t Z = 0;

    static void Describe(TypeBuilder<FormationPosition> type);
};

// Positions are whole numbers while the distances are floats. The reaction distances begin above
// zero, and these initializers must agree with the defaults given in Describe.
struct LivingBulletLogicDefinition : AMinionLogicDefinition {
    float TargetDistance = 0;
    bool MoveInFormation = false;
    std::vector<FormationPosition> FormationPositions;
    float TargetReactionDistance = 3;
    float ReturnReactionDistance = 2;

    static void Describe(TypeBuilder<LivingBulletLogicDefinition> type);
};

// Combines the identity of a content definition with the reaction fields of
// UnitReactionDefinitions, which PlayerDefinition inherits as well. Many assets come in three
// forms: base, evolved and evolved a second time.
struct MinionDefinition : VersionContentDefinition, UnitReactionDefinitions {
    std::string DisplayName;
    EntityElement Element{};
    Selection<IMinionFamilyDefinition> Family;
    Asset2DKeyDefinition MinionIcon;
    Asset2DKeyDefinition MinionIconEvolved;
    Asset2DKeyDefinition MinionIconEvolved2;
    Asset2DKeyDefinition MinionPortrait;
    bool FamilyDefault = false;
    AssetKeyDefinition HealthBarAsset;
    Asset3DKeyDefinition PrefabAsset;
    Asset3DKeyDefinition PrefabAssetEvolved;
    Asset3DKeyDefinition PrefabAssetEvolved2;
    Selection<IProjectileDefinition> Projectile;
    Selection<IProjectileDefinition> ProjectileEvolved;
    Selection<IProjectileDefinition> ProjectileEvolved2;
    bool DisableProjectileTargeting = false;
    Selection<IAuraDefinition> OptionalAura;
    Selection<IAuraDefinition> OptionalAuraEvolved;
    Selection<IAuraDefinition> OptionalAuraEvolved2;
    Ref<IMinionLogicDefinition> Logic;
    std::vector<PoolableStat> OptionalPoolables;
    // The type is qualified because the member has the same name. Inside the class, the plain name
    // would refer to the member once it is declared, so the type must be looked up in the
    // namespace.
    Ref<Tarnwick::ProjectileUpgradeDefinition> ProjectileUpgradeDefinition;
    Ref<IUnitSpecialActionDefinition> SpecialAction;
    int32_t MaxCount = 0;  // How many the hero gets on unlocking it.
    int32_t MaxPoolCount = 0;
    float AggroRange = 0;
    float MaxDistanceFromOwner = 0;
    float KeepDistanceFromOwner = 0;
    float DeadBodyDuration = 0;
    bool PermanentDeath = false;
    float ResurrectionLength = 0;
    bool ResurrectsInPlace = false;
    bool ResurrectsAtRandomDistance = false;
    float RespawnRange = 0;
    // A share and not an amount: 0.5 with a hero at 200 health gives 100. It starts at 0, so
    // content has to supply a value for the minion to get any health from the hero.
    float HealthMultiplier = 0;  // Of the hero's health.
    float KnockbackResistance = 0;
    float MovementSpeed = 0;
    float ReturningMovementSpeed = 0;
    bool CantBeTargeted = false;
    bool AttackByPhysics = false;
    float AttackPowerMultiplier = 0;  // Of the hero's attack.
    float Force = 0;
    // For example, an empty list with an AttackDuration of 0.9 puts the single strike at 0.3.
    std::vector<float> AttackTimings;  // Empty means one strike, a third into the attack.
    float AttackDuration = 0;
    float AttackRange = 0;
    bool IsRanged = false;
    float CriticalChance = 0;
    // Starts at the neutral factor 1, so a critical hit changes nothing until a larger value is
    // set.
    float CriticalMultiplier = 1;
    bool Unstoppable = false;  // Takes no status but invulnerability and speed-up.
    bool IgnorePlayerTargetingRange = false;
    std::vector<Ref<IStatusDefinition>> StatusesApplyOnAttack;

    static void Describe(TypeBuilder<MinionDefinition> type);
};

// Not a content definition itself: it refers to the minion to spawn and adds how many and how
// often.
struct MinionSpawnerDefinition : SerializableObject {
    Selection<IMinionDefinition> MinionDefinition;
    // Begins with a lower-case letter, unlike the other members, and its FIELD entry must use the
    // same spelling.
    int32_t amountToSpawn = 1;
    float CoolDown = 0;
    bool SpawnOnStart = false;

    static void Describe(TypeBuilder<MinionSpawnerDefinition> type);
};

void RegisterMinionDefinitions();

}  // namespace Tarnwick
