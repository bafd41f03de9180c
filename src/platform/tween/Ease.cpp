/*
 * Turns the elapsed share of a tween into its progress. Evaluate settles both ends and the two
 * eases without a family, then splits the enum value into a family and a variant. EaseIn knows
 * just the In curves; Out and InOut are mirrored from them.
 */
#include "platform/tween/Ease.h"

#include "platform/math/Scalar.h"

namespace Quorvel {
namespace {

/// Ease lists each of these three times, as In, Out and InOut.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };

float BounceOut(float t) {
    // Each arc reaches 1 where it hands over: at t = 2 / 2.75 the second gives 0.25 + 0.75.
    const auto arc = [t](float middle, float low) { return 7.5625f * (t - middle) * (t - middle) + low; };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
    return arc(2.625f / 2.75f, 0.984375f);
}

float ElasticIn(float t, float amplitude, float period) {
    amplitude = std::max(amplitude, 1.0f);
    // Makes the sine 1 / amplitude at t = 1, so the curve ends at 1; an amplitude below 1 has no
    // arcsine here.
    const float phase = std::asin(1 / amplitude);
    return amplitude * std::exp2(10 * (t - 1)) * std::sin((1 - t) * Math::Tau / period + phase);
}

float EaseIn(Family family, float t, float strength, float period) {
    switch (family) {
        case Family::Sine: return 1 - std::cos(t * Math::Pi / 2);
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Quint: return t * t * t * t * t;
        case Family::Expo: return std::exp2(10 * (t - 1));
        case Family::Circ: return 1 - std::sqrt(1 - t * t);
        case Family::Elastic: return ElasticIn(t, strength, period > 0 ? period : 0.3f);
        case Family::Back: return t * t * ((strength + 1) * t - strength);
        case Family::Bounce: return 1 - BounceOut(1 - t);
    }
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t, float strength, float period) {
    if (t <= 0 || t >= 1 || ease == Ease::Linear) return Math::Clamp01(t);
    if (ease == Ease::Default) ease = Ease::OutQuad;

    // InOutQuad gives 7 - 2 = 5: family 5 / 3 = 1, Quad, and variant 5 % 3 = 2. Family must
    // therefore keep the order of Ease.
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    const auto in = [&](float time) { return EaseIn(static_cast<Family>(index / 3), time, strength, period); };
    switch (index % 3) {
        case 0: return in(t);
        case 1: return 1 - in(1 - t);
        default: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

}  // namespace Quorvel
