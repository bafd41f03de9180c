// Small helpers that the battle's windows share with the battle.
#pragma once

#include <vector>

#include "game_logic/definitions/shared/WaveDefinitions.h"

namespace Tarnwick::Utils {

/// One entry for each stretch of waves: the first wave's kind, then the kind of each wave that follows a pause. Two
/// pauses in a row give a pause entry.
std::vector<EnemyWaveType> GetEnemyWaveTypes(const std::vector<Ref<IStageWave>>& stageWaves);

}  // namespace Tarnwick::Utils
