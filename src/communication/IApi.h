// A feature's client side, as the application drives it.
#pragma once

#include "runtime/Object.h"

namespace Quorvel {

class IApi : public virtual Object {
public:
    /// Every 100 ms.
    virtual void Update() = 0;
    virtual void OnQuit() = 0;
    virtual void OnPause(bool isPaused) = 0;
};

}  // namespace Quorvel
