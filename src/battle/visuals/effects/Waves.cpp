/*
 * Shows effects by switching their scene object on and off. The players that derive from
 * AVFXPlayer set their key in OnAwake and hide themselves there, so they stay dark until
 * StartAnimation. The bomb and the time stop leave the visuals to an AoeVisualComponent, the
 * revive wave runs a tween sequence, and the arrows are placed once at each start.
 */
#include "battle/visuals/effects/Waves.h"

#include "battle/visuals/AreaVisuals.h"
#include "battle/visuals/Optional.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void BombExplosion::Describe(TypeBuilder<BombExplosion> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(visualComponent), FIELD(explosionDuration), FIELD(explosionDistance));
}

void BombExplosion::OnAwake() {
    SetKey(EffectsKeys::POWER_UP_BOMB_EXPLOSION_EFFECT);
    StopAnimation();
}

void BombExplosion::StartAnimation(const EffectParameter&) {
    GetSceneObject()->SetActive(true);
    if (!visualComponent) return;
    visualComponent->SetupDistance(explosionDistance);
    visualComponent->SetupDuration(explosionDuration);
    visualComponent->TriggerVisualImpact();
}

void TimeStopWave::Describe(TypeBuilder<TimeStopWave> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(visualComponent));
}

void TimeStopWave::OnAwake() {
    SetKey(EffectsKeys::POWER_UP_TIME_STOP_EFFECT);
    StopAnimation();
}

void TimeStopWave::StartAnimation(const EffectParameter&) {
    GetSceneObject()->SetActive(true);
    if (visualComponent) visualComponent->TriggerVisualImpact();
}

void ReviveWave::Describe(TypeBuilder<ReviveWave> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(targetTransform), FIELD(reviveMeshRenderer), FIELD(delayBeforeEffectStarts),
                                   FIELD(scaleDuration), FIELD(inPositionDuration), FIELD(fadeOutDuration));
}

void ReviveWave::OnAwake() {
    SetKey(EffectsKeys::REVIVE_WAVE_EFFECT);
    // Read before a wave scales the transform up from zero; a later reading could catch it half
    // grown.
    if (targetTransform) height = targetTransform->GetLocalScale().y;
    StopAnimation();
}

void ReviveWave::StartAnimation(const EffectParameter& parameter) {
    const float* radius = std::get_if<float>(&parameter);
    if (!radius || !targetTransform || !reviveMeshRenderer) return;
    // Ends a wave still under way, whose callbacks would otherwise show or hide the object in the
    // middle of the new one.
    StopAnimation();
    // An earlier run may have faded the tint to 0.
    reviveMeshRenderer->Tint.a = 1;
    const Color faded = reviveMeshRenderer->Tint.WithAlpha(0);
    // The object stays hidden through the delay. The radius becomes the x and z scale, so a radius
    // of 3 with a height of 1 grows from zero to (3, 1, 3).
    wave = Tweens::NewSequence()
               .AppendInterval(delayBeforeEffectStarts)
               .AppendCallback([this] { GetSceneObject()->SetActive(true); })
               .Append(Tweens::Scale(targetTransform, {*radius, height, *radius}, scaleDuration).From(Vector3::Zero))
               .AppendInterval(inPositionDuration)
               .Append(Tweens::Field(reviveMeshRenderer, &Renderer::Tint, faded, fadeOutDuration))
               .OwnedBy(this)
               .OnComplete([this] { GetSceneObject()->SetActive(false); });
}

void ReviveWave::StopAnimation() {
    wave.Kill();
    GetSceneObject()->SetActive(false);
}

void SpecialActorParticlePlayer::Describe(TypeBuilder<SpecialActorParticlePlayer> type) {
    type.Base<Component>().Fields(FIELD(particleSystems));
}

void SpecialActorParticlePlayer::PlayParticles() {
    Optional::Play(particleSystems);
}

void SpecialActorParticlePlayer::StopParticles() {
    Optional::Stop(particleSystems);
}

void ArrowsToTargets::Describe(TypeBuilder<ArrowsToTargets> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(distanceFromCenter));
}

void ArrowsToTargets::OnAwake() {
    SetKey(EffectsKeys::ARROWS_TO_TARGET_EFFECT);
    SetVisible(false);
}

void ArrowsToTargets::StartAnimation(const EffectParameter& parameter) {
    const auto* targets = std::get_if<std::vector<Vector3>>(&parameter);
    if (!targets) return;
    SetVisible(true);
    const Vector3 centre = GetTransform()->GetPosition();
    const auto& arrows = GetTransform()->GetChildren();
    // Children pair with targets by index: with 3 children and 2 targets the third child is
    // hidden, and with 5 targets the last 2 get no arrow.
    for (size_t i = 0; i < arrows.size(); ++i) {
        Optional::SetActive(arrows[i], i < targets->size());
        if (i >= targets->size()) continue;
        const Vector3 direction = ((*targets)[i] - centre).Normalized();
        // How far the target is does not matter: from a centre at the origin, a target at (0, 0,
        // 8) and a distance of 1 put the arrow at (0, 0, 1).
        arrows[i]->SetPositionAndRotation(centre + direction * distanceFromCenter, Quaternion::LookRotation(direction));
    }
}

}  // namespace Tarnwick
