// What a shooter fires, and how a volley is laid out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// The derived types hold data only. One without any field is still meaningful, because its type
// alone says which generator is wanted.
struct AProjectileGeneratorDefinition : SerializableObject {
    static void Describe(TypeBuilder<AProjectileGeneratorDefinition> type);
};

struct AbsoluteProjectileGeneratorDefinition : AProjectileGeneratorDefinition {};

struct BoomerangProjectileGeneratorDefinition : AProjectileGeneratorDefinition {
    // The initial 0 lies outside the stated range, so the data has to supply a value.
    float BoomerangCoefficient = 0;  // Per frame; negative.

    static void Describe(TypeBuilder<BoomerangProjectileGeneratorDefinition> type);
};

// Reflection comes first, so a value-initialised field such as the one below starts with it.
// Reordering the enumerators would change that default.
enum class DirectionStrategy { Reflection, ClosestEnemy };
// Repeats the enumerators by name, so a new one has to be added in both places.
ENUM_NAMES(DirectionStrategy, Reflection, ClosestEnemy);

struct BouncingProjectileGeneratorDefinition : AProjectileGeneratorDefinition {
    DirectionStrategy DirectionStrategy{};
    int32_t ClosestEnemyCount = 0;
    float MaxEnemyDistance = 0;

    static void Describe(TypeBuilder<BouncingProjectileGeneratorDefinition> type);
};

struct ChainProjectileGeneratorDefinition : AProjectileGeneratorDefinition {};

struct CurvingProjectileGeneratorDefinition : AProjectileGeneratorDefinition {};

struct DefaultProjectileGeneratorDefinition : AProjectileGeneratorDefinition {};

struct FanProjectileGeneratorDefinition : AProjectileGeneratorDefinition {};

struct FireworkProjectileGeneratorDefinition : AProjectileGeneratorDefinition {};

struct ForwardProjectileGeneratorDefinition : AProjectileGeneratorDefinition {};

struct MetronomeProjectileGeneratorDefinition : AProjectileGeneratorDefinition {
    // The initial 0 therefore acts as one second. Likewise 0.005 gives 1, while 0.02 is kept as it
    // is.
    float Period = 0;  // Seconds; 0.01 or less means 1.

    static void Describe(TypeBuilder<MetronomeProjectileGeneratorDefinition> type);
};

/// The telegraph before a shot.
struct AimingDefinition {
    Asset3DKeyDefinition AimingVisualAsset;
    float ChargingDuration = 0;

    static void Describe(TypeBuilder<AimingDefinition> type);
};

// Pure data for one kind of shot. Several effects are split into a flag and a value that are
// stored apart, so filling in the value does not set the flag.
struct ProjectileDefinition : VersionContentDefinition {
    Asset3DKeyDefinition PrefabAsset;
    // Starts at 0 and not at a neutral 1, as does ForceMultiplier.
    float AttackMultiplier = 0;
    float ForceMultiplier = 0;
    float Speed = 0;
    float LifeTime = 0;
    // For example, 0 hits one target, 2 hits three, and a negative value still hits one.
    int32_t Piercing = 0;  // It hits Piercing + 1 targets, and at least one.
    int32_t BulletCount = 0;
    float BulletLateralSeparation = 0;
    float DispersionAngle = 0;  // Degrees.
    // Measured from the shooter's forward unless IsDirectionAbsolute is set.
    float DirectionAngleCcw = 0;
    bool IsDirectionAbsolute = false;  // The turn applies to the world's forward, not the shooter's.
    bool Growing = false;
    float GrowAmount = 0;
    Selection<IAoeDefinition> ExplosionDefinition;
    bool AoEOnImpact = false;
    // Because of such self-reference, code that follows this link from projectile to projectile
    // must not assume that the chain ends.
    Selection<IProjectileDefinition> ImpactProjectileDefinition;  // May name this projectile itself.
    bool ProjectileOnImpact = false;
    std::string GeneratorName;                                // Obsolete.
    Ref<IProjectileGeneratorDefinition> ProjectileGenerator;  // None means the default one.
    float FloatGeneratorArgument = 0;                         // Obsolete.
    // Eight bits wide, so the largest count it can hold is 255.
    uint8_t BounceCount = 0;
    std::vector<Ref<IStatusDefinition>> StatusesApplyOnAttack;
    // An empty optional is a different state from a present definition whose ChargingDuration is
    // 0, so test for presence first.
    std::optional<AimingDefinition> AimingDefinition;

    static void Describe(TypeBuilder<ProjectileDefinition> type);
};

void RegisterProjectileDefinitions();

}  // namespace Tarnwick
