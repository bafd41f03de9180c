/*
 * Steers each follower that is not stunned by writing its velocity and facing from its target's
 * place, and leaves the position itself untouched.
 */
#include "battle/systems/FollowTargetSystem.h"

#include <algorithm>
#include <cmath>

#include "services/geometry/VectorUtils.h"

namespace Tarnwick {

FollowTargetSystem::FollowTargetSystem(IRunContext& context)
    : ACommonEntitySystem(context, Queries::CreateExcludeFilter<StunComponent>(context.Manager())),
      movements(Manager().GetListFor<MovementComponent>()),
      placements(Manager().GetListFor<PlacementComponent>()) {}

void FollowTargetSystem::RunMethod(int32_t entityId, FollowTargetComponent& follow, PlacementComponent& placement,
                                   TargetComponent& target) {
    MovementComponent* movement = movements.Find(entityId);
    if (!movement) return;

    const Entity quarry = target.targetEntity;
    const PlacementComponent* quarryPlacement =
        !quarry.IsNone() && quarry.Exists() ? placements.Find(quarry.id) : nullptr;
    // With the flag set, a follower whose target entity is gone or unplaced stops; otherwise it
    // heads for the stored ground position.
    if (!quarryPlacement && follow.FollowExistingEntitiesOnly) {
        movement->velocity = {};
        return;
    }
    const Vector3 point = quarryPlacement ? quarryPlacement->position : target.groundPosition;

    const float distanceSqr = Vector3::DistanceSquared(point, placement.position);
    const Vector3 direction = VectorUtils::FlatDirectionTo(placement.position, point);
    // Within 0.01 of the point, whose square is 1e-4, the old facing stays, as so short an offset
    // gives no steady direction.
    if (distanceSqr > 1e-4f) placement.orientation = direction;

    if (distanceSqr <= follow.TargetDistance * follow.TargetDistance) {
        movement->velocity = {};
        return;
    }
    // At distance 0.5 with Speed 10 and a 0.1 s step, the cap gives 0.5 / 0.1 = 5.
    const float speed = std::min(follow.Speed, std::sqrt(distanceSqr) / DeltaTime());
    movement->velocity = direction * speed;
}

}  // namespace Tarnwick
