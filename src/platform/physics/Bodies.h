// The two ways for an object to be stopped by solid colliders. Both work along the ground; there is no gravity.
#pragma once

#include "platform/physics/Collider.h"
#include "runtime/Enum.h"

namespace Quorvel {

/// A solid capsule that only code moves, such as the hero's.
class CharacterMover final : public CapsuleCollider {
public:
    static void Describe(TypeBuilder<CharacterMover> type);
    CharacterMover();

    /// Moves the object at once, sliding along whatever is solid.
    void Move(Vector3 displacement);
};

/// What the simulation may not change; Move ignores them.
enum class BodyConstraints {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
ENUM_FLAGS(BodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX, FreezeRotationY,
           FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll);

/// Lets its object drift, and be pushed aside where a solid collider on or below it overlaps another. Bodies push each
/// other apart by equal shares.
class PhysicsBody final : public Component {
public:
    static void Describe(TypeBuilder<PhysicsBody> type);

    /// It pushes others, but only code moves it.
    bool IsKinematic = false;
    BodyConstraints Constraints = BodyConstraints::FreezeRotation | BodyConstraints::FreezePositionY;
    /// Metres and degrees a second.
    Vector3 Velocity;
    Vector3 AngularVelocity;

    Vector3 GetPosition() const { return GetTransform()->GetPosition(); }
    /// Both move the object at once; overlaps are resolved in the next physics phase.
    void Move(Vector3 position) { GetTransform()->SetPosition(position); }
    void Move(Vector3 position, Quaternion rotation) { GetTransform()->SetPositionAndRotation(position, rotation); }

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Quorvel
