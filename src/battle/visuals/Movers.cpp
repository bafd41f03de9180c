/*
 * Measures or corrects the movement of battle objects once a frame or once a physics step. Speed
 * is measured in OnUpdate, while rings and copied positions are set in OnLateUpdate, after the
 * frame's ordinary updates have moved things. The physics enemy does its work in OnFixedUpdate, in
 * step with the bodies it holds still.
 */
#include "battle/visuals/Movers.h"

#include "battle/visuals/AnimatorModules.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Bodies.h"
#include "platform/scene/Random.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

constexpr NameHash VisualSpeedParameter{"VisualSpeed"};
/// The share of a change of speed that shows in one frame.
constexpr float SpeedResponse = 0.9f;

}  // namespace

void MoveSpeedTracker::Describe(TypeBuilder<MoveSpeedTracker> type) {
    type.Base<Behaviour>().Fields(FIELD(animatedVisualModule), FIELD(space), FIELD(minSpeedTreshold), FIELD(Animator));
}

// An authored Animator wins, then the one of the visual module, and only then is the hierarchy
// searched.
void MoveSpeedTracker::OnStart() {
    if (!Animator && animatedVisualModule) Animator = animatedVisualModule->Animator;
    if (!Animator) Animator = FindInChildren<Quorvel::Animator>();
}

// A frame without time is left out before the division, and LastPosition stays, so a move made
// meanwhile counts in the next frame. From rest, a steady 10 metres a second shows as 9 after one
// frame and 9.9 after two.
void MoveSpeedTracker::OnUpdate() {
    if (FrameTime::Delta() <= 0) return;
    const Vector3 position = GetTransform()->GetPosition();
    const Vector3 step = position - std::exchange(LastPosition, position);
    const float distance = space == TrackingSpace::XZ ? step.XZ().Length() : step.Length();
    SpeedMagnitude += (distance / FrameTime::Delta() - SpeedMagnitude) * SpeedResponse;
    if (SpeedMagnitude < minSpeedTreshold) SpeedMagnitude = 0;
    if (Animator) Animator->SetFloat(VisualSpeedParameter, SpeedMagnitude);
}

void TrailCircle::Describe(TypeBuilder<TrailCircle> type) {
    type.Base<Behaviour>().Fields(FIELD(innerCircle), FIELD(center), FIELD(radius));
}

void TrailCircle::SetCenter(Vector3 newCenter, float newRadius) {
    center = newCenter;
    radius = newRadius;
}

void TrailCircle::OnLateUpdate() {
    GetTransform()->SetPosition(center);
    if (!innerCircle) return;
    const Vector3 scale = innerCircle->GetParent()->GetWorldScale();
    // A flattened parent would mean dividing by zero. Otherwise the parent's scale is cancelled:
    // radius 3 under a scale of 2 gives 1.5, which is 3 in the world.
    const bool collapsed = Math::Approximately(scale.x * scale.y * scale.z, 0);
    innerCircle->SetLocalScale(collapsed ? Vector3::Zero : Vector3{radius / scale.x, 1 / scale.y, radius / scale.z});
}

void OffNavmeshEnemyComponent::Describe(TypeBuilder<OffNavmeshEnemyComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(rigidbody), FIELD(collider), FIELD(expansionDuration));
}

void OffNavmeshEnemyComponent::OnCreated() {
    // Has to be read before OnEnabled sets the scale to zero, or the collider would have nothing
    // to grow back to.
    targetScale = collider->GetLocalScale();
    // Two on the very same spot would have no direction to part in.
    rigidbody->Move(rigidbody->GetPosition() + GlobalRandom.OnUnitSphere().WithY(0) * 0.01f);
}

void OffNavmeshEnemyComponent::OnEnabled() {
    collider->SetLocalScale(Vector3::Zero);
    enabledTime = FrameTime::Now();
    rigidbody->Constraints = rigidbody->Constraints | BodyConstraints::FreezeRotationY;
}

// With the default 0.5 seconds, the collider is at a fifth of its size after 0.1 seconds. A
// kinematic body, or a duration of zero, gets the full size at once.
void OffNavmeshEnemyComponent::OnFixedUpdate() {
    float growth = 1;
    if (!rigidbody->IsKinematic) {
        rigidbody->Velocity = rigidbody->AngularVelocity = Vector3::Zero;
        if (expansionDuration > 0) growth = std::min(1.0f, (FrameTime::Now() - enabledTime) / expansionDuration);
    }
    if (collider->GetLocalScale() != targetScale * growth) collider->SetLocalScale(targetScale * growth);
}

void CopyPosition::Describe(TypeBuilder<CopyPosition> type) {
    type.Base<Behaviour>().Fields(FIELD(sourceToCopy));
}

void CopyPosition::OnLateUpdate() {
    if (sourceToCopy) GetTransform()->SetPositionAndRotation(sourceToCopy->GetPosition(), sourceToCopy->GetRotation());
}

}  // namespace Tarnwick
