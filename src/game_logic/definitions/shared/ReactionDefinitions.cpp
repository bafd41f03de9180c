/*
 * Describes the reactions that units run on events, and finds the list that belongs to an event.
 * Each reaction names its base and adds its own fields, so the optional tag from the common base
 * is inherited by them all. UnitReactionDefinitions groups the lists, and ReactionsOn turns a
 * ReactionEvent into one of them. RegisterReactionDefinitions makes the concrete reaction types
 * known, including those without fields. Where a field has an explicit default here, it equals the
 * initializer in the struct, and the two have to be changed together.
 */
#include "game_logic/definitions/shared/ReactionDefinitions.h"

#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AUnitEventReactionDefinition::Describe(TypeBuilder<AUnitEventReactionDefinition> type) {
    // The tag and the discriminator are declared once for the whole family. A derived type gets
    // them by naming this base, or a type that itself names it.
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind).Fields(FIELD(OptionalTag));
}

void UnitReactionDefinitions::Describe(TypeBuilder<UnitReactionDefinitions> type) {
    // Each list appears as a field of its own, so a list added to the struct also needs an entry
    // here and a case in ReactionsOn.
    type.Fields(FIELD(ReactionsOnSpawn), FIELD(ReactionsOnAttack), FIELD(ReactionsOnHit), FIELD(ReactionsOnBeingHit),
                FIELD(ReactionsOnDealingDamage), FIELD(ReactionsOnReceivingDamaged), FIELD(ReactionsOnDeath),
                FIELD(ReactionsOnDeathStart), FIELD(ReactionsOnKill), FIELD(ReactionsOnAttackSequence),
                FIELD(ReactionsOnAuraHit), FIELD(ReactionsOnFirstAuraHit));
}

// Maps an event to its list without copying. The result refers to a member, so it is valid only as
// long as this object lives. An event with no reactions gives an empty list, not an error.
const ReactionDefinitionList& UnitReactionDefinitions::ReactionsOn(ReactionEvent event) const {
    switch (event) {
        case ReactionEvent::OnSpawn: return ReactionsOnSpawn;
        case ReactionEvent::OnAttack: return ReactionsOnAttack;
        case ReactionEvent::OnHit: return ReactionsOnHit;
        case ReactionEvent::OnBeingHit: return ReactionsOnBeingHit;
        case ReactionEvent::OnDealingDamage: return ReactionsOnDealingDamage;
        // The member's name differs from the event's here, and again for OnDeathStarted below. The
        // names are matched by hand, so a lookup by spelling would not find these two.
        case ReactionEvent::OnReceivingDamage: return ReactionsOnReceivingDamaged;
        case ReactionEvent::OnDeath: return ReactionsOnDeath;
        case ReactionEvent::OnKill: return ReactionsOnKill;
        case ReactionEvent::OnAttackSequence: return ReactionsOnAttackSequence;
        // OnDeath and OnDeathStarted are separate events with separate lists. A reaction placed in
        // one is not returned for the other.
        case ReactionEvent::OnDeathStarted: return ReactionsOnDeathStart;
        case ReactionEvent::OnAuraHit: return ReactionsOnAuraHit;
        case ReactionEvent::OnFirstAuraHit: return ReactionsOnFirstAuraHit;
    }
    // Reached only when the value is none of the enumerators above, for example after a cast from
    // a bad integer. The switch has no default label, which lets compilers warn when a new
    // enumerator has no case.
    throw ArgumentOutOfRangeException("event");
}

void AoePathReactionDefinition::Describe(TypeBuilder<AoePathReactionDefinition> type) {
    // The default of true means that an entry which leaves TurnOn out starts the trail. Ending one
    // has to be stated.
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(TurnOn).Default(true), FIELD(AoePath));
}

void ApplyStatusToOtherDefinition::Describe(TypeBuilder<ApplyStatusToOtherDefinition> type) {
    // The default of 100 makes the chance optional in the data. The same holds for the source
    // variant below.
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(Status), FIELD(ChancePercents).Default(100));
}

void ApplyStatusToSourceDefinition::Describe(TypeBuilder<ApplyStatusToSourceDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(Status), FIELD(ChancePercents).Default(100));
}

void ChannelHealToOwnerReactionDefinition::Describe(TypeBuilder<ChannelHealToOwnerReactionDefinition> type) {
    // No default is given for either number, unlike the chance of the status reactions above, so
    // both start from the 0 in the struct.
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(ChancePercents), FIELD(HealthPercents));
}

void CurseMarkExplosionOnSourceDefinition::Describe(TypeBuilder<CurseMarkExplosionOnSourceDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(AoeDefinition));
}

void CustomDropPoolItem::Describe(TypeBuilder<CustomDropPoolItem> type) {
    // DropValue has no default of 1 here, unlike the single drop in
    // CustomDropOnEntityReactionDefinition. A pool item has to state its value.
    type.Fields(FIELD(DropChancePercents), FIELD(Drop), FIELD(DropValue));
}

void CustomDropOnEntityReactionDefinition::Describe(TypeBuilder<CustomDropOnEntityReactionDefinition> type) {
    // Pool and the older single drop are both described, so an entry may carry either or both.
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(Entity), FIELD(Pool), FIELD(DropChancePercents), FIELD(Drop),
                                                     FIELD(DropValue).Default(1));
}

void CustomDropFromEntityReactionDefinition::Describe(TypeBuilder<CustomDropFromEntityReactionDefinition> type) {
    // Names the other drop reaction as its base, not the common one. That brings in Entity, Pool
    // and the single drop, and leaves only Side to add.
    type.Base<CustomDropOnEntityReactionDefinition>().Fields(FIELD(Side));
}

void ExplosionOnDeathDefinition::Describe(TypeBuilder<ExplosionOnDeathDefinition> type) {
    // Still described although the type has no effect, so its fields remain known to the type
    // system.
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(Radius), FIELD(Attack), FIELD(Force));
}

void ExplosionOnSourceDefinition::Describe(TypeBuilder<ExplosionOnSourceDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(AoeDefinition));
}

void HealSourceReactionDefinition::Describe(TypeBuilder<HealSourceReactionDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(ChancePercents), FIELD(HealthPercents));
}

void LeapOnSourceReactionDefinition::Describe(TypeBuilder<LeapOnSourceReactionDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(DistanceFromTarget));
}

void ModifyDamageReactionDefinition::Describe(TypeBuilder<ModifyDamageReactionDefinition> type) {
    // A factor of 1 is neutral, so an entry without it leaves the damage unchanged.
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(DamageMultiplier).Default(1));
}

void MultiplyValueReactionDefinition::Describe(TypeBuilder<MultiplyValueReactionDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(Multiplier).Default(1));
}

void PlayVisualComponentVFXDefinition::Describe(TypeBuilder<PlayVisualComponentVFXDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(VisualComponentVFXKey), FIELD(Radius), FIELD(Duration));
}

void SelfHarmOnSourceDefinition::Describe(TypeBuilder<SelfHarmOnSourceDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(DynamicAmount), FIELD(StaticAmount));
}

void ShootReactionDefinition::Describe(TypeBuilder<ShootReactionDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(Projectile));
}

void SpawnEnemyReactionDefinition::Describe(TypeBuilder<SpawnEnemyReactionDefinition> type) {
    // Both scale multipliers come without a default and start at 0 in the struct, so the data has
    // to give them.
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(EnemyDefinition), FIELD(SpawnPattern), FIELD(Amount),
                                                     FIELD(SpawnDistance), FIELD(AttackScaleMultiplier),
                                                     FIELD(HealthScaleMultiplier));
}

void SpawnMinionReactionDefinition::Describe(TypeBuilder<SpawnMinionReactionDefinition> type) {
    type.Base<AUnitEventReactionDefinition>().Fields(FIELD(MinionDefinition), FIELD(Amount), FIELD(HealthFromParent),
                                                     FIELD(HealthMultiplier), FIELD(PermanentDeath),
                                                     FIELD(DecayPercentDamage));
}

void RegisterReactionDefinitions() {
    // A new reaction must be listed here as well as given a Describe.
    // InterruptionReactionDefinition has no field and no Describe but is still listed, and the
    // obsolete types stay in the list too. The common base is absent, since it is not a reaction
    // by itself.
    RegisterTypes<AoePathReactionDefinition, ApplyStatusToOtherDefinition, ApplyStatusToSourceDefinition,
                  ChannelHealToOwnerReactionDefinition, CurseMarkExplosionOnSourceDefinition,
                  CustomDropOnEntityReactionDefinition, CustomDropFromEntityReactionDefinition,
                  ExplosionOnDeathDefinition, ExplosionOnSourceDefinition, HealSourceReactionDefinition,
                  InterruptionReactionDefinition, LeapOnSourceReactionDefinition, ModifyDamageReactionDefinition,
                  MultiplyValueReactionDefinition, PlayVisualComponentVFXDefinition, SelfHarmOnSourceDefinition,
                  ShootReactionDefinition, SpawnEnemyReactionDefinition, SpawnMinionReactionDefinition>();
}

}  // namespace Tarnwick
