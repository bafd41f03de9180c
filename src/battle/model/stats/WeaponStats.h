// What an attacker releases. Each owner builds its own records, which abilities then change in place; entities refer to
// them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/Fwd.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// None comes first and so has the value 0, which is what the empty initialiser in HexStats yields.
// A new member belongs in ENUM_NAMES too, and in ByEvolution, which treats a value it does not
// know as the base.
enum class EvolutionType { None, Evolution1, Evolution2 };
ENUM_NAMES(EvolutionType, None, Evolution1, Evolution2);

/// The one of three values that belongs to an evolution.
template <class T>
const T& ByEvolution(EvolutionType evolution, const T& base, const T& first, const T& second) {
    // Nothing falls back to the base: with Evolution2 the second value is returned even if it is
    // null or empty. The result refers to one of the arguments, so a temporary passed in must not
    // be used through it after the full expression.
    return evolution == EvolutionType::Evolution2 ? second : evolution == EvolutionType::Evolution1 ? first : base;
}

/// Passes over the kinds that this battle cannot convert.
StatusList ConvertStatuses(const std::vector<Ref<IStatusDefinition>>& definitions, IStatusFactory& statuses);
/// Abilities write to an upgrade, so each record has a copy of its own.
Ref<ProjectileUpgradeDefinition> CopyOf(const Ref<ProjectileUpgradeDefinition>& upgrade);

// Object is a virtual base, so a type that joins this with another branch deriving virtually from
// Object has one Object part, not two.
struct IAttackStats : virtual Object {
    float AttackRange = 0;
    float AttackRangeSqr = 0;          // Not recomputed when the range changes.
    std::vector<float> AttackTimings;  // Seconds into an attack at which its hits land.

    static void Describe(TypeBuilder<IAttackStats> type);
};

// Serves both as the explosion of a projectile and as the areas of a hex, those of its curse mark
// included.
struct AoeStats : Object {
    AoeStats(const IAoeDefinition& definition, IStatusFactory& statuses);

    /// None for an empty selection.
    static Ref<AoeStats> Create(const Selection<IAoeDefinition>& aoe, IStatusFactory& statuses);

    int64_t Id = 0;
    std::string Name;
    std::string PrefabAssetKey;
    float Radius = 0;
    float AttackMul = 0;
    float ForceMul = 0;
    float AdditionalBaseAttack = 0;
    float AdditionalBaseForce = 0;
    float AttackTiming = 0;
    bool DamageOverTime = false;
    float VisualDuration = 0;
    StatusList StatusesApplyOnAttack{};
    std::string GeneratorName;
    Ref<IAoeOptionalData> OptionalData;
    TargetSide TargetSide{};
    bool Growing = false;
    float GrowAmount = 0;
    // Having no value is a state of its own, distinct from an indicator with default contents.
    std::optional<AoeIndicator> Indicator;

    static void Describe(TypeBuilder<AoeStats> type);
};

/// The telegraph shown while a shot builds up.
struct AimingStats : Object {
    explicit AimingStats(const AimingDefinition& definition);

    std::string AimingVisualAddressable;
    float ChargingDuration = 0;

    static void Describe(TypeBuilder<AimingStats> type);
};

struct ProjectileStats : Object {
    ProjectileStats(const IProjectileDefinition& definition, IStatusFactory& statuses,
                    IProjectileGeneratorFactory& generators);

    /// None for an empty selection. Throws when impact projectiles form a ring of two or more.
    static Ref<ProjectileStats> Create(const Selection<IProjectileDefinition>& projectile, IStatusFactory& statuses,
                                       IProjectileGeneratorFactory& generators);

    /// What an impact releases; it may be this record.
    Ref<ProjectileStats> ImpactProjectileStats() { return releasesItself ? Ref(this) : impactProjectile; }

    int64_t Id = 0;
    std::string Name;
    std::string PrefabAssetKey;
    int32_t BulletCount = 0;
    float LateralSeparation = 0;
    float DispersionAngle = 0;
    float DirectionAngle = 0;
    bool IsDirectionAbsolute = false;
    float AttackMultiplier = 0;
    float ForceMultiplier = 0;
    EntityElement Element{};
    float Speed = 0;
    float LifeTime = 0;
    int32_t Piercing = 0;
    bool Growing = false;
    float GrowAmount = 0;
    // Copied from the definition on its own, as is ProjectileOnImpact. Neither flag is derived
    // from whether AoeStats or the impact projectile is there, so test the Ref before using it.
    bool AoeOnImpact = false;
    Ref<Tarnwick::AoeStats> AoeStats;
    bool ProjectileOnImpact = false;
    float AoeRadius = 0;  // Obsolete.
    // Like AoeRadius, these two stay 0 after construction; the constructor puts the explosion into
    // AoeStats.
    float AoeAttackMul = 0;
    float AoeForceMul = 0;
    Ref<IProjectileGenerator> Generator;
    StatusList StatusesApplyOnAttack{};
    uint8_t BounceCount = 0;
    Ref<Tarnwick::AimingStats> AimingStats;

    static void Describe(TypeBuilder<ProjectileStats> type);

private:
    // Null in two cases: nothing is released, or the projectile releases itself.
    // ImpactProjectileStats() tells them apart, so read it through that method.
    Ref<ProjectileStats> impactProjectile;
    bool releasesItself = false;  // A Ref to itself would never be freed.
};

struct AuraWaveStats : Object {
    AuraWaveStats(const AuraWave& definition, IStatusFactory& statuses);

    Asset3DKeyDefinition WaveVisual;
    float DamageMultiplier = 0;
    float ForceMultiplier = 0;
    float HealMultiplier = 0;
    int32_t BonusDamage = 0;
    int32_t BonusHeal = 0;
    float BonusForce = 0;
    float WaveDuration = 0;
    bool StatusTargetsFriendly = false;
    StatusList StatusToApply{};
    bool PhysicsBased = false;
    float RangeFrom = 0;
    float RangeTo = 0;
    EntityElement Element{};

    static void Describe(TypeBuilder<AuraWaveStats> type);
};

struct AuraStats : Object {
    AuraStats(const IAuraDefinition& definition, IStatusFactory& statuses);

    /// None for an empty selection.
    static Ref<AuraStats> Create(const Selection<IAuraDefinition>& aura, IStatusFactory& statuses);

    std::string Name;
    Asset3DKeyDefinition BaseVisual;
    float VisualRange = 0;
    float RangeMultiplier = 0;
    float AttackWaveMultiplier = 0;
    float CycleDuration = 0;
    float OwnerAttackSpeed = 0;
    std::vector<float> WaveTimings;
    std::vector<Ref<AuraWaveStats>> WaveVisuals;
    bool KeepOwnerRotation = false;

    static void Describe(TypeBuilder<AuraStats> type);
};

// The inherited attack fields are set in the constructor's body, because members of a base cannot
// stand in the initialiser list of a derived class.
struct LaserStats : IAttackStats {
    LaserStats(std::string prefabKey, float range, float timing, float damageMult, bool useOwnerAttackStats);

    std::string PrefabKey;
    float DamageMult = 0;
    bool UseOwnerAttackStats = false;

    static void Describe(TypeBuilder<LaserStats> type);
};

// Has a range and timings of its own and does not derive from IAttackStats, so code that takes an
// IAttackStats cannot be given a hex. The stages lie side by side, and Evolution selects among
// them.
struct HexStats : Object {
    HexStats(const IHexDefinition& definition, int32_t heroAttack, IStatusFactory& statuses,
             IProjectileGeneratorFactory& generators);

    // The reciprocal of the attack duration: 0.5 gives 2. It is worked out on each call and so
    // follows changes to AttackDuration. With IEEE floats a duration of 0, the initial value,
    // gives infinity.
    float AttackSpeed() const { return 1 / AttackDuration; }
    // Of the current evolution.
    const std::string& GetWeaponSound() const;
    const Ref<ProjectileStats>& GetProjectile() const;
    // Covers the hex's own areas. Those of the curse mark are separate fields, to be chosen by
    // Evolution in the same way.
    const Ref<AoeStats>& GetAoe() const { return ByEvolution(Evolution, Aoe, EvolvedAoe1, EvolvedAoe2); }

    int64_t Id = 0;
    std::string Name;
    std::string HexIconAssetKey;
    std::string HexIconAssetKeyEvolved;
    std::string HexIconAssetKeyEvolved2;
    std::string WeaponSoundAddressable;
    std::string EvolvedWeaponSoundAddressable1;
    std::string EvolvedWeaponSoundAddressable2;
    Ref<ProjectileStats> Projectile;
    Ref<ProjectileStats> EvolvedProjectile1;
    Ref<ProjectileStats> EvolvedProjectile2;
    Ref<AoeStats> Aoe;
    Ref<AoeStats> EvolvedAoe1;
    Ref<AoeStats> EvolvedAoe2;
    float AoeAccuracyMinRange = 0;
    float AoeAccuracyMaxRange = 0;
    // When this is curse mark data, the constructor builds the areas it names into the three
    // fields below.
    Ref<IAoeOptionalData> OptionalAoeData;
    Ref<AoeStats> OptionalAoeDefinition;  // The curse mark's areas.
    Ref<AoeStats> OptionalEvolvedAoe1Definition;
    Ref<AoeStats> OptionalEvolvedAoe2Definition;
    float ProjectileTime = 0;
    std::string ProjectileAddressable;
    std::string EvolvedProjectileAddressable1;
    std::string EvolvedProjectileAddressable2;
    bool DisableProjectileTargeting = false;
    float AttackRange = 0;
    float AttackRangeSqr = 0;
    EntityElement Element{};
    // The type is qualified because the member has the same name. Null when the hex has no
    // upgrade.
    Ref<Tarnwick::ProjectileUpgradeDefinition> ProjectileUpgradeDefinition;
    // The getters read this on each call, so a change takes effect at once and no record has to be
    // rebuilt.
    EvolutionType Evolution{};
    Ref<IAbilityTreeDefinition> HexTree;
    float AttackDuration = 0;
    float OptionalVisualAttackDuration = 0;
    std::vector<float> AttackTimings;
    // Comes from the hero's attack given to the constructor, not from the hex definition.
    float Attack = 0;

    static void Describe(TypeBuilder<HexStats> type);
};

}  // namespace Tarnwick
