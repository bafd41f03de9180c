/*
 * The pooled visuals here run on their own clocks: Setup clears what the last use left behind and
 * unpauses, OnUpdate moves through the phases, and the end pauses the object again. The warning
 * and the shell then return themselves to their pool, while the aim stays with its user. The
 * targeting line works differently: a task waits before showing it, OnUpdate makes it follow the
 * target, and a count of hides tells the waiting task whether its show is still wanted.
 */
#include "battle/visuals/AttackVisuals.h"

#include "battle/visuals/Optional.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Ground.h"
#include "platform/render/Ribbons.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Tarnwick {
namespace {

/// The unit has turned towards its target by then.
constexpr float TargetingLineDelay = 0.3f;
// Used for fading in at the start of Appear and out at the start of Active. A phase shorter than
// this cuts its fade off.
constexpr float MarkerFadeSeconds = 0.15f;

}  // namespace

void AimVisual::Describe(TypeBuilder<AimVisual> type) {
    type.Base<Poolable>().Fields(FIELD(chargingParticles), FIELD(dischargingParticles), FIELD(dischargingDuration),
                                 FIELD(distanceFromOwner));
}

// The aim direction is not reset here, so UpdateAimDirection has to supply the new one.
void AimVisual::Setup(const Ref<Transform>& newOwner, float newChargeDuration) {
    owner = newOwner;
    chargeDuration = newChargeDuration;
    // The last owner may have died in the middle of a cycle.
    state = AimingState::NotUsed;
    time = 0;
    paused = false;
}

void AimVisual::OnUpdate() {
    if (paused) return;
    time += FrameTime::Delta();
    // At most one change of state happens in an update, so even a charge of 0 seconds lasts for a
    // frame. The time left over from a phase is dropped, not carried into the next.
    if (state == AimingState::NotUsed) {
        state = AimingState::Charging;
        Optional::Play(chargingParticles);
    } else if (state == AimingState::Charging && time >= chargeDuration) {
        state = AimingState::Discharging;
        time = 0;
        Optional::Stop(chargingParticles);
        Optional::Play(dischargingParticles);
    } else if (state == AimingState::Discharging && time >= dischargingDuration) {
        Optional::Stop(dischargingParticles);
        state = AimingState::NotUsed;
        time = 0;
        // Without this the next update would find NotUsed and start charging again.
        paused = true;
    }
    if (!owner) return;
    // The distance holds only for a direction of length 1; one of length 2 would double it.
    GetTransform()->SetPositionAndRotation(owner->GetPosition() + aimDirection * distanceFromOwner,
                                           Quaternion::LookRotation(aimDirection));
}

void TelegraphAreaVisual::Describe(TypeBuilder<TelegraphAreaVisual> type) {
    type.Base<ManagedPoolable>().Fields(FIELD(appearParticles), FIELD(activeParticles), FIELD(disappearParticles),
                                        FIELD(marker));
}

void TelegraphAreaVisual::OnSpawn() {
    // Each spawn gets a new number, so a holder that remembers an earlier one can tell that the
    // indicator has been reused. The count wraps round, so compare for equality, not for order.
    ++shown;
    ManagedPoolable::OnSpawn();
}

void TelegraphAreaVisual::Setup(float appearDuration, float activeDuration, float disappearDuration, float newRadius) {
    // The order has to match TelegraphingState, because DurationOf uses the phase as an index.
    durations = {appearDuration, activeDuration, disappearDuration};
    radius = newRadius;
    // A reused indicator starts its warning from the beginning.
    state.reset();
    time = 0;
    paused = false;
    // The marker gets its size at once; the emitters get the radius when their phase begins.
    Optional::SetScale(marker, radius);
}

const Emitters& TelegraphAreaVisual::ParticlesOf(TelegraphingState phase) const {
    if (phase == TelegraphingState::Appear) return appearParticles;
    return phase == TelegraphingState::Active ? activeParticles : disappearParticles;
}

void TelegraphAreaVisual::Enter(TelegraphingState next) {
    // On the first entry there is no phase to stop, and the time of the current frame already
    // counts towards Appear.
    if (state) {
        Optional::Stop(ParticlesOf(*state));
        time = 0;
    }
    state = next;
    Optional::PlayFor(ParticlesOf(next), DurationOf(next), radius);
}

void TelegraphAreaVisual::OnUpdate() {
    if (paused) return;
    time += FrameTime::Delta();
    if (!state) {
        Enter(TelegraphingState::Appear);
    } else if (time >= DurationOf(*state)) {
        // Leaves before DrawMarker, because the object has already gone back to its pool.
        if (state == TelegraphingState::Disappear) return End();
        Enter(state == TelegraphingState::Appear ? TelegraphingState::Active : TelegraphingState::Disappear);
    }
    DrawMarker();
}

// The object is stopped and cleared before it is handed back, so that it lies idle in the pool
// until the next Setup.
void TelegraphAreaVisual::End() {
    Optional::Stop(disappearParticles);
    state.reset();
    paused = true;
    ReturnToPool();
}

void TelegraphAreaVisual::DrawMarker() {
    if (!marker) return;
    const bool appearing = state == TelegraphingState::Appear;
    // The fill shows how much of the warning has passed: 0.25 s into a 1 s Appear it is a quarter
    // full. The state is read only while appearing, when it is sure to hold a value.
    marker->Fill = appearing ? Math::InverseLerp(0, DurationOf(*state), time) : 1;
    const float fade = Math::Clamp01(time / MarkerFadeSeconds);
    // In Active the marker fades quickly: after 0.06 s its alpha is 1 - 0.4 = 0.6.
    marker->Tint.a = appearing ? fade : state == TelegraphingState::Active ? 1 - fade : 0;
}

void TargetingLine::Describe(TypeBuilder<TargetingLine> type) {
    type.Base<Behaviour>().Fields(FIELD(useAnimatedLine), FIELD(lineRenderer), FIELD(widthMultiplier));
}

Task<> TargetingLine::Show(Vector3 worldTargetPosition, float duration) {
    // Hide raises the count, so a different value after a wait means that this show was called off
    // in the meantime.
    const int32_t hiddenBefore = timesHidden;
    co_await ScaledDelaySeconds(TargetingLineDelay);
    if (timesHidden != hiddenBefore || !lineRenderer) co_return;

    WorldTargetPosition = worldTargetPosition.WithY(GetTransform()->GetPosition().y);
    lineRenderer->SetEnabled(true);
    lineRenderer->SetWidth(widthMultiplier);
    // The points are in the object's own space, so the near end moves along with the unit.
    lineRenderer->Points = {Vector3::Zero, GetTransform()->InverseTransformPoint(worldTargetPosition)};
    if (duration <= 0) co_return;
    co_await ScaledDelaySeconds(duration);
    // A line that was hidden and shown again during the wait belongs to a newer show, and this old
    // timer must not end it.
    if (timesHidden == hiddenBefore && lineRenderer) lineRenderer->SetEnabled(false);
}

void TargetingLine::OnCreated() {
    Hide();
    // Its shows run as its tasks: their scope is made with the line, as the battle's pools build the figures, and not
    // by the first show, in the frame in which a unit first takes aim.
    GetTaskScope();
}

void TargetingLine::Hide() {
    // Counted even when the line is already off, since a Show may still be in its opening delay.
    ++timesHidden;
    if (lineRenderer) lineRenderer->SetEnabled(false);
}

void TargetingLine::OnUpdate() {
    if (!lineRenderer || !lineRenderer->IsEnabled()) return;
    const Vector3 target = GetTransform()->InverseTransformPoint(WorldTargetPosition);
    // At 60 frames a second the end closes a third of the remaining gap in each frame. Without
    // animation it jumps all the way.
    const float share = useAnimatedLine ? FrameTime::Delta() * ANIMATION_LERP_COEFFICIENT : 1;
    lineRenderer->SetPoint(1, Vector3::Lerp(lineRenderer->Points.back(), target, share));
    const Vector2 left = (WorldTargetPosition - GetTransform()->GetPosition()).XZ();
    // Arrival is measured on the ground, ignoring height, and squared: 0.6 by 0.7 m gives 0.85,
    // which is near enough. The count of hides stays as it is, so a Show still waiting goes ahead.
    if (left.LengthSquared() < MIN_DISTANCE_THRESHOLD_SQR) lineRenderer->SetEnabled(false);
}

void CurveMovementVisual::Describe(TypeBuilder<CurveMovementVisual> type) {
    type.Base<ManagedPoolable>().Fields(FIELD(heightCurve), FIELD(particlesToPlay));
}

void CurveMovementVisual::Setup(Vector3 from, Vector3 to, float duration) {
    start = from;
    target = to;
    maxDuration = duration;
    time = 0;
    paused = false;
}

void CurveMovementVisual::OnUpdate() {
    if (paused) return;
    time += FrameTime::Delta();
    // A flight without duration lands on its target and ends in its first update.
    const float progress = maxDuration > 0 ? time / maxDuration : 1;
    GetTransform()->SetPosition(Vector3::Lerp(start, target, progress) + Vector3::Up * heightCurve.Evaluate(progress));
    // Played once per flight and only after the first move, so that no particles appear where the
    // last flight ended.
    if (!std::exchange(positioned, true)) Optional::Play(particlesToPlay);
    if (time < maxDuration) return;
    paused = true;
    // Reset before the return, or the next flight from the pool would have no particles.
    positioned = false;
    Optional::Stop(particlesToPlay);
    ReturnToPool();
}

}  // namespace Tarnwick
