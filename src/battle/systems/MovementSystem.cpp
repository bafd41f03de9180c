#include "battle/systems/MovementSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "battle/model/BattleEventController.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/world/NavMeshHelper.h"
#include "platform/physics/Bodies.h"

namespace Tarnwick {

namespace {

/// Keeps the rotation where there is no way to face.
Quaternion TurnedTowards(Quaternion rotation, Vector3 orientation, float share) {
    if (orientation.IsNearZero()) return rotation;
    return Quaternion::Slerp(rotation, Quaternion::LookRotation(orientation, Vector3::Up), share);
}

/// The units that have a body of their own, and none that merely lacks one.
PhysicsBody* BodyOf(const Ref<AVisualComponent>* visual) {
    if (!visual || !*visual || !(*visual)->HasPhysics) return nullptr;
    return (*visual)->Rigidbody.Get();
}

}  // namespace

MovementSystem::MovementSystem(IRunContext& context, IBattleEvents& events, INavMeshLocator& navMeshLocator)
    : ACommonEntitySystem(context, Queries::CreateExcludeFilter<StunComponent>(context.Manager())),
      navMeshLocator(navMeshLocator),
      navigations(Manager().GetListFor<NavigationComponent>()),
      movements(Manager().GetListFor<MovementComponent>()),
      visuals(Manager().GetListFor<AVisualComponent>()),
      parts(*this, visuals, Manager().EntityCapacity()),
      turns(static_cast<size_t>(std::max(Manager().EntityCapacity(), 0))) {
    events.OnPaused.Add(this, &MovementSystem::OnGamePaused);
    events.OnUnpaused.Add(this, &MovementSystem::OnGameUnpaused);
}

void MovementSystem::RunMethod(int32_t entityId, MovementComponent& movement, PlacementComponent& placement,
                               Ref<AVisualComponent>& visual) {
    // The walk follows the movement list's order; what a unit's visual leads to lies scattered, as its visual does.
    const int32_t at = movements.FindIndex(entityId);
    parts.AskAhead(at, false);
    AVisualComponent* const present = UnitParts::Present(visual);
    if (!present) return;
    const UnitParts::Parts& unit = parts.Of(at, entityId, *present);
    const float step = DeltaTime() * movement.movementCoefficient;
    const Vector3 displacement = movement.velocity * step;
    // A visual not yet created has no transform, and throws here as it would for a missing part.
    Transform& transform = unit.Transform ? *unit.Transform : *present->MyTransform;
    const float turning = unit.SlowTurning ? SlowTurning : FastTurning;

    if (!unit.HasPhysics) {
        placement.position += displacement;
    } else if (unit.Mover) {
        const float height = transform.GetPosition().y;
        unit.Mover->Move(displacement);
        const Vector3 onMesh = navMeshLocator.GetNearestNavMeshPosition(transform.GetPosition());
        transform.SetPosition(onMesh.WithY(height));
        placement.position = transform.GetPosition();
    } else if (PhysicsBody* body = unit.Body) {
        const float height = transform.GetPosition().y;
        body->Constraints = body->Constraints & ~BodyConstraints::FreezeRotationY;
        body->Move(body->GetPosition() + displacement,
                   Turned(at, transform.GetRotation(), placement.orientation, turning));
        const Vector3 moved = body->GetPosition();
        placement.position = {moved.x, height, moved.z};
    }

    // An agent places the units that walk on the mesh.
    if (navigations.Contains(entityId)) return;
    // The physics carries an enemy's body on from here.
    if (unit.Body && unit.IsEnemy) return;
    transform.SetPosition(placement.position);
    transform.SetRotation(Turned(at, transform.GetRotation(), placement.orientation, turning));
}

Quaternion MovementSystem::Turned(int32_t at, Quaternion rotation, Vector3 orientation, float share) {
    if (at < 0) return TurnedTowards(rotation, orientation, share);
    if (static_cast<size_t>(at) >= turns.size()) turns.resize(static_cast<size_t>(at) + 1);
    Turn& turn = turns[static_cast<size_t>(at)];
    const Turn asked{rotation, orientation, share, {}};
    // Bit for bit, so that a turn kept is exactly the one that working it out again would give.
    constexpr size_t QuestionBytes = offsetof(Turn, turned);
    static_assert(QuestionBytes == sizeof(Quaternion) + sizeof(Vector3) + sizeof(float), "No padding is compared.");
    if (std::memcmp(&turn, &asked, QuestionBytes) == 0) return turn.turned;
    // The way of the last turn asked, if any was: a share of NaN has been asked for by none.
    const bool sameWay = std::memcmp(&turn.toward, &orientation, sizeof orientation) == 0 && !std::isnan(turn.share);
    std::memcpy(&turn, &asked, QuestionBytes);
    if (orientation.IsNearZero()) {
        turn.turned = rotation;
        return turn.turned;
    }
    // As TurnedTowards works it out.
    if (!sameWay) turn.look = Quaternion::LookRotation(orientation, Vector3::Up);
    turn.turned = Quaternion::Slerp(rotation, turn.look, share);
    return turn.turned;
}

void MovementSystem::OnGamePaused() {
    for (const int32_t entityId : movements.EntityIds()) {
        if (PhysicsBody* body = BodyOf(visuals.Find(entityId))) body->Constraints = BodyConstraints::FreezeAll;
    }
}

void MovementSystem::OnGameUnpaused() {
    for (const int32_t entityId : movements.EntityIds()) {
        if (PhysicsBody* body = BodyOf(visuals.Find(entityId))) {
            body->Constraints = BodyConstraints::FreezeRotation | BodyConstraints::FreezePositionY;
        }
    }
}

}  // namespace Tarnwick
