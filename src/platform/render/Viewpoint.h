// What a camera sees, and the light that it sees by, as plain values.
#pragma once

#include "platform/math/Affine.h"
#include "platform/math/Color.h"
#include "platform/math/Geometry.h"

namespace Quorvel {

struct Viewpoint {
    /// The picture spans 0..1 in x and y; z is the distance ahead, in metres.
    Vector3 WorldToViewport(Vector3 point) const;
    Ray ViewportToRay(Vector2 point) const;
    /// Half the height of what is seen at that distance ahead.
    float HalfHeightAt(float depth) const { return OrthographicSize > 0 ? OrthographicSize : depth * TanHalfAngle; }
    float DepthOf(Vector3 point) const { return Vector3::Dot(point - Pose.Origin, Pose.AxisZ); }
    float Aspect() const { return Pixels.x / Pixels.y; }
    /// May answer true for a sphere just outside.
    bool Sees(Vector3 centre, float radius) const;

    /// Its axes are of unit length.
    Affine Pose;
    Vector2 Pixels{1, 1};
    float TanHalfAngle = 0.5f;
    /// Half the height in metres; 0 for perspective.
    float OrthographicSize = 0;
    float Near = 0.5f;
    float Far = 200;
};

struct Daylight {
    /// Towards the sun.
    Vector3 Direction{-0.45f, 0.8f, -0.5f};
    Color Sun{0.52f, 0.48f, 0.40f};
    /// The light from above and from below that reaches every surface.
    Color Sky{0.60f, 0.62f, 0.72f};
    Color Bounce{0.42f, 0.38f, 0.54f};
    Color Rim{0.50f, 0.62f, 0.72f};
};

}  // namespace Quorvel
