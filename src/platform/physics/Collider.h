// Volumes that report what enters them or keep bodies out. They follow their object's pose and scale, and are tested
// as upright prisms: a footprint on the ground and a range of heights. content/physics.yaml says which layers meet.
#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Transform.h"

namespace Quorvel {

class Collider;
struct Prism;

/// For a component on the same object as a collider. It hears of contacts in which either side is a trigger, in the
/// physics phase of the frame, while it is enabled.
class ITriggerListener : public virtual Object {
public:
    /// Once for each contact. Enabling either side anew starts a new one.
    virtual void OnTriggerEnter(Collider& other) = 0;
    /// Only when the two move apart, not when one is disabled or destroyed.
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider> type);

    /// In local space.
    Vector3 Center;

    /// Otherwise it is solid.
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    /// Counts every change of any collider's IsTrigger: with the objects' make-up, what the physics reads a collider
    /// again for.
    static uint64_t SettingsChanges() { return settingsChanges; }

    int GetLayer() const {
        if (makeUpSeen != SceneObject::MakeUpChanges()) LookAgain();
        return layer;
    }
    Bounds GetBounds() const;
    /// In the world, as it stands now.
    virtual Prism GetPrism() const = 0;
    /// How far its shape reaches from its Center along any axis, at most, in its transform's own units.
    virtual float GetReach() const = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;

    /// Reads the object's layer again, and looks for a listener where its components changed. A step of the physics
    /// then touches the collider and its transform alone, not its object.
    void LookAgain() const;
    bool HasListener() const {
        if (makeUpSeen != SceneObject::MakeUpChanges()) LookAgain();
        return hasListener;
    }

    static inline uint64_t settingsChanges = 0;

    bool isTrigger = true;
    /// Counts up with every enabling of any collider; 0 while disabled.
    uint32_t activation = 0;
    /// The layer and whether a listener is on the object, as they stood at that count of any object's changes.
    mutable uint64_t makeUpSeen = UINT64_MAX;
    mutable int layer = 0;
    /// What was found on the object when it had that many components, the last of them with that id.
    mutable size_t componentsSeen = 0;
    mutable int32_t lastComponentSeen = 0;
    mutable bool hasListener = false;
};

/// Grows with the larger of its object's scales along x and z.
class SphereCollider final : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider> type);
    Prism GetPrism() const override;
    float GetReach() const override { return std::abs(Radius); }

    float Radius = 0.5f;
};

class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider> type);
    Prism GetPrism() const override;
    float GetReach() const override { return (std::abs(Size.x) + std::abs(Size.y) + std::abs(Size.z)) / 2; }

    Vector3 Size = Vector3::One;
};

/// Upright, and centred like the others: give it a Center of half its height to stand it on the ground.
class CapsuleCollider : public Collider {
public:
    static void Describe(TypeBuilder<CapsuleCollider> type);
    Prism GetPrism() const override;
    float GetReach() const override { return std::max(std::abs(Radius), std::abs(Height) / 2); }

    float Radius = 0.5f;
    float Height = 2;
};

}  // namespace Quorvel
