#include "battle/windows/Utils.h"

namespace Tarnwick::Utils {

std::vector<EnemyWaveType> GetEnemyWaveTypes(const std::vector<Ref<IStageWave>>& stageWaves) {
    std::vector<EnemyWaveType> types;
    if (stageWaves.empty()) return types;

    types.push_back(EnemyWaveTypeExtension::ToWaveType(stageWaves.front()));
    for (size_t index = 0; index < stageWaves.size(); ++index) {
        if (EnemyWaveTypeExtension::ToWaveType(stageWaves[index]) != EnemyWaveType::Pause) continue;
        if (index + 1 < stageWaves.size()) types.push_back(EnemyWaveTypeExtension::ToWaveType(stageWaves[index + 1]));
    }
    return types;
}

}  // namespace Tarnwick::Utils
