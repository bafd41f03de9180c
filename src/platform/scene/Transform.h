// An object's place in the tree and in space. World values are cached until something above them moves.
#pragma once

#include "platform/math/Affine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvel {

/// Which pose stays the same when an object gets another parent.
enum class Keep { WorldPose, LocalPose };

class Transform : public Component {
public:
    static void Describe(TypeBuilder<Transform> type);

    Vector3 GetLocalPosition() const { return localPosition; }
    Quaternion GetLocalRotation() const { return localRotation; }
    Vector3 GetLocalEulerAngles() const { return localRotation.EulerAngles(); }
    Vector3 GetLocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 value);
    void SetLocalRotation(Quaternion value);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalScale(Vector3 value);

    /// A root's world position and rotation are its own: reading them leaves its world values stale, so that moving
    /// it again costs a flag.
    Vector3 GetPosition() const { return parent ? GetLocalToWorld().Origin : localPosition; }
    Quaternion GetRotation() const;
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    /// Exact unless a rotated child lies under an unevenly scaled parent. Negative on a mirrored axis.
    Vector3 GetWorldScale() const;
    void SetPosition(Vector3 value);
    void SetRotation(Quaternion value);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 GetForward() const { return GetRotation() * Vector3::Forward; }
    Vector3 GetRight() const { return GetRotation() * Vector3::Right; }
    Vector3 GetUp() const { return GetRotation() * Vector3::Up; }
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }
    /// Does nothing when the target is at the object's own position.
    void LookAt(Vector3 target, Vector3 up = Vector3::Up);
    /// Turns about the object's own axes.
    void Rotate(Vector3 degrees) { SetLocalRotation(localRotation * Quaternion::Euler(degrees)); }
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    const Affine& GetLocalToWorld() const {
        if (worldIsStale) RefreshWorld();
        return localToWorld;
    }
    /// The world values as `GetLocalToWorld` works them out, from the parent's world values given, or else its own,
    /// without keeping them: for a walk down the tree that carries each parent's along.
    Affine ComputeLocalToWorld(const Affine* parentWorld = nullptr) const;
    Vector3 TransformPoint(Vector3 local) const { return GetLocalToWorld().TransformPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return GetLocalToWorld().Inverse().TransformPoint(world); }
    Vector3 TransformDirection(Vector3 local) const { return GetRotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return GetRotation().Inverse() * world; }

    /// None for a root.
    Ref<Transform> GetParent() const { return parent; }
    Ref<Transform> GetRoot();
    /// The object becomes the last child, or with none a root of its scene. Throws for one of its own descendants.
    void SetParent(const Ref<Transform>& newParent, Keep keep = Keep::WorldPose);
    /// True for the transform itself too.
    bool IsChildOf(const Ref<Transform>& ancestor) const;

    /// Copy the list before a loop that may add, move or destroy children.
    const std::vector<Ref<Transform>>& GetChildren() const { return children; }
    int GetChildCount() const { return static_cast<int>(children.size()); }
    /// Throws IndexOutOfRangeException.
    Ref<Transform> GetChild(int index) const;
    /// A direct child by name, or a deeper one by "A/B"; inactive ones count. None when there is no such child.
    Ref<Transform> Find(std::string_view path) const;
    /// The first descendant of that name, depth first.
    Ref<Transform> FindDescendant(std::string_view name) const;
    /// When the frame ends.
    void DestroyChildren();

    int GetSiblingIndex() const;
    /// An index outside the list means last. The last sibling draws on top.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
    /// The names from the root down, joined by '/'.
    std::string GetPath() const;

protected:
    // For a subclass that derives the local position from other values.

    /// Moves the object without calling OnLocalPositionSet.
    void StoreLocalPosition(Vector3 value);
    /// The transform has its place in the tree: called after SetParent, active or not, and with LocalPose for each
    /// transform of a new object or copy, parents first, once its fields are filled and before any other callback.
    /// With WorldPose the local position has just been recomputed.
    virtual void OnParentSet(Keep /*kept*/) {}

private:
    friend class SceneInternals;

    /// The local position was written through one of the public setters. The base's tells that the class does not
    /// hear of it, so that a plain transform is moved without the call; an override must not call it, and cannot.
    virtual void OnLocalPositionSet();
    void RefreshWorld() const;
    void MarkWorldStale();

    // What moving a unit reads and writes stands together, the 68 bytes after the component's own fields: a crowd's
    // transforms are moved every frame, and a pass over them then brings a line or two of each into the cache. Not
    // aligned to the lines: objects so aligned take more room, and a 590-unit frame ran slower for it.
    Vector3 localPosition;
    Quaternion localRotation;
    mutable bool worldIsStale = true;  // When set, it is set on every descendant too.
    /// Some child worked out its world values since this transform was last marked stale. While unset every child is
    /// stale, and marking this one stale again need not look at them.
    mutable bool childMayBeFresh = false;
    /// Until the base's OnLocalPositionSet has run.
    bool hearsLocalPositionSet = true;
    Transform* parent = nullptr;
    std::vector<Ref<Transform>> children;
    Vector3 localScale = Vector3::One;

    mutable Affine localToWorld;
    mutable Quaternion worldRotation;
};

}  // namespace Quorvel
