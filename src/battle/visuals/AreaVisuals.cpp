/*
 * Passes the radius, duration and pause state of an attack on to the emitters, transforms or line
 * that each component has in its fields, mostly through the Optional helpers. These components
 * keep no clock: their callers decide when to play, pause or resize. The laser alone works in
 * every frame, placing its parts between two transforms that it was given earlier.
 */
#include "battle/visuals/AreaVisuals.h"

#include "battle/visuals/Optional.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Ribbons.h"
#include "runtime/TypeInfo.h"
#include "services/geometry/VectorUtils.h"

namespace Tarnwick {

void AoeVisualComponent::Describe(TypeBuilder<AoeVisualComponent> type) {
    type.Base<AVisualComponent>().Fields(FIELD(particleSystems), FIELD(impactParticleSystems), FIELD(baseDuration),
                                         FIELD(changeableDistance));
}

// Size and duration come through separate calls, so make those first if the impact is to have them
// from its first particle.
void AoeVisualComponent::TriggerVisualImpact() {
    Optional::Play(particleSystems);
    Optional::Play(impactParticleSystems);
    PlaySound();
}

void AoeVisualComponent::SetupDistance(float distance) {
    // An effect with a fixed size ignores the radius and keeps its authored scale. Otherwise a
    // distance of 4 sets a scale of 4 on the emitters of both groups.
    if (!changeableDistance) return;
    for (const auto& emitter : particleSystems) Optional::SetScale(emitter, distance);
    for (const auto& emitter : impactParticleSystems) Optional::SetScale(emitter, distance);
}

void AoeVisualComponent::SetupDuration(float duration) {
    // The impact particles are left out and keep their own timing. With a baseDuration of 1, a
    // duration of 2 runs the lasting ones at half speed.
    Optional::Stretch(particleSystems, baseDuration, duration);
}

void AuraSourceVisualComponent::Describe(TypeBuilder<AuraSourceVisualComponent> type) {
    type.Base<AVisualComponent>().Fields(FIELD(particleSystems), FIELD(partsToScale));
}

void AuraSourceVisualComponent::Pause(bool paused) {
    Optional::SetPaused(particleSystems, paused);
}

// Only partsToScale is resized. Being listed in particleSystems gives an emitter no share in the
// range.
void AuraSourceVisualComponent::SetRange(float range) {
    for (const auto& part : partsToScale) Optional::SetScale(part, range);
}

void BlizzardVisualComponent::Describe(TypeBuilder<BlizzardVisualComponent> type) {
    type.Base<AVisualComponent>().Fields(FIELD(particleSystems));
}

void BlizzardVisualComponent::OnAwake() {
    // Collected once, inactive children included, so that a player switched on later still follows
    // a pause. One added after this is not in the list.
    childPlayers = FindAllInChildren<IVFXPlayer>(Inactive::Include);
}

void BlizzardVisualComponent::Pause(bool paused) {
    if (particleSystems.empty()) return;
    Optional::SetPaused(particleSystems, paused);
    // Unpausing starts each player, whether or not a pause came before.
    for (const auto& player : childPlayers) paused ? player->StopAnimation() : player->StartAnimation();
}

void BlizzardVisualComponent::SetRadius(float scale) {
    Optional::SetScale(this, scale);
}

void BloodPoolVisualComponent::Describe(TypeBuilder<BloodPoolVisualComponent> type) {
    type.Base<AVisualComponent>().Fields(FIELD(particleSystems), FIELD(baseTime));
}

void BloodPoolVisualComponent::Pause(bool paused) {
    Optional::SetPaused(particleSystems, paused);
}

// Takes the wanted length, not a factor: with a baseTime of 3, a targetTime of 6 runs the
// particles at half speed.
void BloodPoolVisualComponent::SetTimeMultiply(float targetTime) {
    Optional::Stretch(particleSystems, baseTime, targetTime);
}

void BloodPoolVisualComponent::SetScale(float scale) {
    Optional::SetScale(this, scale);
}

void ChainVisualComponent::Describe(TypeBuilder<ChainVisualComponent> type) {
    type.Base<AVisualComponent>().Fields(FIELD(lineRenderer));
}

void ChainVisualComponent::SetLine(Vector3 end) {
    // Only the far end moves. Point 0 stays where it was authored.
    if (lineRenderer) lineRenderer->SetPoint(1, end);
}

void LaserVisualComponent::Describe(TypeBuilder<LaserVisualComponent> type) {
    type.Base<AVisualComponent>().Fields(FIELD(laserStart), FIELD(laserBeam), FIELD(laserEnd), FIELD(startOffset),
                                         FIELD(startVerticalOffset), FIELD(defaultEndOffset));
}

// The target's radius is read once here, so a later change to its agent does not move the beam's
// end. Without a target the parts stop being updated.
void LaserVisualComponent::SetSourceAndTarget(const Ref<Transform>& source, const Ref<Transform>& target) {
    sourceEntity = source;
    targetEntity = target;
    const auto agent = target ? target->GetComponent<NavigationAgent>() : nullptr;
    endOffset = agent ? agent->Radius : defaultEndOffset;
}

void LaserVisualComponent::OnLateUpdate() {
    if (!sourceEntity || !targetEntity) return;
    // The direction is level, so the offsets shorten the beam along the ground and only
    // startVerticalOffset lifts its start. For a target 10 m away on the same level, offsets of 1
    // at both ends and a lift of 2 leave 8 m across and 2 m down, about 8.25 m of beam.
    const Vector3 direction = VectorUtils::FlatDirectionTo(sourceEntity->GetPosition(), targetEntity->GetPosition());
    const Vector3 start = sourceEntity->GetPosition() + direction * startOffset + Vector3::Up * startVerticalOffset;
    const Vector3 end = targetEntity->GetPosition() - direction * endOffset;
    // Coinciding ends give no direction to look in, so the parts keep their last pose.
    if (Vector3::Approximately(start, end)) return;

    const Quaternion rotation = Quaternion::LookRotation(end - start);
    if (laserStart) laserStart->SetPositionAndRotation(start, rotation);
    if (laserEnd) laserEnd->SetPositionAndRotation(end, rotation);
    if (!laserBeam) return;
    laserBeam->SetPositionAndRotation(start, rotation);
    // The beam is one metre long, so its z scale is its length in metres. The x and y scales keep
    // its thickness.
    laserBeam->SetLocalScale(laserBeam->GetLocalScale().WithZ(Vector3::Distance(start, end)));
}

}  // namespace Tarnwick
