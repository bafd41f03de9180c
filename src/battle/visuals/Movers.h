// Small behaviours that follow or measure the movement of a battle object.
#pragma once

#include "battle/visuals/Fwd.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Enum.h"

namespace Tarnwick {

enum class TrackingSpace { XZ, XYZ };
ENUM_NAMES(TrackingSpace, XZ, XYZ);

/// Feeds the smoothed speed of its object to the animator's "VisualSpeed".
class MoveSpeedTracker final : public Behaviour {
public:
    static void Describe(TypeBuilder<MoveSpeedTracker> type);

    /// When left out, the first on or under the object.
    Ref<Quorvel::Animator> Animator;
    /// Metres a second.
    float SpeedMagnitude = 0;
    Vector3 LastPosition;

private:
    void OnStart() override;
    void OnEnabled() override { LastPosition = GetTransform()->GetPosition(); }
    void OnUpdate() override;

    Ref<AnimatedVisualModule> animatedVisualModule;
    TrackingSpace space = TrackingSpace::XZ;
    float minSpeedTreshold = 0;
};

/// A ring of a radius in metres around a point in the world, whatever carries it.
class TrailCircle final : public Behaviour {
public:
    static void Describe(TypeBuilder<TrailCircle> type);

    void SetCenter(Vector3 newCenter, float newRadius);

private:
    void OnLateUpdate() override;

    /// A child, of radius 1 as authored.
    Ref<Transform> innerCircle;
    Vector3 center;
    float radius = 0;
};

/// For an enemy that moves by physics: its collider grows in after it appears, so that a pack eases apart, and its body
/// never drifts.
class OffNavmeshEnemyComponent final : public Behaviour {
public:
    static void Describe(TypeBuilder<OffNavmeshEnemyComponent> type);

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFixedUpdate() override;

    Ref<PhysicsBody> rigidbody;
    Ref<Transform> collider;
    float expansionDuration = 0.5f;
    float enabledTime = 0;
    Vector3 targetScale;
};

class UiNavigationComponent final : public Component {};

/// Keeps its object unturned under a parent that turns.
class ZeroRotationInLateUpdate final : public Behaviour {
    void OnLateUpdate() override { GetTransform()->SetRotation(Quaternion::Identity); }
};

/// Keeps the rotation in the world that its object started with.
class KeepRotation final : public Behaviour {
    void OnStart() override { lastRotation = GetTransform()->GetRotation(); }
    void OnLateUpdate() override { GetTransform()->SetRotation(lastRotation); }

    Quaternion lastRotation;
};

/// Takes on the position and rotation of another object.
class CopyPosition final : public Behaviour {
public:
    static void Describe(TypeBuilder<CopyPosition> type);

private:
    void OnLateUpdate() override;

    Ref<Transform> sourceToCopy;
};

}  // namespace Tarnwick
