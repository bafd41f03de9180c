// Registers the widgets that are drawn over a battle.
#pragma once

namespace Tarnwick {

void RegisterBattleHud();

}  // namespace Tarnwick
