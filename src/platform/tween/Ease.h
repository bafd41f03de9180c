// The shapes that a tween's progress can take.
#pragma once

#include "runtime/Enum.h"

namespace Quorvel {

// clang-format off
enum class Ease {
    Default,  // OutQuad.
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on
ENUM_NAMES(Ease, Default, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
           InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
           InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce,
           InOutBounce);

/// Carries a back ease a tenth beyond its end.
inline constexpr float DefaultOvershoot = 1.70158f;

/// Exactly 0 up to `t` = 0 and exactly 1 from `t` = 1. `strength` is the overshoot of a back ease and the amplitude of
/// an elastic one, whose `period` is a share of the whole; 0 stands for 0.3.
float Evaluate(Ease ease, float t, float strength = DefaultOvershoot, float period = 0);

}  // namespace Quorvel
