// Applies a reward that a result carried to the client's caches.
#pragma once

#include <functional>

#include "communication/IApi.h"
#include "game_logic/rewards/shared/Reward.h"

namespace Tarnwick {

class IRewardApi : public virtual IApi {
public:
    /// Books currencies and gear. The rest of a reward has arrived already, as context data.
    virtual void DistributeReward(const Ref<Reward>& reward) = 0;
    /// The callback gets every later reward.
    virtual void RegisterDistributor(std::function<void(const Ref<Reward>&)> distributor) = 0;
};

/// The currency API must be in the common locator.
Ref<IRewardApi> MakeRewardApi();

}  // namespace Tarnwick
