#include "services/geometry/HermiteSpline.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

void HermiteSpline::Describe(TypeBuilder<HermiteSpline> type) {
    type.Base<Behaviour>().Fields(FIELD(points), FIELD(tension), FIELD(useArcLength), FIELD(fixedSamples));
}

Vector3 HermiteSpline::Evaluate(float t) {
    if (!curve) RebuildCurve();
    return curve->Evaluate01(t);
}

Ref<ICurve3> HermiteSpline::BuildCurveWorld() const {
    std::vector<Vector3> worldPoints;
    for (const Vector3 point : points) worldPoints.push_back(GetTransform()->TransformPoint(point));
    const Ref<ICurve3> spline = Make<HermiteSplineCurve>(std::move(worldPoints), tension);
    if (!useArcLength || points.empty()) return spline;
    return Make<ArcLengthCurve>(spline, fixedSamples);
}

}  // namespace Quorvel
