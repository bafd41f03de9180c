// Where something is put. The orientation is a forward direction or Euler angles in degrees: its consumer says which.
#pragma once

#include "battle/model/Fwd.h"
#include "platform/math/Vector.h"

namespace Tarnwick {

struct Placement {
    Vector3 position;
    Vector3 orientation;

    /// With the transform's Euler angles.
    static Placement Of(const Transform& transform);
};

}  // namespace Tarnwick
