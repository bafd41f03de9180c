/*
 * Moves each pushed unit by its remaining velocity over the frame, through its character
 * controller or rigid body where it has one and otherwise by writing the placement itself, then
 * shrinks the velocity for the next run.
 */
#include "battle/systems/KnockbackSystem.h"

#include "platform/physics/Bodies.h"

namespace Tarnwick {

KnockbackSystem::KnockbackSystem(IRunContext& context)
    : ACommonEntitySystem(context), visuals(Manager().GetListFor<AVisualComponent>()) {}

void KnockbackSystem::RunMethod(int32_t entityId, KnockbackComponent& knockback, PlacementComponent& placement) {
    const Vector3 velocity = knockback.remainingVelocity;
    if (velocity.LengthSquared() < EndSpeedSqr) {
        GetEntity(entityId).LateRemove<KnockbackComponent>();
        return;
    }

    const Vector3 displacement = velocity * DeltaTime();
    const Ref<AVisualComponent>* found = visuals.Find(entityId);
    AVisualComponent* visual = found ? found->Get() : nullptr;
    Transform* transform = visual && *found ? visual->MyTransform.Get() : nullptr;
    if (transform && visual->HasPhysics && visual->CharController) {
        visual->CharController->Move(displacement);
        placement.position = transform->GetPosition();
    } else if (transform && visual->HasPhysics && visual->Rigidbody) {
        visual->Rigidbody->Move(visual->Rigidbody->GetPosition() + displacement, transform->GetRotation());
        placement.position = transform->GetPosition();
    } else {
        // With neither a controller nor a body to do the moving, the placement leads and the
        // transform, if there is one, follows.
        placement.position += displacement;
        if (transform) transform->SetPosition(placement.position);
    }

    // At 60 frames a second the share is 12 / 60 = 0.2, so four fifths of the velocity is left.
    knockback.remainingVelocity = Vector3::Lerp(velocity, Vector3::Zero, DeltaTime() * Damping);
}

}  // namespace Tarnwick
