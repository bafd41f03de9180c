/*
 * Holds a transform's local pose and caches the world matrix and rotation worked out from it. A
 * changed local value marks the cache stale down the tree, and a getter that needs world values
 * rebuilds them on demand, refreshing stale ancestors first. World setters convert into the
 * parent's space and then go through the local ones. Reparenting and sibling order rely on
 * SceneInternals, while searches and paths walk the tree recursively.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/SceneInternals.h"
#include "runtime/Errors.h"

namespace Quorvel {

void Transform::MarkWorldStale() {
    if (std::exchange(worldIsStale, true)) return;
    // Below a stale child all is stale already: a unit whose parts nobody looked at since it last moved costs one flag,
    // and brings none of its parts into the cache.
    if (!std::exchange(childMayBeFresh, false)) return;
    // A child leaves this list before it is destroyed, so each is read in place: checking its reference would also
    // read its count, at the far end of the object.
    for (const auto& child : children) {
        Transform& part = *child.GetEvenIfDestroyed();
        if (!part.worldIsStale) part.MarkWorldStale();
    }
}

void Transform::RefreshWorld() const {
    localToWorld = Affine::From(localPosition, localRotation, localScale);
    worldRotation = localRotation;
    if (parent) {
        // This must come first: it refreshes a stale parent, including the worldRotation that the
        // next line reads straight from the field.
        localToWorld = parent->GetLocalToWorld() * localToWorld;
        worldRotation = parent->worldRotation * localRotation;
        // Without this flag the parent's next MarkWorldStale would stop early and leave this
        // child's world values outdated.
        parent->childMayBeFresh = true;
    }
    worldIsStale = false;
}

Affine Transform::ComputeLocalToWorld(const Affine* parentWorld) const {
    // The same products in the same order as the cached values, so that both give the same floats.
    const Affine local = Affine::From(localPosition, localRotation, localScale);
    if (parentWorld) return *parentWorld * local;
    return parent ? parent->GetLocalToWorld() * local : local;
}

void Transform::StoreLocalPosition(Vector3 value) {
    if (std::exchange(localPosition, value) != value) MarkWorldStale();
}

void Transform::SetLocalPosition(Vector3 value) {
    StoreLocalPosition(value);
    // Runs even when the value is unchanged. Where the class keeps the base's hook, the first call
    // clears the flag and later moves skip it.
    if (hearsLocalPositionSet) OnLocalPositionSet();
}

void Transform::OnLocalPositionSet() {
    hearsLocalPositionSet = false;
}

void Transform::SetLocalRotation(Quaternion value) {
    if (value == localRotation) return;
    localRotation = value.Normalized();
    MarkWorldStale();
}

void Transform::SetLocalScale(Vector3 value) {
    if (std::exchange(localScale, value) != value) MarkWorldStale();
}

Quaternion Transform::GetRotation() const {
    if (!parent) return localRotation;
    if (worldIsStale) RefreshWorld();
    return worldRotation;
}

Vector3 Transform::GetWorldScale() const {
    const Affine& world = GetLocalToWorld();
    // The world axes carry the scale and the rotated unit axes do not, so each product is a signed
    // length: on a root with x scale -2, AxisX is -2 times GetRight() and the result is -2.
    return {Vector3::Dot(GetRight(), world.AxisX), Vector3::Dot(GetUp(), world.AxisY),
            Vector3::Dot(GetForward(), world.AxisZ)};
}

void Transform::SetPosition(Vector3 value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

void Transform::SetRotation(Quaternion value) {
    SetLocalRotation(parent ? parent->GetRotation().Inverse() * value : value);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    const Vector3 direction = target - GetPosition();
    if (!direction.IsNearZero()) SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Both arguments read the old pose before either is written. Half a turn about the up axis
    // through the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPositionAndRotation(point + turn * (GetPosition() - point), turn * GetRotation());
}

Ref<Transform> Transform::GetRoot() {
    return parent ? parent->GetRoot() : this;
}

void Transform::SetParent(const Ref<Transform>& newParent, Keep keep) {
    if (newParent.Get() == parent) return;
    // IsChildOf counts the transform itself, so this refuses self-parenting too; a loop in the
    // tree would make the recursive walks endless.
    if (newParent && newParent->IsChildOf(this)) {
        throw InvalidOperationException("\"" + GetName() + "\" cannot become a child of itself.");
    }
    SceneInternals::Reparent(*this, newParent.Get(), SceneInternals::SceneOf(*GetSceneObject()), keep);
}

bool Transform::IsChildOf(const Ref<Transform>& ancestor) const {
    return ancestor.Get() == this || (parent && parent->IsChildOf(ancestor));
}

Ref<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) throw IndexOutOfRangeException();
    return children[index];
}

Ref<Transform> Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const auto& child : children) {
        // The whole path is tried as a name before it is split. A dead end moves on to the next
        // sibling: for "A/B" with two children named A, the second is searched when the first has
        // no B.
        if (child->GetName() == path) return child;
        if (slash == path.npos || child->GetName() != path.substr(0, slash)) continue;
        if (auto found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Ref<Transform> Transform::FindDescendant(std::string_view name) const {
    for (const auto& child : children) {
        if (auto found = child->GetName() == name ? child : child->FindDescendant(name)) return found;
    }
    return nullptr;
}

void Transform::DestroyChildren() {
    // Destroy waits for the frame's end, so the list does not change under this loop.
    for (const auto& child : children) Destroy(child->GetSceneObject());
}

int Transform::GetSiblingIndex() const {
    const auto* siblings = SceneInternals::SiblingsOf(*this);
    return siblings ? static_cast<int>(std::find(siblings->begin(), siblings->end(), this) - siblings->begin()) : 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* siblings = SceneInternals::SiblingsOf(*this);
    if (!siblings) return;
    const int last = static_cast<int>(siblings->size()) - 1;
    if (index < 0 || index > last) index = last;
    if ((*siblings)[index] == this) return;
    // The index counts places after the removal: moving A to 2 in A, B, C leaves B, C and gives B,
    // C, A.
    std::erase(*siblings, this);
    siblings->insert(siblings->begin() + index, this);
    SceneInternals::NotifyChildrenChanged(parent);
}

std::string Transform::GetPath() const {
    return parent ? parent->GetPath() + "/" + GetName() : GetName();
}

}  // namespace Quorvel
