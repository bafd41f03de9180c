// The client's side of what the player earns while away.
#pragma once

#include "communication/IApi.h"
#include "communication/Result.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IIdleEarningsApi : public virtual IApi {
public:
    /// Has the server settle the earnings so far, at the present rate.
    virtual Task<Ref<Result>> CheckCurrentEarningsInternal() = 0;
};

}  // namespace Tarnwick
