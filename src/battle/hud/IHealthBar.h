// The bar that follows an entity over the field.
#pragma once

#include <cstdint>

#include "battle/model/Fwd.h"
#include "platform/math/Vector.h"

namespace Tarnwick {

class IHealthBar : public virtual Object {
public:
    virtual void SetHealth(int32_t health, int32_t maxHealth) = 0;
    virtual void SetShield(int32_t shield, int32_t maxShield) = 0;
    /// In the world. Without a new one, the bar stays where it is on the screen.
    virtual void SetAnchorPosition(Vector3 position) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

}  // namespace Tarnwick
