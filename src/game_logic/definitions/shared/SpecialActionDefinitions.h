// A unit's extra move beside its ordinary attack. Times are seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// The first value is also the start value: a member declared with empty braces is
// zero-initialized, which gives SpecialAction1. Putting another value in front would change the
// start value of all such members.
enum class SpecialActionAnimation { SpecialAction1, SpecialAction2, SpecialAction3, SpecialAction4 };
// Repeats the values by hand, so a value added to the enum has to be added here too. The same
// holds for the other two enums below.
ENUM_NAMES(SpecialActionAnimation, SpecialAction1, SpecialAction2, SpecialAction3, SpecialAction4);

// Self comes first and so is the target of an area action that names none.
enum class AoeTarget { Self, Player };
ENUM_NAMES(AoeTarget, Self, Player);

// Front comes first and so is the start value of SpawnStyle in SpawnEnemySpecialActionDefinition.
enum class SpawnPattern { Front, Circle, Behind };
ENUM_NAMES(SpawnPattern, Front, Circle, Behind);

// The common root. It holds no fields, not even a cooldown, because the kinds differ in how they
// split their time.
struct ASpecialActionDefinition : SerializableObject {
    static void Describe(TypeBuilder<ASpecialActionDefinition> type);
};

/// Charges, takes effect, calms down, then cools down.
struct APhasedSpecialActionDefinition : ASpecialActionDefinition {
    // The stages follow one another. With a charge of 1, a calming of 0.5 and a cooldown of 4, the
    // effect comes at 1 s, the calming ends at 1.5 s and the cooldown at 5.5 s.
    float ChargeDuration = 0;
    float CalmingDuration = 0;
    float Cooldown = 0;

    static void Describe(TypeBuilder<APhasedSpecialActionDefinition> type);
};

/// An enemy aims, draws a line and runs along it.
struct AimedChargeSpecialActionDefinition : ASpecialActionDefinition {
    float AimingTime = 0;
    float LineDrawingTime = 0;
    float WindDownTime = 0;
    float AbilityCooldown = 0;
    // A limit on turning: at 90, a half turn takes at least 2 s.
    float MaxDegreesPerSecond = 0;
    float MaxDistance = 0;
    // Bounds the same distance as MaxDistance, so it must not be the larger of the two, or no
    // distance fits.
    float MinDistance = 0;
    float SpeedAdded = 0;
    bool UseChargeAnimation = false;

    static void Describe(TypeBuilder<AimedChargeSpecialActionDefinition> type);
};

// Uses the phased times: the area appears once the charge is over, and the calming and the
// cooldown follow.
struct AoeSpecialActionDefinition : APhasedSpecialActionDefinition {
    Selection<IAoeDefinition> Definition;
    AoeTarget Target{};
    bool FollowTarget = false;
    SpecialActionAnimation Animation{};

    static void Describe(TypeBuilder<AoeSpecialActionDefinition> type);
};

/// A minion draws the enemies around it to itself.
struct AreaTauntSpecialActionDefinition : ASpecialActionDefinition {
    float Radius = 0;
    // A separate field from the one in the phased base, which this type does not derive from; it
    // starts at 1 and not 0.
    float Cooldown = 1;
    float AimingTime = 1;
    // A step within ChannelTime, so it has to stay above 0 and well below it. With the start
    // values, 0.1 goes ten times into 1.
    float ChannelTick = 0.1f;
    float ChannelTime = 1;
    float GetUpTime = 1.3f;
    // May hold several statuses, or none at all, as an empty list is the start value.
    std::vector<Ref<IStatusDefinition>> StatusesApplyOnSelf;
    Selection<IAoeDefinition> StartChannelAoe;
    // Its start value equals GetUpTime and StopChannelAoeDelay, but the three are independent:
    // changing one leaves the others at 1.3.
    float StartChannelAoeDelay = 1.3f;
    Selection<IAoeDefinition> StopChannelAoe;
    float StopChannelAoeDelay = 1.3f;
    float AoeOffset = 0;

    static void Describe(TypeBuilder<AreaTauntSpecialActionDefinition> type);
};

/// One scripted hit.
struct BaseAttackSpecialActionDefinition : APhasedSpecialActionDefinition {
    bool PlayAttackAnimation = false;
    bool TargetPlayer = false;
    bool TrackTarget = false;
    // An integer, unlike the float multipliers of the other actions, so 1.5 cannot be expressed.
    // It starts at 0.
    int32_t DamageMultiplier = 0;
    int32_t ForceOverride = 0;
    EntityElement Element{};
    SpecialActionAnimation Animation{};

    static void Describe(TypeBuilder<BaseAttackSpecialActionDefinition> type);
};

/// A minion dashes, hurting what it touches.
struct ChargeSpecialActionDefinition : ASpecialActionDefinition {
    float ChargeRange = 0;
    float ReadyingTime = 0;
    float ChargeSpeed = 0;
    float Force = 0;
    float AttackMul = 0;
    float RecoveryTime = 0;
    float AbilityCooldown = 0;

    static void Describe(TypeBuilder<ChargeSpecialActionDefinition> type);
};

/// Only waits.
struct CooldownSpecialActionDefinition : ASpecialActionDefinition {
    float CooldownTime = 0;

    static void Describe(TypeBuilder<CooldownSpecialActionDefinition> type);
};

struct FireBreathSpecialActionDefinition : ASpecialActionDefinition {
    // Sets the reach, while FireTime and InnerFireTime set how much is fired. A FireTime of 2 with
    // an InnerFireTime of 0.5 leaves room for about four projectiles.
    float FireRange = 0;
    float AimingTime = 0;
    float FireTime = 0;
    float InnerFireTime = 0;  // Between two projectiles.
    float AbilityCooldown = 0;
    Selection<IProjectileDefinition> Projectile;

    static void Describe(TypeBuilder<FireBreathSpecialActionDefinition> type);
};

/// A minion dashes out and back, hidden behind its projectile.
struct HeadChargeSpecialActionDefinition : ASpecialActionDefinition {
    float ChargeRange = 0;
    float ReadyingTime = 0;
    float ChargeSpeed = 0;
    // Lies between the way out and the way back, so it adds to the length of the whole move.
    float IdleTimeInCharge = 0;
    float Force = 0;
    float AttackMul = 0;
    bool HasExplosion = false;
    float ExplosionRadius = 0;  // Obsolete.
    float RecoveryTime = 0;
    float AbilityCooldown = 0;
    Selection<IProjectileDefinition> Projectile;  // Needs a curving generator.
    Selection<IAoeDefinition> Aoe;

    static void Describe(TypeBuilder<HeadChargeSpecialActionDefinition> type);
};

struct LaserSpecialActionDefinition : APhasedSpecialActionDefinition {
    Asset3DKeyDefinition PrefabAsset;
    // Counts, like AttackTiming, only while UseOwnerAttackStats is false; otherwise the unit's own
    // values replace both.
    float MaxRange = 0;
    float AttackTiming = 0;
    float DamageMult = 0;
    bool TargetPlayer = false;
    bool UseOwnerAttackStats = false;  // Reach and timing are the unit's own.

    static void Describe(TypeBuilder<LaserSpecialActionDefinition> type);
};

// Wraps several actions into one, so that a unit with room for a single action can have more.
struct MultipleSpecialActionDefinition : ASpecialActionDefinition {
    // The order matters in both modes. Without Cycle it is a priority: if the first and the third
    // entry can be used, the first is taken. With Cycle it is the sequence, and a usable third
    // entry still waits for the second. A CooldownSpecialActionDefinition among the entries then
    // makes a pause.
    std::vector<Ref<IUnitSpecialActionDefinition>> ActionDefinitions;
    bool Cycle = false;  // Strictly in turn; otherwise the first that can be used.

    static void Describe(TypeBuilder<MultipleSpecialActionDefinition> type);
};

struct ShootSpecialActionDefinition : APhasedSpecialActionDefinition {
    Selection<IProjectileDefinition> Definition;
    bool PlayShootingAnimation = false;
    bool TargetPlayer = false;
    SpecialActionAnimation Animation{};
    bool TurnToTarget = false;
    // Empty means that no range is set here, which is not the same as 0.
    std::optional<float> MaxAttackRange;

    static void Describe(TypeBuilder<ShootSpecialActionDefinition> type);
};

struct SpawnEnemySpecialActionDefinition : ASpecialActionDefinition {
    float AbilityCooldown = 0;
    float SpawningDuration = 0;
    float ChargingDuration = 0;
    int32_t SpawnAmount = 0;
    float SpawnDistance = 0;
    Selection<IEnemyDefinition> EnemyToSpawn;
    // Starts at 0 and not at the neutral 1, as does HealthScaleMultiplier, so both should be set
    // with the enemy.
    float AttackScaleMultiplier = 0;
    float HealthScaleMultiplier = 0;
    SpawnPattern SpawnStyle{};
    SpecialActionAnimation Animation{};

    static void Describe(TypeBuilder<SpawnEnemySpecialActionDefinition> type);
};

// Names only the minion. It has no timing or count of its own.
struct SpawnMinionsSpecialActionDefinition : ASpecialActionDefinition {
    Selection<IMinionDefinition> MinionToSpawn;

    static void Describe(TypeBuilder<SpawnMinionsSpecialActionDefinition> type);
};

struct TelekinesisPullSpecialActionDefinition : ASpecialActionDefinition {
    float FireRange = 0;
    float AimingTime = 0;
    float FireTime = 0;
    float AbilityCooldown = 0;
    float Force = 0;
    Selection<IProjectileDefinition> Projectile;  // Optional.

    static void Describe(TypeBuilder<TelekinesisPullSpecialActionDefinition> type);
};

struct TeleportSpecialActionDefinition : APhasedSpecialActionDefinition {
    float MaxDistanceToPlayer = 0;  // It is usable only within this.
    // With MaxDistance it forms a band, so it must not exceed it. This is separate from
    // MaxDistanceToPlayer, which decides whether the action may start at all.
    float MinDistance = 0;
    float MaxDistance = 0;
    float MinEdgeDistance = 0;
    bool EliteSpawnPosition = false;
    SpecialActionAnimation DisappearAnimation{};
    SpecialActionAnimation AppearAnimation{};
    std::string TeleportHereVisualKey;
    std::string TeleportAwayVisualKey;
    bool TurnToPlayer = false;

    static void Describe(TypeBuilder<TeleportSpecialActionDefinition> type);
};

/// Has no action: a unit given it has none.
struct UniversalAttackSpecialActionDefinition : ASpecialActionDefinition {};

// Has to run before a special action is looked up by its registered type.
void RegisterSpecialActionDefinitions();

}  // namespace Tarnwick
