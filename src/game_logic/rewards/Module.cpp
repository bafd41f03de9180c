#include "game_logic/rewards/Module.h"

#include "game_logic/rewards/shared/Pity.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/rewards/shared/Scaling.h"

namespace Tarnwick {

void RegisterRewardsTypes() {
    RegisterPity();
    RegisterReward();
    RegisterRewardTables();
    RegisterScaling();
}

}  // namespace Tarnwick
