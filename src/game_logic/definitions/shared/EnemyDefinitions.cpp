/*
 * Describes the fields of enemies, their archetypes and their movement logic to the type system,
 * and registers those types. Enemy and archetype both build on EnemyCombatValues, so the long list
 * of combat fields is written once and reaches both through Base. The logic types form a
 * polymorphic family of their own, to which the combat values refer through Logic.
 */
#include "game_logic/definitions/shared/EnemyDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AEnemyLogicDefinition::Describe(TypeBuilder<AEnemyLogicDefinition> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void CowardEnemyLogicDefinition::Describe(TypeBuilder<CowardEnemyLogicDefinition> type) {
    type.Base<AEnemyLogicDefinition>().Fields(FIELD(MaxRange), FIELD(MinRange));
}

void GhostEnemyLogicDefinition::Describe(TypeBuilder<GhostEnemyLogicDefinition> type) {
    type.Base<AEnemyLogicDefinition>().Fields(FIELD(MovesInStraightLine));
}

void SpecialActionOnlyEnemyLogicDefinition::Describe(TypeBuilder<SpecialActionOnlyEnemyLogicDefinition> type) {
    type.Base<AEnemyLogicDefinition>().Fields(FIELD(TurnToPlayer));
}

void SpawnOverrideDefinition::Describe(TypeBuilder<SpawnOverrideDefinition> type) {
    type.Fields(FIELD(MinSpawnDistance), FIELD(MaxSpawnDistance));
}

void EnemyCombatValues::Describe(TypeBuilder<EnemyCombatValues> type) {
    // A combat field left out here is lost to archetypes and enemies alike, as neither lists these
    // fields again.
    type.Base<UnitReactionDefinitions>().Fields(
        FIELD(OptionalPoolables), FIELD(Health), FIELD(KnockbackResistance), FIELD(MovementSpeed), FIELD(AggroRange),
        FIELD(AttackPower), FIELD(Force), FIELD(AttacksByPhysics), FIELD(AttackTimings), FIELD(AttackDuration),
        FIELD(AttackCooldown), FIELD(AttackRange), FIELD(IsRanged), FIELD(Projectile), FIELD(OptionalAura),
        FIELD(DefaultDropXp), FIELD(DefaultDropGoldMin), FIELD(DefaultDropGoldMax), FIELD(TargetsPlayerOnly),
        FIELD(StopWhileAttacking), FIELD(Unstoppable), FIELD(AbilityOnly), FIELD(ReceiveEliteDamage),
        FIELD(OverrideDeathTime), FIELD(DefaultDrops), FIELD(StatusesApplyOnAttack), FIELD(Logic),
        FIELD(SpecialAction));
}

void EnemyArchetypeDefinition::Describe(TypeBuilder<EnemyArchetypeDefinition> type) {
    // Two bases are named because the struct has two: one brings what every content row has, the
    // other the combat values. SpawnOverride is optional as a whole, so having none differs from
    // having distances of 0.
    type.Base<VersionContentDefinition>().Base<EnemyCombatValues>().Fields(FIELD(IgnoreRespawn), FIELD(SpawnOverride),
                                                                           FIELD(DisableInitialThinkingCooldown));
}

void EnemyDefinition::Describe(TypeBuilder<EnemyDefinition> type) {
    // AttackTiming is a separate, single value; the AttackTimings list comes in through
    // EnemyCombatValues.
    type.Base<VersionContentDefinition>().Base<EnemyCombatValues>().Fields(
        FIELD(Archetype), FIELD(DisplayName).With(HoldsTextKey{}), FIELD(EnemyIcon), FIELD(PrefabAsset),
        FIELD(HealthBarAsset), FIELD(Type), FIELD(Element), FIELD(AttackTiming));
}

void RegisterEnemyDefinitions() {
    RegisterDefinitions<EnemyArchetypeDefinition, EnemyDefinition>();
    // The default and bulldozer logics have no fields and no Describe of their own, but they are
    // kinds of logic like the rest and are listed too. The root is not.
    RegisterTypes<DefaultEnemyLogicDefinition, BulldozerEnemyLogicDefinition, CowardEnemyLogicDefinition,
                  GhostEnemyLogicDefinition, SpecialActionOnlyEnemyLogicDefinition>();
}

}  // namespace Tarnwick
