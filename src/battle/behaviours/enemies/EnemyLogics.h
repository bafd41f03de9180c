// What an enemy decides at each behaviour step: its special action, its target, where it goes and when it strikes.
#pragma once

#include "battle/model/Fwd.h"

namespace Tarnwick {

void RegisterEnemyLogics(IEnemyLogicFactory& factory);

}  // namespace Tarnwick
