// What an enemy is. It names its looks and rank; its archetype, which many share, holds every combat value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct AEnemyLogicDefinition : SerializableObject {
    static void Describe(TypeBuilder<AEnemyLogicDefinition> type);
};

struct DefaultEnemyLogicDefinition : AEnemyLogicDefinition {};

struct BulldozerEnemyLogicDefinition : AEnemyLogicDefinition {};

/// Keeps within a band of distance.
struct CowardEnemyLogicDefinition : AEnemyLogicDefinition {
    float MaxRange = 0;
    float MinRange = 0;

    static void Describe(TypeBuilder<CowardEnemyLogicDefinition> type);
};

/// Moves without the navigation mesh.
struct GhostEnemyLogicDefinition : AEnemyLogicDefinition {
    bool MovesInStraightLine = false;

    static void Describe(TypeBuilder<GhostEnemyLogicDefinition> type);
};

struct SpecialActionOnlyEnemyLogicDefinition : AEnemyLogicDefinition {
    bool TurnToPlayer = false;

    static void Describe(TypeBuilder<SpecialActionOnlyEnemyLogicDefinition> type);
};

struct SpawnOverrideDefinition {
    float MinSpawnDistance = 0;
    float MaxSpawnDistance = 0;

    static void Describe(TypeBuilder<SpawnOverrideDefinition> type);
};

struct EnemyCombatValues : UnitReactionDefinitions {
    std::vector<PoolableStat> OptionalPoolables;
    int32_t Health = 0;
    float KnockbackResistance = 0;
    float MovementSpeed = 0;
    float AggroRange = 0;
    int32_t AttackPower = 0;
    float Force = 0;
    bool AttacksByPhysics = false;
    std::vector<float> AttackTimings;
    float AttackDuration = 0;
    float AttackCooldown = 0;
    float AttackRange = 0;
    bool IsRanged = false;
    Selection<IProjectileDefinition> Projectile;
    Selection<IAuraDefinition> OptionalAura;
    float DefaultDropXp = 0;
    float DefaultDropGoldMin = 0;
    float DefaultDropGoldMax = 0;
    bool TargetsPlayerOnly = false;
    bool StopWhileAttacking = false;
    bool Unstoppable = false;
    bool AbilityOnly = false;         // Makes no base attacks.
    bool ReceiveEliteDamage = false;  // The hero's boss-damage bonus applies.
    std::optional<float> OverrideDeathTime;
    std::vector<DropMappedItem> DefaultDrops;
    std::vector<Ref<IStatusDefinition>> StatusesApplyOnAttack;
    Ref<IEnemyLogicDefinition> Logic;
    Ref<IUnitSpecialActionDefinition> SpecialAction;

    static void Describe(TypeBuilder<EnemyCombatValues> type);
};

struct EnemyArchetypeDefinition : VersionContentDefinition, EnemyCombatValues {
    bool IgnoreRespawn = false;  // Never brought back near the hero when left behind.
    std::optional<SpawnOverrideDefinition> SpawnOverride;
    bool DisableInitialThinkingCooldown = false;

    static void Describe(TypeBuilder<EnemyArchetypeDefinition> type);
};

enum class EnemyType { Enemy, Elite, Boss };
ENUM_NAMES(EnemyType, Enemy, Elite, Boss);

/// Older data holds combat values here too. They are read and written, but only the archetype's count.
struct EnemyDefinition : VersionContentDefinition, EnemyCombatValues {
    Selection<IEnemyArchetypeDefinition> Archetype;
    std::string DisplayName;
    Asset2DKeyDefinition EnemyIcon;
    Asset3DKeyDefinition PrefabAsset;
    AssetKeyDefinition HealthBarAsset;
    EnemyType Type{};
    EntityElement Element{};
    float AttackTiming = 0;  // Obsolete.

    static void Describe(TypeBuilder<EnemyDefinition> type);
};

void RegisterEnemyDefinitions();

}  // namespace Tarnwick
