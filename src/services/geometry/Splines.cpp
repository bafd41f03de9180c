/*
 * Evaluates curves in two layers: a Hermite spline turns its parameter into a segment and a place
 * within it, and an arc-length curve wraps some other curve and evens out its pace. The wrapper
 * measures the inner curve once, in its constructor, and later searches that table. The lengths
 * are chords between samples, so the pace is an approximation.
 */
#include "services/geometry/Splines.h"

#include <algorithm>

namespace Quorvel {

Vector3 SplineMath::Hermite(Vector3 start, Vector3 startTangent, Vector3 end, Vector3 endTangent, float t) {
    t = Math::Clamp01(t);
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * start + (t3 - 2 * t2 + t) * startTangent + (3 * t2 - 2 * t3) * end +
           (t3 - t2) * endTangent;
}

Vector3 SplineMath::CardinalTangent(Vector3 previous, Vector3 next, float tension) {
    return (next - previous) * ((1 - Math::Clamp01(tension)) * 0.5f);
}

Vector3 HermiteSplineCurve::Evaluate01(float t) const {
    const auto segments = static_cast<int32_t>(points.size()) - 1;
    // Flooring 1 would name a segment past the last, which the clamp turns into the start of the
    // last one instead of its end.
    if (t >= 1) return EvaluateSegment(segments - 1, 1);
    const float scaled = std::max(t, 0.0f) * static_cast<float>(segments);
    const int32_t segment = Math::FloorToInt(scaled);
    return EvaluateSegment(segment, scaled - static_cast<float>(segment));
}

Vector3 HermiteSplineCurve::EvaluateSegment(int32_t segment, float t) const {
    if (points.size() < 2) return points.empty() ? Vector3::Zero : points.front();
    const auto last = static_cast<int32_t>(points.size()) - 1;
    const int32_t first = std::clamp(segment, 0, last - 1);
    // At either end the missing neighbour is replaced by the end point itself.
    const Vector3 previous = points[std::max(first - 1, 0)];
    const Vector3 start = points[first];
    const Vector3 end = points[first + 1];
    const Vector3 next = points[std::min(first + 2, last)];
    return SplineMath::Hermite(start, SplineMath::CardinalTangent(previous, end, tension), end,
                               SplineMath::CardinalTangent(start, next, tension), t);
}

ArcLengthCurve::ArcLengthCurve(Ref<ICurve3> innerCurve, int32_t totalSamples) : inner(std::move(innerCurve)) {
    // At least one step keeps the division below valid and gives the search in Evaluate01 its two
    // entries.
    const int32_t steps = std::max(totalSamples, 2) - 1;
    Vector3 previous = inner->Evaluate01(0);
    lengths.push_back(0);
    for (int32_t step = 1; step <= steps; ++step) {
        const Vector3 point = inner->Evaluate01(static_cast<float>(step) / static_cast<float>(steps));
        totalLength += Vector3::Distance(previous, point);
        lengths.push_back(totalLength);
        previous = point;
    }
}

Vector3 ArcLengthCurve::Evaluate01(float fraction) const {
    if (totalLength <= 0) return inner->Evaluate01(0);
    const float target = Math::Clamp01(fraction) * totalLength;
    // The bounds keep both neighbours inside the table. With lengths 0, 1, 4 and a fraction of
    // 0.5, the target 2 lies a third of the way from 1 to 4, so the inner parameter is (1 + 1/3) /
    // 2, about 0.67.
    const auto above = std::lower_bound(lengths.begin() + 1, lengths.end() - 1, target);
    const auto below = above - 1;
    const float between = Math::Approximately(*below, *above) ? 0 : Math::InverseLerp(*below, *above, target);
    return inner->Evaluate01((static_cast<float>(below - lengths.begin()) + between) /
                             static_cast<float>(lengths.size() - 1));
}

}  // namespace Quorvel
