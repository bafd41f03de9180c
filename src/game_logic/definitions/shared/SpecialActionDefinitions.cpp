/*
 * Describes the special actions that units can be given, so that the runtime's type system knows
 * their fields and can tell the kinds apart. ASpecialActionDefinition sets the discriminator for
 * the whole family. Actions that run through charge, effect, calming and cooldown get those times
 * from APhasedSpecialActionDefinition, while the others derive from the root and list their own
 * timings. RegisterSpecialActionDefinitions enters the concrete kinds. Nothing here performs an
 * action; these are the settings only.
 */
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"

#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void ASpecialActionDefinition::Describe(TypeBuilder<ASpecialActionDefinition> type) {
    // Set once on the root, so that a reference to an action can stand for any registered kind.
    // The derived types only name their base and add fields.
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void APhasedSpecialActionDefinition::Describe(TypeBuilder<APhasedSpecialActionDefinition> type) {
    // The three times are listed here for all phased actions. A type that names this base must not
    // list them again.
    type.Base<ASpecialActionDefinition>().Fields(FIELD(ChargeDuration), FIELD(CalmingDuration), FIELD(Cooldown));
}

void AimedChargeSpecialActionDefinition::Describe(TypeBuilder<AimedChargeSpecialActionDefinition> type) {
    // Derives from the root and not from the phased base, since it has more stages than charge and
    // calm. Its cooldown is therefore a field of its own, under the name AbilityCooldown.
    type.Base<ASpecialActionDefinition>().Fields(FIELD(AimingTime), FIELD(LineDrawingTime), FIELD(WindDownTime),
                                                 FIELD(AbilityCooldown), FIELD(MaxDegreesPerSecond), FIELD(MaxDistance),
                                                 FIELD(MinDistance), FIELD(SpeedAdded), FIELD(UseChargeAnimation));
}

void AoeSpecialActionDefinition::Describe(TypeBuilder<AoeSpecialActionDefinition> type) {
    // Definition, Target and the rest come on top of the three inherited times, so a complete
    // action sets both groups.
    type.Base<APhasedSpecialActionDefinition>().Fields(FIELD(Definition), FIELD(Target), FIELD(FollowTarget),
                                                       FIELD(Animation));
}

void AreaTauntSpecialActionDefinition::Describe(TypeBuilder<AreaTauntSpecialActionDefinition> type) {
    // Most of these times have defaults, which must match the initializers in the header. The f
    // suffix on 0.1f and 1.3f matters for that: the double 0.1 is not exactly the float nearest to
    // 0.1, whereas 1 converts without loss. Radius and AoeOffset start at 0 and need no default.
    type.Base<ASpecialActionDefinition>().Fields(
        FIELD(Radius), FIELD(Cooldown).Default(1), FIELD(AimingTime).Default(1), FIELD(ChannelTick).Default(0.1f),
        FIELD(ChannelTime).Default(1), FIELD(GetUpTime).Default(1.3f), FIELD(StatusesApplyOnSelf),
        FIELD(StartChannelAoe), FIELD(StartChannelAoeDelay).Default(1.3f), FIELD(StopChannelAoe),
        FIELD(StopChannelAoeDelay).Default(1.3f), FIELD(AoeOffset));
}

void BaseAttackSpecialActionDefinition::Describe(TypeBuilder<BaseAttackSpecialActionDefinition> type) {
    type.Base<APhasedSpecialActionDefinition>().Fields(FIELD(PlayAttackAnimation), FIELD(TargetPlayer),
                                                       FIELD(TrackTarget), FIELD(DamageMultiplier),
                                                       FIELD(ForceOverride), FIELD(Element), FIELD(Animation));
}

void ChargeSpecialActionDefinition::Describe(TypeBuilder<ChargeSpecialActionDefinition> type) {
    // The field names double as the names in the type's description, so this Cooldown-like value
    // is AbilityCooldown here but Cooldown in the phased actions.
    type.Base<ASpecialActionDefinition>().Fields(FIELD(ChargeRange), FIELD(ReadyingTime), FIELD(ChargeSpeed),
                                                 FIELD(Force), FIELD(AttackMul), FIELD(RecoveryTime),
                                                 FIELD(AbilityCooldown));
}

void CooldownSpecialActionDefinition::Describe(TypeBuilder<CooldownSpecialActionDefinition> type) {
    type.Base<ASpecialActionDefinition>().Fields(FIELD(CooldownTime));
}

void FireBreathSpecialActionDefinition::Describe(TypeBuilder<FireBreathSpecialActionDefinition> type) {
    type.Base<ASpecialActionDefinition>().Fields(FIELD(FireRange), FIELD(AimingTime), FIELD(FireTime),
                                                 FIELD(InnerFireTime), FIELD(AbilityCooldown), FIELD(Projectile));
}

void HeadChargeSpecialActionDefinition::Describe(TypeBuilder<HeadChargeSpecialActionDefinition> type) {
    // ExplosionRadius stays in the list although the header marks it obsolete, so it remains a
    // described field. Removing it changes the shape of the data, not only this struct.
    type.Base<ASpecialActionDefinition>().Fields(FIELD(ChargeRange), FIELD(ReadyingTime), FIELD(ChargeSpeed),
                                                 FIELD(IdleTimeInCharge), FIELD(Force), FIELD(AttackMul),
                                                 FIELD(HasExplosion), FIELD(ExplosionRadius), FIELD(RecoveryTime),
                                                 FIELD(AbilityCooldown), FIELD(Projectile), FIELD(Aoe));
}

void LaserSpecialActionDefinition::Describe(TypeBuilder<LaserSpecialActionDefinition> type) {
    type.Base<APhasedSpecialActionDefinition>().Fields(FIELD(PrefabAsset), FIELD(MaxRange), FIELD(AttackTiming),
                                                       FIELD(DamageMult), FIELD(TargetPlayer),
                                                       FIELD(UseOwnerAttackStats));
}

void MultipleSpecialActionDefinition::Describe(TypeBuilder<MultipleSpecialActionDefinition> type) {
    // The entries are themselves special actions, so the type is recursive: one entry may be
    // another group of actions.
    type.Base<ASpecialActionDefinition>().Fields(FIELD(ActionDefinitions), FIELD(Cycle));
}

void ShootSpecialActionDefinition::Describe(TypeBuilder<ShootSpecialActionDefinition> type) {
    // MaxAttackRange is optional, so a missing value stays distinct from a range of 0.
    type.Base<APhasedSpecialActionDefinition>().Fields(FIELD(Definition), FIELD(PlayShootingAnimation),
                                                       FIELD(TargetPlayer), FIELD(Animation), FIELD(TurnToTarget),
                                                       FIELD(MaxAttackRange));
}

void SpawnEnemySpecialActionDefinition::Describe(TypeBuilder<SpawnEnemySpecialActionDefinition> type) {
    // The two scale multipliers have no default and start at 0, while the matching ones in
    // EnemyWaveSpawn default to 1. An action should state them.
    type.Base<ASpecialActionDefinition>().Fields(FIELD(AbilityCooldown), FIELD(SpawningDuration),
                                                 FIELD(ChargingDuration), FIELD(SpawnAmount), FIELD(SpawnDistance),
                                                 FIELD(EnemyToSpawn), FIELD(AttackScaleMultiplier),
                                                 FIELD(HealthScaleMultiplier), FIELD(SpawnStyle), FIELD(Animation));
}

void SpawnMinionsSpecialActionDefinition::Describe(TypeBuilder<SpawnMinionsSpecialActionDefinition> type) {
    type.Base<ASpecialActionDefinition>().Fields(FIELD(MinionToSpawn));
}

void TelekinesisPullSpecialActionDefinition::Describe(TypeBuilder<TelekinesisPullSpecialActionDefinition> type) {
    type.Base<ASpecialActionDefinition>().Fields(FIELD(FireRange), FIELD(AimingTime), FIELD(FireTime),
                                                 FIELD(AbilityCooldown), FIELD(Force), FIELD(Projectile));
}

void TeleportSpecialActionDefinition::Describe(TypeBuilder<TeleportSpecialActionDefinition> type) {
    // The two visual keys are listed without a text or asset tag.
    type.Base<APhasedSpecialActionDefinition>().Fields(
        FIELD(MaxDistanceToPlayer), FIELD(MinDistance), FIELD(MaxDistance), FIELD(MinEdgeDistance),
        FIELD(EliteSpawnPosition), FIELD(DisappearAnimation), FIELD(AppearAnimation), FIELD(TeleportHereVisualKey),
        FIELD(TeleportAwayVisualKey), FIELD(TurnToPlayer));
}

void RegisterSpecialActionDefinitions() {
    // The two bases are left out because they only carry shared fields.
    // UniversalAttackSpecialActionDefinition is listed although it has no Describe, so data that
    // names it still finds a type.
    RegisterTypes<AimedChargeSpecialActionDefinition, AoeSpecialActionDefinition, AreaTauntSpecialActionDefinition,
                  BaseAttackSpecialActionDefinition, ChargeSpecialActionDefinition, CooldownSpecialActionDefinition,
                  FireBreathSpecialActionDefinition, HeadChargeSpecialActionDefinition, LaserSpecialActionDefinition,
                  MultipleSpecialActionDefinition, ShootSpecialActionDefinition, SpawnEnemySpecialActionDefinition,
                  SpawnMinionsSpecialActionDefinition, TelekinesisPullSpecialActionDefinition,
                  TeleportSpecialActionDefinition, UniversalAttackSpecialActionDefinition>();
}

}  // namespace Tarnwick
