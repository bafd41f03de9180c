/*
 * Describes the minion data structs to the runtime's type system and registers them. Each Describe
 * receives a builder for its own struct, names the base types and lists the members that belong to
 * the description; the member initializers stay in the header, so a changed default has to be
 * changed in both places. The fighting logics share one polymorphic base, which lets a minion
 * refer to one of several logic structs through a single field. RegisterMinionDefinitions then
 * hands the concrete types over in two groups, content definitions and plain serializable objects.
 */
#include "game_logic/definitions/shared/MinionDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// DisplayName is marked as a text key, so the string identifies a text and is not itself the
// wording to show.
void MinionFamilyDefinition::Describe(TypeBuilder<MinionFamilyDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(DisplayName).With(HoldsTextKey{}), FIELD(ElementByWeapon));
}

// Marks the root of the logic hierarchy as polymorphic, with a discriminator telling the concrete
// types apart. It lists no fields because the base has none.
void AMinionLogicDefinition::Describe(TypeBuilder<AMinionLogicDefinition> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void DefaultMinionLogicDefinition::Describe(TypeBuilder<DefaultMinionLogicDefinition> type) {
    type.Base<AMinionLogicDefinition>().Fields(FIELD(StopWhileAttacking), FIELD(ReturnBreakDistance),
                                               FIELD(KeepChoosingClosestEnemy), FIELD(DontAttack),
                                               FIELD(IgnoreFormation));
}

// Default(1) matches the header's initializer. With 1 every ghost can hit; with 3, only every
// third one.
void CirclingGhostLogicDefinition::Describe(TypeBuilder<CirclingGhostLogicDefinition> type) {
    type.Base<AMinionLogicDefinition>().Fields(FIELD(OppositeDirection), FIELD(VisibilityModulo).Default(1));
}

// The projectile is given by a string marked as an asset key, while Aoe is a Selection and needs
// no such mark.
void BombardierLogicDefinition::Describe(TypeBuilder<BombardierLogicDefinition> type) {
    type.Base<AMinionLogicDefinition>().Fields(FIELD(Aoe), FIELD(ProjectileTime),
                                               FIELD(ProjectileAddressable).With(HoldsAssetKey{}));
}

void GhostWalkerLogicDefinition::Describe(TypeBuilder<GhostWalkerLogicDefinition> type) {
    type.Base<AMinionLogicDefinition>().Fields(FIELD(ReturnBreakDistance), FIELD(GhostWalkDistance),
                                               FIELD(AttackDistance), FIELD(DifferentTargets));
}

void FamiliarLogicDefinition::Describe(TypeBuilder<FamiliarLogicDefinition> type) {
    type.Base<AMinionLogicDefinition>().Fields(FIELD(DontAttack));
}

void GiantMinionLogicDefinition::Describe(TypeBuilder<GiantMinionLogicDefinition> type) {
    type.Base<AMinionLogicDefinition>().Fields(FIELD(ReturnBreakDistance));
}

// A plain value with no Base call, since the struct derives from nothing. It is reached as an
// element of FormationPositions and is not registered below.
void FormationPosition::Describe(TypeBuilder<FormationPosition> type) {
    type.Fields(FIELD(X), FIELD(Z));
}

// The two reaction distances start at 3 and 2, not at zero like TargetDistance, so they carry
// explicit defaults equal to the header's initializers.
void LivingBulletLogicDefinition::Describe(TypeBuilder<LivingBulletLogicDefinition> type) {
    type.Base<AMinionLogicDefinition>().Fields(FIELD(TargetDistance), FIELD(MoveInFormation), FIELD(FormationPositions),
                                               FIELD(TargetReactionDistance).Default(3),
                                               FIELD(ReturnReactionDistance).Default(2));
}

// Both bases are named because the struct inherits from both. A new member needs its own FIELD
// entry here, as nothing else in this function picks it up.
void MinionDefinition::Describe(TypeBuilder<MinionDefinition> type) {
    type.Base<VersionContentDefinition>().Base<UnitReactionDefinitions>().Fields(
        FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Element), FIELD(Family), FIELD(MinionIcon),
        FIELD(MinionIconEvolved), FIELD(MinionIconEvolved2), FIELD(MinionPortrait), FIELD(FamilyDefault),
        FIELD(HealthBarAsset), FIELD(PrefabAsset), FIELD(PrefabAssetEvolved), FIELD(PrefabAssetEvolved2),
        FIELD(Projectile), FIELD(ProjectileEvolved), FIELD(ProjectileEvolved2), FIELD(DisableProjectileTargeting),
        FIELD(OptionalAura), FIELD(OptionalAuraEvolved), FIELD(OptionalAuraEvolved2), FIELD(Logic),
        FIELD(OptionalPoolables), FIELD(ProjectileUpgradeDefinition), FIELD(SpecialAction), FIELD(MaxCount),
        FIELD(MaxPoolCount), FIELD(AggroRange), FIELD(MaxDistanceFromOwner), FIELD(KeepDistanceFromOwner),
        FIELD(DeadBodyDuration), FIELD(PermanentDeath), FIELD(ResurrectionLength), FIELD(ResurrectsInPlace),
        FIELD(ResurrectsAtRandomDistance), FIELD(RespawnRange), FIELD(HealthMultiplier), FIELD(KnockbackResistance),
        FIELD(MovementSpeed), FIELD(ReturningMovementSpeed), FIELD(CantBeTargeted), FIELD(AttackByPhysics),
        FIELD(AttackPowerMultiplier), FIELD(Force), FIELD(AttackTimings), FIELD(AttackDuration), FIELD(AttackRange),
        FIELD(IsRanged), FIELD(CriticalChance), FIELD(CriticalMultiplier).Default(1), FIELD(Unstoppable),
        FIELD(IgnorePlayerTargetingRange), FIELD(StatusesApplyOnAttack));
}

// Here MinionDefinition means the member of that name, not the struct.
void MinionSpawnerDefinition::Describe(TypeBuilder<MinionSpawnerDefinition> type) {
    type.Base<SerializableObject>().Fields(FIELD(MinionDefinition), FIELD(amountToSpawn).Default(1), FIELD(CoolDown),
                                           FIELD(SpawnOnStart));
}

// A new logic struct must be added to the second list. The abstract AMinionLogicDefinition is
// absent from it, as only concrete types are listed.
void RegisterMinionDefinitions() {
    RegisterDefinitions<MinionFamilyDefinition, MinionDefinition>();
    RegisterTypes<DefaultMinionLogicDefinition, CirclingGhostLogicDefinition, UnboundMinionLogicDefinition,
                  MovingGunnerLogicDefinition, BombardierLogicDefinition, GhostWalkerLogicDefinition,
                  FamiliarLogicDefinition, GiantMinionLogicDefinition, LivingBulletLogicDefinition,
                  MinionSpawnerDefinition>();
}

}  // namespace Tarnwick
