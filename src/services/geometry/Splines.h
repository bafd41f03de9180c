// Curves through space, walked by a parameter from 0 to 1. They never change once made.
#pragma once

#include <vector>

#include "platform/math/Vector.h"
#include "runtime/Object.h"

namespace Quorvel {

namespace SplineMath {
/// `t` is clamped to 0..1.
Vector3 Hermite(Vector3 start, Vector3 startTangent, Vector3 end, Vector3 endTangent, float t);
/// A tension of 0 gives the Catmull-Rom tangent, and 1 none.
Vector3 CardinalTangent(Vector3 previous, Vector3 next, float tension);
}  // namespace SplineMath

class ICurve3 : public virtual Object {
public:
    virtual Vector3 Evaluate01(float t) const = 0;
};

/// Passes through every point, spending the same share of the parameter between each two.
class HermiteSplineCurve final : public ICurve3 {
public:
    HermiteSplineCurve(std::vector<Vector3> points, float tension)
        : points(std::move(points)), tension(Math::Clamp01(tension)) {}

    Vector3 Evaluate01(float t) const override;
    Vector3 EvaluateSegment(int32_t segment, float t) const;

private:
    std::vector<Vector3> points;
    float tension;
};

/// Another curve, walked so that equal steps cover equal lengths.
class ArcLengthCurve final : public ICurve3 {
public:
    ArcLengthCurve(Ref<ICurve3> inner, int32_t totalSamples);

    Vector3 Evaluate01(float fraction) const override;

private:
    Ref<ICurve3> inner;
    /// The length so far at evenly spaced parameters of the inner curve.
    std::vector<float> lengths;
    float totalLength = 0;
};

}  // namespace Quorvel
