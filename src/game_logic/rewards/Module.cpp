/*
 * Registers the shared reward types by calling the register function of each part in turn; the
 * server's services are registered separately, through RegisterRewardsServer.
 */
#include "game_logic/rewards/Module.h"

#include "game_logic/rewards/shared/Pity.h"
#include "game_logic/rewards/shared/PityMessages.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/rewards/shared/Scaling.h"

namespace Tarnwick {

void RegisterRewardsTypes() {
    RegisterPity();
    RegisterPityMessages();
    RegisterReward();
    RegisterRewardTables();
    RegisterScaling();
}

}  // namespace Tarnwick
