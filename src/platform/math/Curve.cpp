/*
 * Evaluates curves and gradients and sets the slopes of curve keys. Both Evaluate methods find the
 * two keys around a time by binary search, so Keys must be in ascending time. Straighten and
 * Smooth overwrite the slopes from the current keys and must be called again after a key changes.
 */
#include "platform/math/Curve.h"

#include <algorithm>

namespace Quorvel {
namespace {

float SlopeBetween(const Curve::Key& from, const Curve::Key& to) {
    // Keys at the same time get slope 0 instead of a division by zero.
    return to.Time > from.Time ? (to.Value - from.Value) / (to.Time - from.Time) : 0;
}

}  // namespace

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    Curve curve = EaseInOut(startTime, startValue, endTime, endValue);
    curve.Straighten();
    return curve;
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {{{startTime, startValue}, {endTime, endValue}}};
}

float Curve::Evaluate(float time) const {
    if (Keys.empty()) return 0;
    // The first key later than `time`. The one before it is not later, so the span below is above
    // zero even when keys share a time.
    const auto next = std::ranges::upper_bound(Keys, time, {}, &Key::Time);
    if (next == Keys.begin()) return Keys.front().Value;
    if (next == Keys.end()) return Keys.back().Value;

    const Key& previous = next[-1];
    const float span = next->Time - previous.Time;
    const float t = (time - previous.Time) / span;
    // SmoothStep is the Hermite curve with level ends; this adds the slopes. From (0, 0) to (2, 4)
    // with both slopes 2, time 0.5 gives 0.625 + 0.1875 * 2 = 1, on the straight line.
    const float bend = t * (1 - t) * ((1 - t) * previous.OutSlope - t * next->InSlope);
    return Math::SmoothStep(previous.Value, next->Value, t) + bend * span;
}

void Curve::Straighten() {
    for (size_t i = 1; i < Keys.size(); ++i)
        Keys[i - 1].OutSlope = Keys[i].InSlope = SlopeBetween(Keys[i - 1], Keys[i]);
}

void Curve::Smooth() {
    for (size_t i = 0; i < Keys.size(); ++i) {
        // The missing neighbour of an end key counts as slope 0, which makes the product below 0
        // and the end level.
        const float before = i > 0 ? SlopeBetween(Keys[i - 1], Keys[i]) : 0;
        const float after = i + 1 < Keys.size() ? SlopeBetween(Keys[i], Keys[i + 1]) : 0;
        // The harmonic mean keeps the curve from overshooting its keys.
        Keys[i].InSlope = Keys[i].OutSlope = before * after > 0 ? 2 * before * after / (before + after) : 0;
    }
}

Color Gradient::Evaluate(float time) const {
    if (Keys.empty()) return Color::White;
    const auto next = std::ranges::upper_bound(Keys, time, {}, &Key::Time);
    if (next == Keys.begin()) return Keys.front().Value;
    if (next == Keys.end()) return Keys.back().Value;
    return Color::Lerp(next[-1].Value, next->Value, Math::InverseLerp(next[-1].Time, next->Time, time));
}

}  // namespace Quorvel
