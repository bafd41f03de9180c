/*
 * Moves a drop's visual along a curved path, with the component's state deciding each step. With
 * curves present, an Available flight is launched, later updates fly it until its progress reaches
 * 1, and the update after that removes the component. Without curves the drop is put straight at
 * its target and counts as completed.
 */
#include "battle/behaviours/LootsplosionLogic.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/visuals/AnimationCurves.h"
#include "ecs/IRunContext.h"

namespace Tarnwick {

static void Launch(LootsplosionComponent& flight, Transform& transform) {
    constexpr float startDelay = 0.01f;
    // The stats hold milliseconds, so a Duration of 800 gives 0.8 seconds.
    flight.animationDuration = flight.stats->Duration * 0.001f;
    // Below zero, the clock keeps the drop unseen at its source: after a first step of 0.004 it
    // stands at -0.006 and Fly returns early.
    flight.animationTime = -startDelay;
    flight.defaultPosition = flight.sourcePlacement.position;
    flight.state = LootsplosionState::Completing;
    transform.SetPosition(flight.defaultPosition);
    transform.SetLocalScale(Vector3::Zero);
}

static void Fly(LootsplosionComponent& flight, Transform& transform, float deltaTime) {
    flight.animationTime += deltaTime;
    if (flight.animationTime < 0) return;

    // A duration of zero would divide by zero, so it counts as a finished flight.
    const float progress =
        flight.animationDuration > 0 ? Math::Clamp01(flight.animationTime / flight.animationDuration) : 1;
    const LootsplosionAnimationCurves& curves = *flight.curves;
    // Unclamped, so a curve value of 1.1 carries the drop a tenth of the way past its target.
    const Vector3 ground = Vector3::LerpUnclamped(flight.defaultPosition, flight.targetPlacement.position,
                                                  curves.MoveOverLifetime.Evaluate(progress));
    transform.SetPosition(ground +
                          Vector3::Up * (curves.JumpOverLifetime.Evaluate(progress) * flight.stats->JumpPower));
    transform.SetLocalScale(Vector3::One * curves.SizeOverLifetime.Evaluate(progress));
    if (progress >= 1) flight.state = LootsplosionState::Completed;
}

/// Without curves there is no flight to show, but the drop must still be seen where it lies.
static void Land(LootsplosionComponent& flight, Transform& transform) {
    transform.SetPosition(flight.targetPlacement.position);
    transform.SetLocalScale(Vector3::One);
    flight.state = LootsplosionState::Completed;
}

void LootsplosionLogic::Update(IRunContext& runContext, int32_t entityId, LootsplosionComponent& flight,
                               AVisualComponent& visual) {
    Transform& transform = *visual.GetTransform();
    // Tested before the curves, or a drop without them would land again on every update and keep
    // its component.
    if (flight.state == LootsplosionState::Completed) {
        UnitTools::RemoveSafely<LootsplosionComponent>(runContext.Manager().GetEntity(entityId));
    } else if (!flight.curves) {
        Land(flight, transform);
    } else if (flight.state == LootsplosionState::Available) {
        Launch(flight, transform);
    } else {
        Fly(flight, transform, runContext.DeltaTime());
    }
}

}  // namespace Tarnwick
