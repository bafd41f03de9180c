// The server's records of each player's advertisement placements and global limits.
#pragma once

#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/hosting/server/PlayerTable.h"

namespace Tarnwick {

using IAdActivityRepository = PlayerTable<AdActivity>;
using IAdLimitsRepository = PlayerTable<AdLimits>;

}  // namespace Tarnwick
