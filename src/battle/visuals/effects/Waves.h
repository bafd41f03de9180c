// The effects that spread out from the hero: power-ups, the revive, a weapon's own particles, and the arrows to the
// last enemies.
#pragma once

#include "battle/visuals/effects/IVFXPlayer.h"
#include "platform/tween/Tween.h"

namespace Tarnwick {

class BombExplosion final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<BombExplosion> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override { GetSceneObject()->SetActive(false); }

private:
    void OnAwake() override;

    Ref<AoeVisualComponent> visualComponent;
    float explosionDuration = 1;
    float explosionDistance = 10;
};

class TimeStopWave final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<TimeStopWave> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override { GetSceneObject()->SetActive(false); }

private:
    void OnAwake() override;

    Ref<AoeVisualComponent> visualComponent;
};

/// Started with a radius, and with nothing else: grows to it, stays, and fades.
class ReviveWave final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<ReviveWave> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    void OnAwake() override;

    Ref<Transform> targetTransform;
    Ref<Renderer> reviveMeshRenderer;
    float delayBeforeEffectStarts = 0;
    float scaleDuration = 0;
    float inPositionDuration = 0;
    float fadeOutDuration = 0;
    float height = 1;
    Tween wave;
};

/// Particles on a weapon, which the hero plays with each wave of its aura.
class SpecialActorParticlePlayer final : public Component {
public:
    static void Describe(TypeBuilder<SpecialActorParticlePlayer> type);

    void PlayParticles();
    void StopParticles();

private:
    Emitters particleSystems;
};

/// Started with positions: turns one of its children towards each, as far as they go.
class ArrowsToTargets final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<ArrowsToTargets> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override { SetVisible(false); }
    void SetVisible(bool visible) { GetSceneObject()->SetActive(visible); }

private:
    void OnAwake() override;

    float distanceFromCenter = 1;
};

}  // namespace Tarnwick
