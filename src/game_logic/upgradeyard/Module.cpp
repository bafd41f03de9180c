/*
 * Registers the upgrade yard's shared types: its data and the messages that carry it.
 */
#include "game_logic/upgradeyard/Module.h"

#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"
#include "game_logic/upgradeyard/shared/UpgradeyardMessages.h"

namespace Tarnwick {

void RegisterUpgradeyardTypes() {
    RegisterGraveUpgradeData();
    RegisterUpgradeyardMessages();
}

}  // namespace Tarnwick
