/*
 * Turns trigger contacts into hits or heals, and shows how units and destructibles react. The hurt
 * box finds the visual above it and reports contacts to a resolver, which the visual hands down
 * through SetHitResolver after waking. Reactions stack through the class chain: each override
 * calls its base, which ends in the material flash, and adds its own sound or animation. OnAwake
 * and OnSpawn chain in the same way, so an override that skips its base loses what the base sets
 * up.
 */
#include "battle/visuals/UnitVisuals.h"

#include "battle/model/AnimationStates.h"
#include "battle/visuals/AttackVisuals.h"
#include "battle/visuals/Movers.h"
#include "battle/visuals/Optional.h"
#include "battle/visuals/effects/MaterialSwitcher.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Random.h"
#include "runtime/TypeInfo.h"
#include "services/audio/Triggers.h"

namespace Tarnwick {

void HurtBoxVisual::OnCreated() {
    visualComponent = FindInParents<AVisualComponent>();
    // Looked up once, so that a contact compares two numbers and no names.
    healLayer = Layers::Find("FriendlyHeal");
}

void HurtBoxVisual::SetHitResolver(IContactResolver& resolver) {
    // The resolver is held weakly: the hurt box does not keep it alive, and once it is gone
    // contacts are ignored again.
    hitResolver = Ref(&resolver);
}

void HurtBoxVisual::OnTriggerEnter(Collider& other) {
    if (!hitResolver || !visualComponent) return;
    // The other collider need not belong to a visual, so the resolver can receive a null pointer
    // here. A heal passes no position; a hit passes the origin of the other object, which is not
    // the exact point of contact.
    const auto otherVisual = other.FindInParents<AVisualComponent>();
    if (other.GetLayer() == healLayer) {
        hitResolver->OnPhysicsHeal(*visualComponent.Get(), otherVisual.Get());
    } else {
        hitResolver->OnPhysicsHit(*visualComponent.Get(), otherVisual.Get(), other.GetTransform()->GetPosition());
    }
}

void AHittableVisual::Describe(TypeBuilder<AHittableVisual> type) {
    type.Base<AVisualComponent>().Fields(FIELD(hitReactionMaterial));
}

void AHittableVisual::OnAwake() {
    HurtBox = FindInChildren<HurtBoxVisual>();
    // The fallback may find nothing either, which leaves the unit without a flash.
    if (!hitReactionMaterial) hitReactionMaterial = GetComponent<MaterialSwitcher>();
}

void AHittableVisual::SetHitResolver(IContactResolver& resolver) {
    if (HurtBox) HurtBox->SetHitResolver(resolver);
}

void AHittableVisual::TriggerVisualHitReaction() {
    if (hitReactionMaterial) hitReactionMaterial->ChangeStatusMaterial(MaterialStatus::Damaged, true);
}

void DestructibleVisualComponent::Describe(TypeBuilder<DestructibleVisualComponent> type) {
    type.Base<AHittableVisual>().Fields(FIELD(DeathDuration), FIELD(hitTimingPause), FIELD(hitTimingRandomAdd),
                                        FIELD(DeathVfx).With(HoldsAssetKey{}));
}

void DestructibleVisualComponent::TriggerVisualHitReaction() {
    // Limits how often the shake restarts. With a pause of 0.3, a random part of 0.2 and a roll of
    // 0.5, the next shake is possible 0.4 seconds later. The time starts at 0, so the first hit is
    // not held back.
    if (Animated && FrameTime::PreciseNow() >= readyToAnimateAt) {
        Animated->SetAnimationState(AnimationStates::HIT);
        readyToAnimateAt = FrameTime::PreciseNow() + hitTimingPause + hitTimingRandomAdd * VisualRandom.Value();
    }
    // Outside the condition, so hits during the pause still flash.
    AHittableVisual::TriggerVisualHitReaction();
}

void AFighterVisual::Describe(TypeBuilder<AFighterVisual> type) {
    type.Base<AHittableVisual>().Fields(FIELD(aimingLaser));
}

void AFighterVisual::OnAwake() {
    AHittableVisual::OnAwake();
    NavAgent = GetComponent<NavigationAgent>();
}

void AFighterVisual::OnSpawn() {
    AHittableVisual::OnSpawn();
    // A pooled fighter may have been despawned while aiming, and must not come back with its laser
    // on.
    AimLaser(false);
}

void AFighterVisual::AimLaser(bool active) {
    Optional::SetActive(aimingLaser, active);
}

void EnemyVisualComponent::Describe(TypeBuilder<EnemyVisualComponent> type) {
    type.Base<AFighterVisual>().Fields(FIELD(hitSound), FIELD(soundPlayProbability));
}

void EnemyVisualComponent::OnAwake() {
    AFighterVisual::OnAwake();
    // Taken once at waking; a body added later does not change it.
    HasPhysics = static_cast<bool>(Rigidbody);
    TargetingLine = FindInChildren<ITargetingLine>();
}

void EnemyVisualComponent::TriggerVisualHitReaction() {
    AFighterVisual::TriggerVisualHitReaction();
    // A roll below soundPlayProbability is silent. At 0.25, a roll of 0.1 makes no sound and one
    // of 0.6 does. At 0 each hit sounds, and at 1 or more none does and no number is drawn.
    if (hitSound && soundPlayProbability < 1 && VisualRandom.Value() >= soundPlayProbability)
        hitSound->PerformTrigger();
}

void BossDeath::Describe(TypeBuilder<BossDeath> type) {
    type.Base<Component>().Fields(FIELD(deathDuration));
}

void SlotData::Describe(TypeBuilder<SlotData> type) {
    type.Fields(FIELD(Angle), FIELD(DistanceMultiplier));
}

void SlotListData::Describe(TypeBuilder<SlotListData> type) {
    type.Fields(FIELD(Slots));
}

void FamiliarFormationGuide::Describe(TypeBuilder<FamiliarFormationGuide> type) {
    type.Base<Asset>().Fields(FIELD(Formations));
}

void MinionVisualComponent::Describe(TypeBuilder<MinionVisualComponent> type) {
    type.Base<AFighterVisual>().Fields(FIELD(trailCircle), FIELD(CustomFormation));
}

void MinionVisualComponent::MinionOwnerMoved(Vector3 ownerPosition, float distanceToOwner, int32_t minionIndex) {
    if (!trailCircle) return;
    // The distance to the owner becomes the radius, and the ring is placed before it is shown. As
    // the index is checked on each call, a minion that moves up to index 1 takes over the ring,
    // and one that loses the index hides its own.
    if (minionIndex == 1) trailCircle->SetCenter(ownerPosition, distanceToOwner);
    Optional::SetActive(trailCircle, minionIndex == 1);
}

}  // namespace Tarnwick
