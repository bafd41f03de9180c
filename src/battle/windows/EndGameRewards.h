// What the result windows share besides their reward lists: the picture of the chapter that was played.
#pragma once

#include "battle/model/GameOverEvent.h"
#include "data/version_contents/ValueTypes.h"

namespace Tarnwick::SharedEndGame {

/// The stage picture of the battle's chapter; an empty key when there is none.
Asset2DKeyDefinition GetLevelAssetIcon(const GameOverEvent& event);

}  // namespace Tarnwick::SharedEndGame
