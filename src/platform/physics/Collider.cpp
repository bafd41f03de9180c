/*
 * Turns each kind of collider into an upright prism in world space, worked out from the transform
 * at every call. Enabling a collider enters it in the physics world and disabling it takes it out.
 * The layer and the presence of a listener are kept in the collider instead, and LookAgain renews
 * them once the count of make-up changes has moved on.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

float GroundScale(const Affine& pose) {
    return std::sqrt(std::max(pose.AxisX.LengthSquared(), pose.AxisZ.LengthSquared()));
}

}  // namespace

void Collider::Describe(TypeBuilder<Collider> type) {
    type.Base<Component>().Fields(FIELD(Center), PROPERTY(IsTrigger));
}

void Collider::SetIsTrigger(bool value) {
    // Setting the value it already has leaves the count alone, as a new count makes the world read
    // all its colliders again.
    if (std::exchange(isTrigger, value) != value) ++settingsChanges;
}

Bounds Collider::GetBounds() const {
    return GetPrism().GetBounds();
}

void Collider::LookAgain() const {
    makeUpSeen = SceneObject::MakeUpChanges();
    const SceneObject& object = *GetSceneObject();
    layer = object.GetLayer();
    // Components are only ever appended or removed: one that went and another that came leave as many as before, but
    // not the same last one.
    const auto& components = object.GetAllComponents();
    // The last component may already be destroyed while it is still in the list, and its id is
    // needed even then.
    const int32_t lastId = components.back().GetEvenIfDestroyed()->GetInstanceId();
    if (components.size() != componentsSeen || lastId != lastComponentSeen) {
        componentsSeen = components.size();
        lastComponentSeen = lastId;
        hasListener = static_cast<bool>(GetComponent<ITriggerListener>());
    }
}

void Collider::OnEnabled() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisabled() {
    PhysicsWorld::Get().Remove(*this);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider> type) {
    type.Base<Collider>().Fields(FIELD(Radius));
}

Prism SphereCollider::GetPrism() const {
    const Affine& pose = GetTransform()->GetLocalToWorld();
    // A footprint stays round under uneven scales: 2 along x and 3 along z give three times the
    // radius.
    const float radius = Radius * GroundScale(pose);
    return Prism::Cylinder(pose.TransformPoint(Center), radius, 2 * radius);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider> type) {
    type.Base<Collider>().Fields(FIELD(Radius), FIELD(Height));
}

Prism CapsuleCollider::GetPrism() const {
    const Affine& pose = GetTransform()->GetLocalToWorld();
    return Prism::Cylinder(pose.TransformPoint(Center), Radius * GroundScale(pose), Height * pose.AxisY.Length());
}

void BoxCollider::Describe(TypeBuilder<BoxCollider> type) {
    type.Base<Collider>().Fields(FIELD(Size));
}

Prism BoxCollider::GetPrism() const {
    const Affine& pose = GetTransform()->GetLocalToWorld();
    const std::array halfEdges{pose.AxisX * (Size.x / 2), pose.AxisY * (Size.y / 2), pose.AxisZ * (Size.z / 2)};
    // Half the box's extent along a unit direction: the sum of what each half edge contributes to
    // it. A 2 m cube tilted by 45 degrees about z reaches 0.71 + 0.71 = 1.41 m upwards, so its
    // prism is 2.83 m high.
    const auto reachAlong = [&](Vector3 direction) {
        float reach = 0;
        for (const Vector3 edge : halfEdges) reach += std::abs(Vector3::Dot(edge, direction));
        return reach;
    };

    // A tilted box becomes the upright one around it, lined up with the edge that is longest seen from above.
    const Vector3 longest = std::ranges::max(halfEdges, {}, [](Vector3 edge) { return edge.XZ().LengthSquared(); });
    // Without any extent on the ground there is no direction to normalize, so the x axis stands
    // in.
    const Vector2 axis = longest.XZ().IsNearZero() ? Vector2::Right : longest.XZ().Normalized();
    const Vector3 center = pose.TransformPoint(Center);
    return {.Center = center.XZ(),
            .Axis = axis,
            .HalfSize = {reachAlong(Vector3::FromXZ(axis)), reachAlong({-axis.y, 0, axis.x})},
            .Bottom = center.y - reachAlong(Vector3::Up),
            .Top = center.y + reachAlong(Vector3::Up)};
}

}  // namespace Quorvel
