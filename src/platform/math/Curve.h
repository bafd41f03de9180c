// Values that vary along one axis, given by keys in ascending time and held constant outside them.
#pragma once

#include <vector>

#include "platform/math/Color.h"

namespace Quorvel {

/// A cubic Hermite curve.
struct Curve {
    static void Describe(TypeBuilder<Curve> type);

    struct Key {
        static void Describe(TypeBuilder<Key> type);

        float Time = 0;
        float Value = 0;
        float InSlope = 0;
        float OutSlope = 0;
    };

    std::vector<Key> Keys;

    static Curve Constant(float value) { return {{{0, value}}}; }
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// 0 with no keys.
    float Evaluate(float time) const;
    float EndTime() const { return Keys.empty() ? 0 : Keys.back().Time; }
    /// Sets the slopes so that straight lines join the keys.
    void Straighten();
    /// Sets the slopes so that the curve flows through the keys, level at its ends and turning points.
    void Smooth();
};

struct Gradient {
    static void Describe(TypeBuilder<Gradient> type);

    struct Key {
        static void Describe(TypeBuilder<Key> type);

        float Time = 0;
        Color Value;
    };

    std::vector<Key> Keys;

    static Gradient Between(Color from, Color to) { return {{{0, from}, {1, to}}}; }

    /// White with no keys.
    Color Evaluate(float time) const;
};

}  // namespace Quorvel
