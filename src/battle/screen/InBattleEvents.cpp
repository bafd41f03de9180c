/*
 * Joins stage name, wave and level with underscores; a StageWave of 2 prints as 3.
 */
#include "battle/screen/InBattleEvents.h"

#include "runtime/Format.h"

namespace Tarnwick {

std::string ToString(const StageProgressContext& context) {
    return Format("{0}_{1}_{2}", context.StageName, context.StageWave + 1, context.PlayerLevel);
}

}  // namespace Tarnwick
