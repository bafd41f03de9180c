// Every component of a battle.
#pragma once

#include "battle/model/components/AttackComponents.h"
#include "battle/model/components/BattleStateComponents.h"
#include "battle/model/components/DropComponents.h"
#include "battle/model/components/MovementComponents.h"
#include "battle/model/components/SetComponents.h"
#include "battle/model/components/StatusComponents.h"
#include "battle/model/components/UnitComponents.h"
