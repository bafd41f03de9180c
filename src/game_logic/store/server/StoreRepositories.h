// The server's records of each player's limited store items.
#pragma once

#include "game_logic/hosting/server/PlayerTable.h"
#include "game_logic/store/shared/StoreCatalogue.h"

namespace Tarnwick {

using IStoreItemDataRepository = PlayerTable<StoreItem>;

}  // namespace Tarnwick
