/*
 * Converts between world points and picture coordinates, and tests spheres against the view, by
 * projecting offsets from the camera onto its axes. Perspective and orthographic views share the
 * code through the half height at a depth.
 */
#include "platform/render/Viewpoint.h"

namespace Quorvel {

Vector3 Viewpoint::WorldToViewport(Vector3 point) const {
    const Vector3 offset = point - Pose.Origin;
    const float depth = DepthOf(point);
    const float height = 2 * HalfHeightAt(depth);
    // In perspective nothing has height at depth 0, so the centre is returned instead of dividing
    // by zero.
    if (height == 0) return {0.5f, 0.5f, depth};
    return {0.5f + Vector3::Dot(offset, Pose.AxisX) / (height * Aspect()),
            0.5f + Vector3::Dot(offset, Pose.AxisY) / height, depth};
}

Ray Viewpoint::ViewportToRay(Vector2 point) const {
    // Offsets in half heights: x = 0.75 at an aspect of 2 gives 0.25 * 2 * 2 = 1.
    const Vector3 across = (Pose.AxisX * ((point.x - 0.5f) * Aspect()) + Pose.AxisY * (point.y - 0.5f)) * 2;
    if (OrthographicSize > 0) return {Pose.Origin + across * OrthographicSize, Pose.AxisZ};
    return Ray::Along(Pose.Origin, Pose.AxisZ + across * TanHalfAngle);
}

bool Viewpoint::Sees(Vector3 centre, float radius) const {
    const Vector3 offset = centre - Pose.Origin;
    const float depth = DepthOf(centre);
    // Measured at the sphere's far side, where a perspective view is widest, so that a sphere
    // reaching into view is not rejected.
    const float halfHeight = HalfHeightAt(depth + radius);
    return depth + radius > Near && depth - radius < Far &&
           std::abs(Vector3::Dot(offset, Pose.AxisX)) < halfHeight * Aspect() + radius &&
           std::abs(Vector3::Dot(offset, Pose.AxisY)) < halfHeight + radius;
}

}  // namespace Quorvel
