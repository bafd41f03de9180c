// The client's cache of the player's pity counters.
#pragma once

#include "communication/IApi.h"
#include "communication/Result.h"
#include "game_logic/rewards/shared/Pity.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IPityApi : public virtual IApi {
public:
    /// Also has the server start the counters that the player lacks.
    virtual Task<Ref<Result>> Load() = 0;
    /// None when there is no such counter.
    virtual Ref<PityEntity> GetEntityByDefinition(int64_t definitionId) const = 0;
};

Ref<IPityApi> MakePityApi();

}  // namespace Tarnwick
