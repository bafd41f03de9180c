/*
 * Describes the fields of areas of effect, their optional extras and auras to the type system, and
 * registers the types that are created by name or kind. An area refers to at most one extra
 * through OptionalData, whose concrete class decides what the area does besides hitting.
 * Indicators, paths and waves are plain structs without a base, stored inside whatever owns them.
 */
#include "game_logic/definitions/shared/AreaDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AoeIndicator::Describe(TypeBuilder<AoeIndicator> type) {
    type.Fields(FIELD(AppearDuration), FIELD(ActiveDuration), FIELD(Visual));
}

// Has no fields of its own. It exists so that OptionalData can point to any of the extras, with
// the concrete class recorded in the data.
void IAoeOptionalData::Describe(TypeBuilder<IAoeOptionalData> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

// Obsolete fields stay listed next to their replacements, so data that still contains them keeps
// matching a described field. Of the two addressables, only the projectile's is marked as an asset
// key.
void AoeClusterBombData::Describe(TypeBuilder<AoeClusterBombData> type) {
    type.Base<IAoeOptionalData>().Fields(
        FIELD(ProjectileTimings), FIELD(ProjectileMinRange), FIELD(ProjectileMaxRange), FIELD(ProjectileDuration),
        FIELD(TelegraphAppearDuration), FIELD(TelegraphActiveDuration),
        FIELD(ProjectileAddressable).With(HoldsAssetKey{}), FIELD(TelegraphAreaAddressable), FIELD(CreateNewEntity),
        FIELD(IgnoreBaseAoe), FIELD(ParticularBombs));
}

void AoeCurseMarkData::Describe(TypeBuilder<AoeCurseMarkData> type) {
    type.Base<IAoeOptionalData>().Fields(FIELD(Aoe), FIELD(EvolvedAoe1), FIELD(EvolvedAoe2));
}

void AoeVortexData::Describe(TypeBuilder<AoeVortexData> type) {
    type.Base<IAoeOptionalData>().Fields(FIELD(Direction), FIELD(MovementCoefficientMin),
                                         FIELD(MovementCoefficientMax));
}

void AoeDefinition::Describe(TypeBuilder<AoeDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(PrefabAsset), FIELD(Radius), FIELD(AttackMul), FIELD(ForceMul), FIELD(AdditionalBaseAttack),
        FIELD(AdditionalBaseForce), FIELD(AttackTiming), FIELD(GeneratorName), FIELD(DamageOverTime),
        FIELD(VisualDuration), FIELD(TargetSide), FIELD(Growing), FIELD(GrowAmount), FIELD(StatusesApplyOnAttack),
        FIELD(OptionalData), FIELD(Indicator));
}

void AoePathDefinition::Describe(TypeBuilder<AoePathDefinition> type) {
    type.Fields(FIELD(Aoe), FIELD(Period), FIELD(BombFromStart), FIELD(PeriodType));
}

void AuraWave::Describe(TypeBuilder<AuraWave> type) {
    type.Fields(FIELD(WaveVisual), FIELD(DamageMultiplier), FIELD(ForceMultiplier), FIELD(HealMultiplier),
                FIELD(BonusDamage), FIELD(BonusHeal), FIELD(BonusForce), FIELD(WaveDuration),
                FIELD(StatusTargetsFriendly), FIELD(StatusToApply), FIELD(PhysicsBased), FIELD(RangeFrom),
                FIELD(RangeTo), FIELD(Element));
}

void AuraDefinition::Describe(TypeBuilder<AuraDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(BaseVisual), FIELD(VisualRange), FIELD(RangeMultiplier),
                                                 FIELD(AttackWaveMultiplier), FIELD(CycleDuration), FIELD(WaveTimings),
                                                 FIELD(WaveVisuals), FIELD(KeepOwnerRotation));
}

// Areas and auras are version content and go through RegisterDefinitions; the extras are ordinary
// polymorphic objects and go through RegisterTypes. A new extra must be added to the second list.
void RegisterAreaDefinitions() {
    RegisterDefinitions<AoeDefinition, AuraDefinition>();
    RegisterTypes<AoeClusterBombData, AoeCurseMarkData, AoeVortexData>();
}

}  // namespace Tarnwick
