/*
 * Tests upright prisms against each other and against rays: heights are compared directly, and the
 * ground plane is handled in a rectangle's own axes, with results turned back to world axes where
 * needed. The radius comes in afterwards, as a distance allowed around the sharp rectangle.
 */
#include "platform/physics/Prism.h"

namespace Quorvel {
namespace {

Vector2 Perpendicular(Vector2 direction) {
    return {-direction.y, direction.x};
}

// Only turns, so a point needs the centre subtracted first; lengths are kept because Axis has unit
// length.
Vector2 ToLocal(const Prism& prism, Vector2 direction) {
    return {Vector2::Dot(direction, prism.Axis), Vector2::Dot(direction, Perpendicular(prism.Axis))};
}

Vector2 ToWorld(const Prism& prism, Vector2 direction) {
    return prism.Axis * direction.x + Perpendicular(prism.Axis) * direction.y;
}

/// From the rectangle's nearest point, in its own axes; zero inside it.
Vector2 OffsetFromRectangle(const Prism& prism, Vector2 point) {
    const Vector2 local = ToLocal(prism, point - prism.Center);
    // With half size (2, 1), local (3, 0.5) is clamped to (2, 0.5), which leaves (1, 0).
    return local - Vector2::Max(-prism.HalfSize, Vector2::Min(local, prism.HalfSize));
}

/// Half the rectangle's extent along a direction.
float Reach(const Prism& prism, Vector2 direction) {
    const Vector2 local = ToLocal(prism, direction);
    return std::abs(local.x) * prism.HalfSize.x + std::abs(local.y) * prism.HalfSize.y;
}

// Two rectangles are apart exactly when a side direction of either one separates them. Radii are
// left to HasCornerNear.
bool RectanglesOverlap(const Prism& a, const Prism& b) {
    return std::ranges::all_of(
        std::array{a.Axis, Perpendicular(a.Axis), b.Axis, Perpendicular(b.Axis)}, [&](Vector2 axis) {
            return std::abs(Vector2::Dot(b.Center - a.Center, axis)) <= Reach(a, axis) + Reach(b, axis);
        });
}

bool HasCornerNear(const Prism& prism, const Prism& other) {
    const float gap = prism.Radius + other.Radius;
    for (const Vector2 signs : {Vector2{1, 1}, Vector2{1, -1}, Vector2{-1, 1}, Vector2{-1, -1}}) {
        const Vector2 corner = prism.Center + ToWorld(prism, Vector2::Scale(prism.HalfSize, signs));
        if (OffsetFromRectangle(other, corner).LengthSquared() <= gap * gap) return true;
        // A circle's four corners all lie on its centre.
        if (prism.IsRound()) break;
    }
    return false;
}

}  // namespace

Prism Prism::Cylinder(Vector3 center, float radius, float height) {
    return {.Center = center.XZ(), .Radius = radius, .Bottom = center.y - height / 2, .Top = center.y + height / 2};
}

Bounds Prism::GetBounds() const {
    const Vector2 reach{Reach(*this, Vector2::Right) + Radius, Reach(*this, Vector2::Up) + Radius};
    return Bounds::FromMinMax(Vector3::FromXZ(Center - reach, Bottom), Vector3::FromXZ(Center + reach, Top));
}

bool Prism::Overlaps(const Prism& other) const {
    if (Top < other.Bottom || other.Top < Bottom) return false;
    if (IsRound()) return HasCornerNear(*this, other);
    if (other.IsRound()) return HasCornerNear(other, *this);
    // Separate rectangles are nearest at a corner of one or the other, hence both orders. Two that
    // cross like a plus sign may have no corner near, and only the first test finds them.
    return RectanglesOverlap(*this, other) || HasCornerNear(*this, other) || HasCornerNear(other, *this);
}

std::optional<Vector2> Prism::WayOutOf(const Prism& other) const {
    // What is stood on is no obstacle.
    constexpr float StepHeight = 0.1f;
    if (Top <= other.Bottom || other.Top <= Bottom + StepHeight) return {};

    const float gap = Radius + std::min(HalfSize.x, HalfSize.y) + other.Radius;
    const Vector2 offset = OffsetFromRectangle(other, Center);
    const float distance = offset.Length();
    if (distance >= gap) return {};
    // At distance 0.3 and gap 0.5 the move is 0.2 long, straight away from the nearest point.
    if (distance > 1e-5f) return ToWorld(other, offset * ((gap - distance) / distance));

    // With the centre inside, the offset gives no direction, so the nearer side is taken. Half
    // size (2, 1), local (1.5, 0.2) and gap 0.5 give depths 0.5 and 0.8, and a move of 1 along x,
    // to 2.5.
    const Vector2 local = ToLocal(other, Center - other.Center);
    const Vector2 depth = other.HalfSize - Vector2{std::abs(local.x), std::abs(local.y)};
    const int axis = depth.x <= depth.y ? 0 : 1;
    Vector2 way;
    way[axis] = Math::Sign(local[axis]) * (depth[axis] + gap);
    return ToWorld(other, way);
}

std::optional<float> Prism::Raycast(const Ray& ray) const {
    constexpr int MaxSteps = 64;
    constexpr float Touching = 1e-3f;

    const Vector2 reach = HalfSize + Vector2::One * Radius;
    const Bounds box = Bounds::FromMinMax(Vector3::FromXZ(-reach, Bottom), Vector3::FromXZ(reach, Top));
    // Turning the ray into the prism's axes keeps its lengths, so the entry distance also holds on
    // the world ray.
    const auto entry = box.Raycast({Vector3::FromXZ(ToLocal(*this, ray.Origin.XZ() - Center), ray.Origin.y),
                                    Vector3::FromXZ(ToLocal(*this, ray.Direction.XZ()), ray.Direction.y)});
    if (!entry) return {};

    // The box is too large at the rounded corners: from there, go on by as much as is sure to be clear.
    float distance = std::max(*entry, 0.0f);
    for (int step = 0; step < MaxSteps; ++step) {
        const Vector3 point = ray.PointAt(distance);
        if (point.y < Bottom - Touching || point.y > Top + Touching) break;

        const float clear = OffsetFromRectangle(*this, point.XZ()).Length() - Radius;
        // Touching at distance zero means that the ray starts at or inside the shape, which counts
        // as no hit.
        if (clear <= Touching) return distance > 0 ? std::optional(distance) : std::nullopt;
        distance += clear;
    }
    return {};
}

}  // namespace Quorvel
