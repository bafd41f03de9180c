/*
 * Lets the parts of a pooled projectile outlive its flight. OnAwake records the authored local
 * pose of each part that may be left behind; impacts and OnDespawn detach parts into the world,
 * and OnSpawn gathers them again and restores those poses. OnDestroyed removes whatever is still
 * lying loose. The recording has to happen before the first detachment, since it is the source for
 * each later reset.
 */
#include "battle/visuals/ProjectileVisuals.h"

#include "battle/visuals/Optional.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Ribbons.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void ParticleProjectileVisualComponent::Describe(TypeBuilder<ParticleProjectileVisualComponent> type) {
    type.Base<ProjectileVisualComponent>().Fields(FIELD(impactParticleSystem), FIELD(deathParticleSystem),
                                                  FIELD(keepTrails), FIELD(trails), FIELD(keepObjects));
}

void ParticleProjectileVisualComponent::OnAwake() {
    // Emptying the list here switches off trail handling in the spawn and despawn loops too, so
    // these trails remain ordinary children.
    if (!keepTrails) trails.clear();
    for (const auto& trail : trails) Remember(trail);
    for (const auto& kept : keepObjects) Remember(kept);
    Remember(impactParticleSystem);
    Remember(deathParticleSystem);
    trailRenderers = FindAllInChildren<TrailRenderer>(Inactive::Include);
}

void ParticleProjectileVisualComponent::Remember(const Ref<SceneNode>& part) {
    // Missing parts are never listed, so a null Part found later means that the part was destroyed
    // after OnAwake.
    if (!part) return;
    Transform* transform = part->GetTransform();
    pieces.push_back(
        {transform, transform->GetLocalPosition(), transform->GetLocalRotation(), transform->GetLocalScale()});
}

void ParticleProjectileVisualComponent::OnSpawn() {
    // The death effect stays off during the flight, and OnDespawn switches it on.
    Optional::SetActive(deathParticleSystem, false);
    // Active first: what is still playing out in the world would be cut short under an inactive parent.
    ProjectileVisualComponent::OnSpawn();
    for (const Piece& piece : pieces) {
        if (!piece.Part) continue;
        // The saved values are local, so the parent has to be set before they are written. This
        // also undoes the scale that a ranged impact has set.
        piece.Part->SetParent(GetTransform(), Keep::LocalPose);
        piece.Part->SetLocalPosition(piece.Position);
        piece.Part->SetLocalRotation(piece.Rotation);
        piece.Part->SetLocalScale(piece.Scale);
    }
    for (const auto& trail : trails) Optional::Play(trail->GetComponent<ParticleEmitter>());
    // Whatever the ribbons drew before must not carry over into the new flight.
    ClearTrails();
}

void ParticleProjectileVisualComponent::OnDespawn() {
    // Parts leave before the base class despawns the projectile, or they would vanish with it. The
    // impact effect is not among them: TriggerImpact has detached it if it was ever played, and
    // otherwise it is still a child.
    for (const auto& trail : trails) {
        Optional::Detach(trail);
        Optional::Stop(trail->GetComponent<ParticleEmitter>());
    }
    Optional::SetActive(deathParticleSystem, true);
    Optional::Detach(deathParticleSystem);
    for (const auto& kept : keepObjects) Optional::Detach(kept);
    ProjectileVisualComponent::OnDespawn();
}

void ParticleProjectileVisualComponent::OnDestroyed() {
    for (const Piece& piece : pieces) {
        // A part with a parent goes with that parent. A loose one belongs to nobody else, so it is
        // destroyed here.
        if (piece.Part && !piece.Part->GetParent()) Destroy(piece.Part->GetSceneObject());
    }
}

void ParticleProjectileVisualComponent::TriggerImpact(Vector3 /*closestPoint*/) {
    if (!impactParticleSystem) return;
    // A piercing shot's later impacts belong where it is now, not where it first hit.
    Transform* impact = impactParticleSystem->GetTransform();
    // On the first hit the effect is still a child and plays at its authored place, then is
    // detached. On a second hit it has no parent, so it is moved to the projectile and played
    // again. Only the position is updated; the rotation stays that of the first hit.
    if (!impact->GetParent()) impact->SetPosition(GetTransform()->GetPosition());
    impactParticleSystem->Play();
    Optional::Detach(impact);
}

void ParticleProjectileVisualComponent::TriggerImpact(Vector3 closestPoint, float range) {
    // The range is used directly as a uniform scale, so 3 gives scale 3. It stays until the next
    // ranged impact or OnSpawn, and an impact without a range in between reuses it.
    Optional::SetScale(impactParticleSystem, range);
    TriggerImpact(closestPoint);
}

void ParticleProjectileVisualComponent::ClearTrails() {
    // The list dates from OnAwake and includes renderers that were inactive then, also those under
    // parts that are now detached.
    for (const auto& trail : trailRenderers) {
        if (trail) trail->Clear();
    }
}

}  // namespace Tarnwick
