// How an objective's progress fills, and when it counts as completed. Each objective entity has a logic of its own.
#pragma once

#include "battle/model/Fwd.h"

namespace Tarnwick {

void RegisterObjectiveLogics(IObjectiveLogicFactory& factory);

}  // namespace Tarnwick
