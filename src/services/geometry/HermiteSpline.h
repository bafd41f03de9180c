// A curve laid out in a template, with its control points in the object's own space.
#pragma once

#include "platform/scene/Behaviour.h"
#include "services/geometry/Splines.h"

namespace Quorvel {

class HermiteSpline : public Behaviour {
public:
    static void Describe(TypeBuilder<HermiteSpline> type);

    /// In world space. The curve is built on first use and does not follow the object: see RebuildCurve.
    Vector3 Evaluate(float t);
    void RebuildCurve() { curve = BuildCurveWorld(); }
    Ref<ICurve3> BuildCurveWorld() const;

    std::vector<Vector3> points{{-3, 0, 0}, {-1, 1.5f, 0}, {1, -1.5f, 0}, {3, 0, 0}};
    float tension = 0;
    bool useArcLength = false;
    int32_t fixedSamples = 100;

private:
    Ref<ICurve3> curve;
};

}  // namespace Quorvel
