// The server's records of each player's passes, at most one for each kind of pass.
#pragma once

#include "game_logic/battle_pass/shared/BattlePass.h"
#include "game_logic/hosting/server/PlayerTable.h"

namespace Tarnwick {

using IBattlePassDataRepository = PlayerTable<BattlePass>;

}  // namespace Tarnwick
