/*
 * Builds the records a battle works with: areas, projectiles, auras, lasers, and the hexes that
 * bundle several of these. Data flows one way, from constructor arguments into fields: plain
 * values are copied, statuses pass through the status factory, and nested selections are built by
 * the static Create functions. HexStats sits at the top and builds its base and evolved
 * projectiles and areas together, so its getters only have to pick one by the current evolution. A
 * projectile may contain a further projectile, which makes that construction recursive. The
 * Describe functions register the members of the records with the runtime type information.
 */
#include "battle/model/stats/WeaponStats.h"

#include "battle/model/ConversionFactory.h"
#include "battle/model/UnitStrategies.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/Errors.h"
#include "runtime/Guards.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// The result can be shorter than the definitions, since some kinds are passed over, so an index
// into one list says nothing about the other. Areas, projectiles and aura waves convert their
// statuses through here.
StatusList ConvertStatuses(const std::vector<Ref<IStatusDefinition>>& definitions, IStatusFactory& statuses) {
    return statuses.CreateAll<StatusList>(definitions);
}

// Duplicates the object behind the Ref, not just the Ref. A null upgrade stays null, so a hex
// without one needs no check before the call.
Ref<ProjectileUpgradeDefinition> CopyOf(const Ref<ProjectileUpgradeDefinition>& upgrade) {
    return upgrade ? Make<ProjectileUpgradeDefinition>(*upgrade) : nullptr;
}

// LaserStats takes these three in through Base<IAttackStats>() in its own Describe, so a member
// added here need not be repeated there.
void IAttackStats::Describe(TypeBuilder<IAttackStats> type) {
    type.Fields(FIELD(AttackRange), FIELD(AttackRangeSqr), FIELD(AttackTimings));
}

// A member added to the struct has to be listed here too before the type description knows of it;
// filling it is a separate step in the constructor.
void AoeStats::Describe(TypeBuilder<AoeStats> type) {
    type.Fields(FIELD(Id), FIELD(Name), FIELD(PrefabAssetKey), FIELD(Radius), FIELD(AttackMul), FIELD(ForceMul),
                FIELD(AdditionalBaseAttack), FIELD(AdditionalBaseForce), FIELD(AttackTiming), FIELD(DamageOverTime),
                FIELD(VisualDuration), FIELD(StatusesApplyOnAttack), FIELD(GeneratorName), FIELD(OptionalData),
                FIELD(TargetSide), FIELD(Growing), FIELD(GrowAmount), FIELD(Indicator));
}

AoeStats::AoeStats(const IAoeDefinition& definition, IStatusFactory& statuses) {
    Id = definition.Id;
    Name = definition.Name;
    PrefabAssetKey = definition.PrefabAsset;
    Radius = definition.Radius;
    AttackMul = definition.AttackMul;
    ForceMul = definition.ForceMul;
    AdditionalBaseAttack = definition.AdditionalBaseAttack;
    AdditionalBaseForce = definition.AdditionalBaseForce;
    AttackTiming = definition.AttackTiming;
    DamageOverTime = definition.DamageOverTime;
    VisualDuration = definition.VisualDuration;
    // The definitions only describe the statuses, so they cannot be assigned like the values
    // around them; the record holds what the factory makes of them.
    StatusesApplyOnAttack = ConvertStatuses(definition.StatusesApplyOnAttack, statuses);
    GeneratorName = definition.GeneratorName;
    // Assigned as a Ref, so the record and the definition point to the same data object. CopyOf is
    // the pattern to follow where a record needs an object of its own.
    OptionalData = definition.OptionalData;
    TargetSide = definition.TargetSide;
    Growing = definition.Growing;
    GrowAmount = definition.GrowAmount;
    Indicator = definition.Indicator;
}

Ref<AoeStats> AoeStats::Create(const Selection<IAoeDefinition>& aoe, IStatusFactory& statuses) {
    // Get is reached only for a selection that holds something, and its result is tested again on
    // the next line, so a selection that resolves to nothing gives null just like an empty one.
    const auto definition = aoe.IsEmpty() ? nullptr : aoe.Get();
    return definition ? Make<AoeStats>(*definition, statuses) : nullptr;
}

void AimingStats::Describe(TypeBuilder<AimingStats> type) {
    type.Fields(FIELD(AimingVisualAddressable), FIELD(ChargingDuration));
}

// ProjectileStats calls this only when its definition has an aiming part; a projectile without one
// keeps a null AimingStats.
AimingStats::AimingStats(const AimingDefinition& definition) {
    AimingVisualAddressable = definition.AimingVisualAsset;
    ChargingDuration = definition.ChargingDuration;
}

// ImpactProjectileStats is registered as a property because it is worked out from two private
// members, which are not listed themselves.
void ProjectileStats::Describe(TypeBuilder<ProjectileStats> type) {
    type.Fields(PROPERTY(ImpactProjectileStats), FIELD(Id), FIELD(Name), FIELD(PrefabAssetKey), FIELD(BulletCount),
                FIELD(LateralSeparation), FIELD(DispersionAngle), FIELD(DirectionAngle), FIELD(IsDirectionAbsolute),
                FIELD(AttackMultiplier), FIELD(ForceMultiplier), FIELD(Element), FIELD(Speed), FIELD(LifeTime),
                FIELD(Piercing), FIELD(Growing), FIELD(GrowAmount), FIELD(AoeOnImpact), FIELD(AoeStats),
                FIELD(ProjectileOnImpact), FIELD(AoeRadius), FIELD(AoeAttackMul), FIELD(AoeForceMul), FIELD(Generator),
                FIELD(StatusesApplyOnAttack), FIELD(BounceCount), FIELD(AimingStats));
}

// Through Create, this constructor is entered again for the impact projectile, so one call can
// build a whole chain. The innermost record is finished first.
ProjectileStats::ProjectileStats(const IProjectileDefinition& definition, IStatusFactory& statuses,
                                 IProjectileGeneratorFactory& generators) {
    Id = definition.Id;
    Name = definition.Name;
    PrefabAssetKey = definition.PrefabAsset;
    BulletCount = definition.BulletCount;
    LateralSeparation = definition.BulletLateralSeparation;
    DispersionAngle = definition.DispersionAngle;
    DirectionAngle = definition.DirectionAngleCcw;
    IsDirectionAbsolute = definition.IsDirectionAbsolute;
    AttackMultiplier = definition.AttackMultiplier;
    ForceMultiplier = definition.ForceMultiplier;
    Speed = definition.Speed;
    LifeTime = definition.LifeTime;
    Piercing = definition.Piercing;
    Growing = definition.Growing;
    GrowAmount = definition.GrowAmount;
    AoeOnImpact = definition.AoEOnImpact;
    // The qualified name is needed because inside this struct AoeStats means the member, which
    // hides the type. AimingStats below is qualified for the same reason.
    AoeStats = Tarnwick::AoeStats::Create(definition.ExplosionDefinition, statuses);
    ProjectileOnImpact = definition.ProjectileOnImpact;
    // A projectile may name itself as its impact. With Id 7 and an impact selection of 7 the flag
    // is set, impactProjectile stays null, and ImpactProjectileStats() answers with this very
    // record. Going through Create instead would start on definition 7 again and again until the
    // depth limit throws. The emptiness test comes first so that an unset selection does not count
    // as a match.
    releasesItself =
        !definition.ImpactProjectileDefinition.IsEmpty() && definition.ImpactProjectileDefinition == definition.Id;
    if (!releasesItself) impactProjectile = Create(definition.ImpactProjectileDefinition, statuses, generators);
    // A projectile without a generator definition gets the default one, so the factory is handed a
    // definition in either case. The cast gives both branches of the conditional the same Ref
    // type.
    Generator =
        generators.Create(definition.ProjectileGenerator
                              ? definition.ProjectileGenerator
                              : Ref<IProjectileGeneratorDefinition>(Make<DefaultProjectileGeneratorDefinition>()));
    StatusesApplyOnAttack = ConvertStatuses(definition.StatusesApplyOnAttack, statuses);
    BounceCount = definition.BounceCount;
    if (definition.AimingDefinition) AimingStats = Make<Tarnwick::AimingStats>(*definition.AimingDefinition);
}

Ref<ProjectileStats> ProjectileStats::Create(const Selection<IProjectileDefinition>& projectile,
                                             IStatusFactory& statuses, IProjectileGeneratorFactory& generators) {
    // This lookup and the null return come before the depth counter, so the end of a chain is
    // reached without touching it.
    const auto definition = projectile.IsEmpty() ? nullptr : projectile.Get();
    if (!definition) return nullptr;

    constexpr int longestChain = 32;
    // Counts the Create calls now nested on this thread. It has to outlive the single call, since
    // each level of the recursion is a new one. Being thread_local, it keeps builds on different
    // threads out of each other's count.
    static thread_local int depth = 0;
    // Declared ahead of the increment so that it also runs when the next line throws. Each level
    // takes back the one it added, and the counter is back at its old value whether the call ends
    // by return or by exception.
    const Finally leave([] { --depth; });
    // The outermost call makes depth 1, so 32 nested projectiles pass and the 33rd throws. A ring
    // from 7 to 8 and back to 7 gets there because each turn adds two levels. The limit is on
    // length, not on repeated ids, so a straight chain of 33 projectiles throws as well.
    if (++depth > longestChain) throw InvalidOperationException("The impacts of " + definition->Name + " form a ring");
    return Make<ProjectileStats>(*definition, statuses, generators);
}

void AuraWaveStats::Describe(TypeBuilder<AuraWaveStats> type) {
    type.Fields(FIELD(WaveVisual), FIELD(DamageMultiplier), FIELD(ForceMultiplier), FIELD(HealMultiplier),
                FIELD(BonusDamage), FIELD(BonusHeal), FIELD(BonusForce), FIELD(WaveDuration),
                FIELD(StatusTargetsFriendly), FIELD(StatusToApply), FIELD(PhysicsBased), FIELD(RangeFrom),
                FIELD(RangeTo), FIELD(Element));
}

AuraWaveStats::AuraWaveStats(const AuraWave& definition, IStatusFactory& statuses) {
    WaveVisual = definition.WaveVisual;
    DamageMultiplier = definition.DamageMultiplier;
    ForceMultiplier = definition.ForceMultiplier;
    HealMultiplier = definition.HealMultiplier;
    BonusDamage = definition.BonusDamage;
    BonusHeal = definition.BonusHeal;
    BonusForce = definition.BonusForce;
    WaveDuration = definition.WaveDuration;
    StatusTargetsFriendly = definition.StatusTargetsFriendly;
    StatusToApply = ConvertStatuses(definition.StatusToApply, statuses);
    PhysicsBased = definition.PhysicsBased;
    RangeFrom = definition.RangeFrom;
    RangeTo = definition.RangeTo;
    Element = definition.Element;
}

void AuraStats::Describe(TypeBuilder<AuraStats> type) {
    type.Fields(FIELD(Name), FIELD(BaseVisual), FIELD(VisualRange), FIELD(RangeMultiplier), FIELD(AttackWaveMultiplier),
                FIELD(CycleDuration), FIELD(OwnerAttackSpeed), FIELD(WaveTimings), FIELD(WaveVisuals),
                FIELD(KeepOwnerRotation));
}

// OwnerAttackSpeed is the one field not set here; it keeps its initial 0.
AuraStats::AuraStats(const IAuraDefinition& definition, IStatusFactory& statuses) {
    Name = definition.Name;
    BaseVisual = definition.BaseVisual;
    VisualRange = definition.VisualRange;
    RangeMultiplier = definition.RangeMultiplier;
    AttackWaveMultiplier = definition.AttackWaveMultiplier;
    CycleDuration = definition.CycleDuration;
    WaveTimings = definition.WaveTimings;
    // Each entry becomes a record of its own, in the order of the definition, so position i here
    // matches position i there.
    for (const auto& wave : definition.WaveVisuals) WaveVisuals.push_back(Make<AuraWaveStats>(wave, statuses));
    KeepOwnerRotation = definition.KeepOwnerRotation;
}

Ref<AuraStats> AuraStats::Create(const Selection<IAuraDefinition>& aura, IStatusFactory& statuses) {
    const auto definition = aura.IsEmpty() ? nullptr : aura.Get();
    return definition ? Make<AuraStats>(*definition, statuses) : nullptr;
}

void LaserStats::Describe(TypeBuilder<LaserStats> type) {
    type.Base<IAttackStats>().Fields(FIELD(PrefabKey), FIELD(DamageMult), FIELD(UseOwnerAttackStats));
}

// Built from loose values instead of a definition. The square is worked out once: a range of 6 is
// stored as 6 and 36, so a distance check can compare squares without taking a root. The single
// timing becomes a list of one entry, since IAttackStats allows several hits in an attack.
LaserStats::LaserStats(std::string prefabKey, float range, float timing, float damageMult, bool useOwnerAttackStats) {
    PrefabKey = std::move(prefabKey);
    AttackRange = range;
    AttackRangeSqr = range * range;
    AttackTimings = {timing};
    DamageMult = damageMult;
    UseOwnerAttackStats = useOwnerAttackStats;
}

// AttackSpeed is a property because it is computed from AttackDuration on each read and has no
// field behind it.
void HexStats::Describe(TypeBuilder<HexStats> type) {
    type.Fields(PROPERTY(AttackSpeed), FIELD(Id), FIELD(Name), FIELD(HexIconAssetKey), FIELD(HexIconAssetKeyEvolved),
                FIELD(HexIconAssetKeyEvolved2), FIELD(WeaponSoundAddressable), FIELD(EvolvedWeaponSoundAddressable1),
                FIELD(EvolvedWeaponSoundAddressable2), FIELD(Projectile), FIELD(EvolvedProjectile1),
                FIELD(EvolvedProjectile2), FIELD(Aoe), FIELD(EvolvedAoe1), FIELD(EvolvedAoe2),
                FIELD(AoeAccuracyMinRange), FIELD(AoeAccuracyMaxRange), FIELD(OptionalAoeData),
                FIELD(OptionalAoeDefinition), FIELD(OptionalEvolvedAoe1Definition),
                FIELD(OptionalEvolvedAoe2Definition), FIELD(ProjectileTime), FIELD(ProjectileAddressable),
                FIELD(EvolvedProjectileAddressable1), FIELD(EvolvedProjectileAddressable2),
                FIELD(DisableProjectileTargeting), FIELD(AttackRange), FIELD(AttackRangeSqr), FIELD(Element),
                FIELD(ProjectileUpgradeDefinition), FIELD(Evolution), FIELD(HexTree), FIELD(AttackDuration),
                FIELD(OptionalVisualAttackDuration), FIELD(AttackTimings), FIELD(Attack));
}

// Evolution is not assigned and stays None, so a new hex starts with its base projectile, area and
// sound although the evolved ones are already there.
HexStats::HexStats(const IHexDefinition& definition, int32_t heroAttack, IStatusFactory& statuses,
                   IProjectileGeneratorFactory& generators) {
    Id = definition.Id;
    Name = definition.Name;
    HexIconAssetKey = definition.HexIcon;
    HexIconAssetKeyEvolved = definition.HexIconEvolved;
    HexIconAssetKeyEvolved2 = definition.HexIconEvolved2;
    WeaponSoundAddressable = definition.AttackSoundAddressable;
    EvolvedWeaponSoundAddressable1 = definition.EvolvedAttackSoundAddressable1;
    EvolvedWeaponSoundAddressable2 = definition.EvolvedAttackSoundAddressable2;
    Projectile = ProjectileStats::Create(definition.Projectile, statuses, generators);
    EvolvedProjectile1 = ProjectileStats::Create(definition.EvolvedProjectile1, statuses, generators);
    EvolvedProjectile2 = ProjectileStats::Create(definition.EvolvedProjectile2, statuses, generators);
    Aoe = AoeStats::Create(definition.Aoe, statuses);
    EvolvedAoe1 = AoeStats::Create(definition.EvolvedAoe1, statuses);
    EvolvedAoe2 = AoeStats::Create(definition.EvolvedAoe2, statuses);
    AoeAccuracyMinRange = definition.AoeAccuracyMinRange;
    AoeAccuracyMaxRange = definition.AoeAccuracyMaxRange;
    OptionalAoeData = definition.OptionalAoeData;
    // The three optional areas are filled only from curse mark data. With another kind they stay
    // null, and with a mark each can still be null when its own selection is empty.
    if (const auto mark = As<AoeCurseMarkData>(OptionalAoeData)) {
        OptionalAoeDefinition = AoeStats::Create(mark->Aoe, statuses);
        OptionalEvolvedAoe1Definition = AoeStats::Create(mark->EvolvedAoe1, statuses);
        OptionalEvolvedAoe2Definition = AoeStats::Create(mark->EvolvedAoe2, statuses);
    }
    ProjectileTime = definition.ProjectileTime;
    ProjectileAddressable = definition.ProjectileAddressable;
    EvolvedProjectileAddressable1 = definition.EvolvedProjectileAddressable1;
    EvolvedProjectileAddressable2 = definition.EvolvedProjectileAddressable2;
    DisableProjectileTargeting = definition.DisableProjectileTargeting;
    AttackRange = definition.AttackRange;
    // Reads the field assigned just above, so the order matters. A range of 5 gives 25, and code
    // that changes AttackRange later has to set this as well.
    AttackRangeSqr = AttackRange * AttackRange;
    Element = definition.Element;
    ProjectileUpgradeDefinition = CopyOf(definition.ProjectileUpgradeDefinition);
    // The tree is shared, not copied as the upgrade above is. An empty selection is not asked for
    // its tree and leaves HexTree null.
    if (!definition.HexTree.IsEmpty()) HexTree = definition.HexTree.Get();
    AttackDuration = definition.AttackDuration;
    OptionalVisualAttackDuration = definition.OptionalVisualAttackDuration;
    AttackTimings = definition.AttackTimings;
    // A float holds every whole number exactly only up to 16,777,216, so a larger attack may be
    // rounded: 16,777,217 becomes 16,777,216.
    Attack = static_cast<float>(heroAttack);
}

// Returns a reference into this record, so it must not be kept beyond the record's life. After
// Evolution changes, call again to get the other sound.
const std::string& HexStats::GetWeaponSound() const {
    return ByEvolution(Evolution, WeaponSoundAddressable, EvolvedWeaponSoundAddressable1,
                       EvolvedWeaponSoundAddressable2);
}

// The Ref can be null, as a stage whose selection was empty has no projectile.
const Ref<ProjectileStats>& HexStats::GetProjectile() const {
    return ByEvolution(Evolution, Projectile, EvolvedProjectile1, EvolvedProjectile2);
}

}  // namespace Tarnwick
