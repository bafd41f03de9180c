// The visuals of attacks that cover an area or join two units. They are authored for a radius of 1.
#pragma once

#include "battle/visuals/AVisualComponent.h"

namespace Tarnwick {

class AoeVisualComponent final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<AoeVisualComponent> type);

    void TriggerVisualImpact();
    /// The radius.
    void SetupDistance(float distance);
    /// Runs the lasting particles faster or slower, so that they take this many seconds.
    void SetupDuration(float duration);

private:
    Emitters particleSystems;
    Emitters impactParticleSystems;
    /// The seconds that the lasting particles were authored for.
    float baseDuration = 1;
    bool changeableDistance = true;
};

class AuraSourceVisualComponent final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<AuraSourceVisualComponent> type);

    void Pause(bool paused);
    void SetRange(float range);

private:
    Emitters particleSystems;
    std::vector<Ref<Transform>> partsToScale;
};

/// One wave of an aura. The hit resolver knows it by its class.
class AuraWaveVisualComponent final : public AVisualComponent {};

class BlizzardVisualComponent final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<BlizzardVisualComponent> type);

    void Pause(bool paused);
    void SetRadius(float scale);

private:
    void OnAwake() override;

    Emitters particleSystems;
    std::vector<Ref<IVFXPlayer>> childPlayers;
};

class BloodPoolVisualComponent final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<BloodPoolVisualComponent> type);

    void Pause(bool paused);
    void SetTimeMultiply(float targetTime);
    void SetScale(float scale);

private:
    Emitters particleSystems;
    float baseTime = 3;
};

class ChainVisualComponent final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<ChainVisualComponent> type);

    /// In the line's own space.
    void SetLine(Vector3 end);
    void SetLine(float distance) { SetLine(Vector3::Forward * distance); }

private:
    Ref<LineRenderer> lineRenderer;
};

/// Stretches a beam, one metre long as authored, from one transform to another for as long as both exist.
class LaserVisualComponent final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<LaserVisualComponent> type);

    void SetSourceAndTarget(const Ref<Transform>& source, const Ref<Transform>& target);

private:
    void OnLateUpdate() override;

    Ref<Transform> laserStart;
    Ref<Transform> laserBeam;
    Ref<Transform> laserEnd;
    float startOffset = 0;
    float startVerticalOffset = 0;
    /// How far short it ends of a target that has no agent to give a radius.
    float defaultEndOffset = 0;

    Ref<Transform> sourceEntity;
    Ref<Transform> targetEntity;
    float endOffset = 0;
};

}  // namespace Tarnwick
