/*
 * Calls the three registration functions for the passes' shared types: records first, then
 * messages, then analytics events.
 */
#include "game_logic/battle_pass/Module.h"

#include "game_logic/battle_pass/shared/BattlePass.h"
#include "game_logic/battle_pass/shared/BattlePassAnalytics.h"
#include "game_logic/battle_pass/shared/BattlePassMessages.h"

namespace Tarnwick {

void RegisterBattlePassTypes() {
    RegisterBattlePassRecords();
    RegisterBattlePassMessages();
    RegisterBattlePassAnalytics();
}

}  // namespace Tarnwick
