// How the battle animates a unit, whatever it is drawn with.
#pragma once

#include <cstdint>

#include "battle/visuals/Fwd.h"

namespace Tarnwick {

class IAnimatedVisual : public virtual Object {
public:
    /// One of AnimationStates. A state that the unit has no animation for is ignored.
    virtual void SetAnimationState(int32_t state) = 0;
    virtual void SetVelocityRatio(float ratio) = 0;
    virtual void SetWalkSpeed(float walkSpeed) = 0;
    virtual void SetAttackSpeed(float attackSpeed) = 0;
    virtual void PauseAnimation() = 0;
    virtual void UnpauseAnimation() = 0;
};

}  // namespace Tarnwick
