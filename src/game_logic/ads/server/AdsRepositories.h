// The server's records of each player's advertisement placements.
#pragma once

#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/hosting/server/PlayerTable.h"

namespace Tarnwick {

using IAdActivityRepository = PlayerTable<AdActivity>;

}  // namespace Tarnwick
