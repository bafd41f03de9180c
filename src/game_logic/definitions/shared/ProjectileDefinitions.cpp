/*
 * Describes the data of projectiles, their generators and their aiming phase to the type system.
 * Each Describe hands its TypeBuilder the base type, if there is one, and then only the fields
 * which that type adds, so inherited fields are reached through the base. Generators that add no
 * field have no Describe here, yet they are registered like the others.
 * RegisterProjectileDefinitions makes the projectile definition and the concrete generators known
 * in one call.
 */
#include "game_logic/definitions/shared/ProjectileDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AProjectileGeneratorDefinition::Describe(TypeBuilder<AProjectileGeneratorDefinition> type) {
    // The discriminator is declared once, on the base. Derived generators name this base and do
    // not repeat it.
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void BoomerangProjectileGeneratorDefinition::Describe(TypeBuilder<BoomerangProjectileGeneratorDefinition> type) {
    type.Base<AProjectileGeneratorDefinition>().Fields(FIELD(BoomerangCoefficient));
}

void BouncingProjectileGeneratorDefinition::Describe(TypeBuilder<BouncingProjectileGeneratorDefinition> type) {
    type.Base<AProjectileGeneratorDefinition>().Fields(FIELD(DirectionStrategy), FIELD(ClosestEnemyCount),
                                                       FIELD(MaxEnemyDistance));
}

void MetronomeProjectileGeneratorDefinition::Describe(TypeBuilder<MetronomeProjectileGeneratorDefinition> type) {
    type.Base<AProjectileGeneratorDefinition>().Fields(FIELD(Period));
}

void AimingDefinition::Describe(TypeBuilder<AimingDefinition> type) {
    type.Fields(FIELD(AimingVisualAsset), FIELD(ChargingDuration));
}

void ProjectileDefinition::Describe(TypeBuilder<ProjectileDefinition> type) {
    // A member added to the struct needs an entry here too, or the type system is not told of it.
    // The two obsolete fields are still listed.
    type.Base<VersionContentDefinition>().Fields(
        FIELD(PrefabAsset), FIELD(AttackMultiplier), FIELD(ForceMultiplier), FIELD(Speed), FIELD(LifeTime),
        FIELD(Piercing), FIELD(BulletCount), FIELD(BulletLateralSeparation), FIELD(DispersionAngle),
        FIELD(DirectionAngleCcw), FIELD(IsDirectionAbsolute), FIELD(Growing), FIELD(GrowAmount),
        FIELD(ExplosionDefinition), FIELD(AoEOnImpact), FIELD(ImpactProjectileDefinition), FIELD(ProjectileOnImpact),
        FIELD(GeneratorName), FIELD(ProjectileGenerator), FIELD(FloatGeneratorArgument), FIELD(BounceCount),
        FIELD(StatusesApplyOnAttack), FIELD(AimingDefinition));
}

void RegisterProjectileDefinitions() {
    RegisterDefinitions<ProjectileDefinition>();
    // A new generator class has to be added to this list. The common base is left out, because
    // only the derived types stand for a concrete generator.
    RegisterTypes<AbsoluteProjectileGeneratorDefinition, BoomerangProjectileGeneratorDefinition,
                  BouncingProjectileGeneratorDefinition, ChainProjectileGeneratorDefinition,
                  CurvingProjectileGeneratorDefinition, DefaultProjectileGeneratorDefinition,
                  FanProjectileGeneratorDefinition, FireworkProjectileGeneratorDefinition,
                  ForwardProjectileGeneratorDefinition, MetronomeProjectileGeneratorDefinition>();
}

}  // namespace Tarnwick
