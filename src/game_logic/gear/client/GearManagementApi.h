// The client's cache of the player's gear.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "game_logic/gear/shared/GearRecords.h"

namespace Tarnwick {

class IGearManagementApi : public virtual IApi {
public:
    virtual void AddRewardGearToCache(const std::vector<Ref<GearItem>>& items) = 0;
};

}  // namespace Tarnwick
