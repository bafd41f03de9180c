/*
 * Describes the hero, weapon, hex and skin data to the type system and registers it. Each content
 * struct lists its own members on top of the shared content base, and the hero also brings in the
 * reaction fields that units have in common. Weapons and hexes follow one pattern, with separate
 * fields for the base form and both evolutions, and each may refer to a projectile upgrade object.
 * That object is registered as a plain type, because it is held through a Ref and is not a content
 * definition.
 */
#include "game_logic/definitions/shared/PlayerDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// A plain value without a base. It is described as an element of the OptionalPoolables lists and
// is not registered on its own.
void PoolableStat::Describe(TypeBuilder<PoolableStat> type) {
    type.Fields(FIELD(Asset), FIELD(Amount));
}

// The amounts belong to a single upgrade step: a FanProjectilesStep of 2 adds two bullets side by
// side, while a SequenceProjectilesStep of 2 adds two later shots, each timed by
// AttackTimingRelative.
void ProjectileUpgradeDefinition::Describe(TypeBuilder<ProjectileUpgradeDefinition> type) {
    type.Base<SerializableObject>().Fields(FIELD(FanProjectilesStep), FIELD(SequenceProjectilesStep),
                                           FIELD(AttackTimingRelative), FIELD(ExtraOperations));
}

// MinionMovementSpeedMultiplier is the one multiplier here with a default of 1; the others start
// at 0 and depend on the content for a useful value. Health and AttackPower are only starting
// data, as battle setup puts computed values in their place.
void PlayerDefinition::Describe(TypeBuilder<PlayerDefinition> type) {
    type.Base<VersionContentDefinition>().Base<UnitReactionDefinitions>().Fields(
        FIELD(HealthBarAsset), FIELD(Health), FIELD(PowerLevelHealth), FIELD(KnockbackResistance), FIELD(MovementSpeed),
        FIELD(AttackPower), FIELD(PowerLevelAttackPower), FIELD(Force), FIELD(InteractionRange), FIELD(EngagementRange),
        FIELD(MaxActiveAbilities), FIELD(MaxPassiveAbilities), FIELD(MinionDamageMultiplier),
        FIELD(ResurrectionDurationMultiplier), FIELD(GoldGainMultiplier), FIELD(XpGainMultiplier),
        FIELD(HealthGainMultiplier), FIELD(MinionHealthMultiplier), FIELD(HexDamageMultiplier),
        FIELD(HexAttackSpeedMultiplier), FIELD(CriticalChance), FIELD(CriticalMultiplier),
        FIELD(MinionMovementSpeedMultiplier).Default(1), FIELD(StatusesApplyOnAttack), FIELD(ReviveKnockBackRadius),
        FIELD(ReviveKnockBackForce), FIELD(ReviveStunRadius), FIELD(ReviveStunStatus),
        FIELD(ReviveInvulnerabilityStatus));
}

// The sound strings are marked as asset keys, while prefabs and icons have key types of their own
// and need no mark. AttackTimings sets the number of strikes by its length: two entries give two
// strikes.
void PlayerWeaponDefinition::Describe(TypeBuilder<PlayerWeaponDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Element), FIELD(IconAsset), FIELD(FirstEvolutionIconAsset),
        FIELD(SecondEvolutionIconAsset), FIELD(Animator), FIELD(WeaponPrefabAsset), FIELD(OffhandWeaponPrefabAsset),
        FIELD(AttackSoundAddressable).With(HoldsAssetKey{}), FIELD(EvolvedWeaponPrefabAsset),
        FIELD(EvolvedOffhandWeaponPrefabAsset), FIELD(EvolvedWeaponPrefabAsset2),
        FIELD(EvolvedOffhandWeaponPrefabAsset2), FIELD(EvolvedAttackSoundAddressable).With(HoldsAssetKey{}),
        FIELD(EvolvedAttackSoundAddressable2).With(HoldsAssetKey{}), FIELD(Projectile), FIELD(EvolvedProjectile),
        FIELD(EvolvedProjectile2), FIELD(DisableProjectileTargeting), FIELD(OptionalPoolables), FIELD(OptionalAura),
        FIELD(OptionalEvoAura), FIELD(OptionalEvoAura2), FIELD(NoAttack), FIELD(AttackRange), FIELD(AttackDuration),
        FIELD(OptionalVisualAttackDuration), FIELD(IsRanged), FIELD(HasDoubleMeleeAttack), FIELD(AttackTimings),
        FIELD(WeaponTree), FIELD(LinkedGears), FIELD(ProjectileUpgradeDefinition));
}

// ProjectileUpgradeDefinition is marked KeepsInitial because the header starts it with a newly
// made object, whereas the weapon's Ref has no initializer. An empty AttackTimings still gives one
// cast, at 0.01 s.
void HexDefinition::Describe(TypeBuilder<HexDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(DisplayName).With(HoldsTextKey{}), FIELD(HexIcon), FIELD(HexIconEvolved), FIELD(HexIconEvolved2),
        FIELD(Element), FIELD(AttackSoundAddressable).With(HoldsAssetKey{}),
        FIELD(EvolvedAttackSoundAddressable1).With(HoldsAssetKey{}),
        FIELD(EvolvedAttackSoundAddressable2).With(HoldsAssetKey{}), FIELD(Projectile), FIELD(EvolvedProjectile1),
        FIELD(EvolvedProjectile2), FIELD(Aoe), FIELD(EvolvedAoe1), FIELD(EvolvedAoe2), FIELD(AoeAccuracyMinRange),
        FIELD(AoeAccuracyMaxRange), FIELD(OptionalAoeData), FIELD(ProjectileTime),
        FIELD(ProjectileAddressable).With(HoldsAssetKey{}), FIELD(EvolvedProjectileAddressable1).With(HoldsAssetKey{}),
        FIELD(EvolvedProjectileAddressable2).With(HoldsAssetKey{}), FIELD(DisableProjectileTargeting),
        FIELD(OptionalPoolables), FIELD(AttackRange), FIELD(AttackDuration), FIELD(OptionalVisualAttackDuration),
        FIELD(AttackTimings), FIELD(HexTree), FIELD(ProjectileUpgradeDefinition).KeepsInitial());
}

void SkinDefinition::Describe(TypeBuilder<SkinDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(DisplayName).With(HoldsTextKey{}), FIELD(PrefabAsset),
                                                 FIELD(GearWindowAsset), FIELD(CardIcon), FIELD(HiddenUntilOwned),
                                                 FIELD(OptionalStoreItem));
}

// The four content definitions are registered apart from the upgrade object, which derives from
// SerializableObject alone. A new struct belongs in the list that matches its base.
void RegisterPlayerDefinitions() {
    RegisterDefinitions<PlayerDefinition, PlayerWeaponDefinition, HexDefinition, SkinDefinition>();
    RegisterTypes<ProjectileUpgradeDefinition>();
}

}  // namespace Tarnwick
