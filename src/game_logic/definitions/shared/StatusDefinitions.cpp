/*
 * Tells the type system which members of each status are data. The base sets the discriminator and
 * lists Duration; each status with settings of its own then names that base and adds only its own
 * fields, so Duration is not listed again. Registration at the end gathers the concrete statuses,
 * among them the three that add no field and so have no Describe here.
 */
#include "game_logic/definitions/shared/StatusDefinitions.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

// DisplayName is pure virtual, so no object has exactly this type. The discriminator set here is
// what tells the concrete kinds apart when a status is held through its base.
void AStatusDefinition::Describe(TypeBuilder<AStatusDefinition> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind).Fields(FIELD(Duration));
}

void ChainStatusDefinition::Describe(TypeBuilder<ChainStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(ChainStatus), FIELD(AttackTiming), FIELD(TargetCount), FIELD(Range),
                                          FIELD(BounceCount), FIELD(TargetingSide), FIELD(ChainExclusionTime));
}

void ChainLightningStatusDefinition::Describe(TypeBuilder<ChainLightningStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(Range), FIELD(DamageMultiplier), FIELD(TargetingSide),
                                          FIELD(ChainExclusionTime));
}

// The two amounts use different units: the added one is in percent, the multiplied one is a
// fraction. With a chance of 0.1, an added 5 and a multiplied 0.5, the result is (0.1 + 0.05) *
// 1.5 = 0.225.
void CriticalBonusStatusDefinition::Describe(TypeBuilder<CriticalBonusStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(CriticalToAddBonusChancePercent), FIELD(CriticalToMultBonusChance),
                                          FIELD(IncreaseAll));
}

void CurseStatusDefinition::Describe(TypeBuilder<CurseStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(EffectName), FIELD(TargetingIgnoresCurseComponent), FIELD(Type));
}

void DecayStatusDefinition::Describe(TypeBuilder<DecayStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(Unlimited), FIELD(PercentFromDefaultStats), FIELD(PercentDamage),
                                          FIELD(CycleDuration));
}

// SpeedupMultiplierCap is optional, so a missing cap stays distinct from a cap of zero.
void GradualSpeedupStatusDefinition::Describe(TypeBuilder<GradualSpeedupStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(SpeedupMultiplier), FIELD(SpeedupMultiplierCap), FIELD(Tick));
}

void HealthRegenStatusDefinition::Describe(TypeBuilder<HealthRegenStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(Source), FIELD(PercentsPerTick));
}

void OverhealStatusDefinition::Describe(TypeBuilder<OverhealStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(PercentOfMaxHealthToAdd), FIELD(StaticHealthToAdd));
}

void ShieldStatusDefinition::Describe(TypeBuilder<ShieldStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(PercentOfMaxHealthToAdd), FIELD(StaticAmount));
}

void SlowStatusDefinition::Describe(TypeBuilder<SlowStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(Amount));
}

void StunStatusDefinition::Describe(TypeBuilder<StunStatusDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(EffectName));
}

// The prefab is a plain string in the struct; the HoldsAssetKey mark is what tells the type system
// that it names an asset.
void TerminalDeathDefinition::Describe(TypeBuilder<TerminalDeathDefinition> type) {
    type.Base<AStatusDefinition>().Fields(FIELD(ProgressbarPrefab).With(HoldsAssetKey{}));
}

// A new status has to be added to this list as well as described. AStatusDefinition is left out
// because it is abstract.
void RegisterStatusDefinitions() {
    RegisterTypes<ChainStatusDefinition, ChainLightningStatusDefinition, CriticalBonusStatusDefinition,
                  CurseStatusDefinition, DecayStatusDefinition, GradualSpeedupStatusDefinition,
                  HealthRegenStatusDefinition, InvulnerabilityStatusDefinition, OverhealStatusDefinition,
                  PoisonStatusDefinition, ShieldStatusDefinition, SlowStatusDefinition, StunStatusDefinition,
                  TerminalDeathDefinition, FrostBiteStatusDefinition>();
}

}  // namespace Tarnwick
