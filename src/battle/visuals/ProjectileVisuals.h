// The visuals of projectiles.
#pragma once

#include "battle/visuals/AVisualComponent.h"

namespace Tarnwick {

class ProjectileVisualComponent : public AVisualComponent {
public:
    /// It hit something, and may fly on.
    virtual void TriggerImpact(Vector3 /*closestPoint*/) {}
    virtual void TriggerImpact(Vector3 closestPoint, float /*range*/) { TriggerImpact(closestPoint); }
};

/// Leaves its impact, trails and death effect behind in the world, and takes them back when it is used again.
class ParticleProjectileVisualComponent final : public ProjectileVisualComponent {
public:
    static void Describe(TypeBuilder<ParticleProjectileVisualComponent> type);

    void TriggerImpact(Vector3 closestPoint) override;
    void TriggerImpact(Vector3 closestPoint, float range) override;
    void ClearTrails();

private:
    /// A part that can be left behind, with the pose it was authored in.
    struct Piece {
        Ref<Transform> Part;
        Vector3 Position;
        Quaternion Rotation;
        Vector3 Scale;
    };

    void OnAwake() override;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnDestroyed() override;
    void Remember(const Ref<SceneNode>& part);

    Ref<ParticleEmitter> impactParticleSystem;
    Ref<Transform> deathParticleSystem;
    bool keepTrails = false;
    SceneObjects trails;
    std::vector<Ref<Transform>> keepObjects;

    std::vector<Piece> pieces;
    std::vector<Ref<TrailRenderer>> trailRenderers;
};

}  // namespace Tarnwick
