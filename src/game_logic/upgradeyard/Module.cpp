#include "game_logic/upgradeyard/Module.h"

#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"

namespace Tarnwick {

void RegisterUpgradeyardTypes() {
    RegisterGraveUpgradeData();
}

}  // namespace Tarnwick
