// Which progression a stage belongs to.
#pragma once

#include "runtime/Enum.h"

namespace Tarnwick {

enum class ProgressMode { Base, Hell, ElementalDungeon, LiveOpsDungeon, Minigame };
ENUM_NAMES(ProgressMode, Base, Hell, ElementalDungeon, LiveOpsDungeon, Minigame);

}  // namespace Tarnwick
