// Small helpers that the battle's windows share with the battle: the stretches of a stage's waves, their states on the
// between-wave bar, and the order of wave rewards.
#pragma once

#include <vector>

#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/rewards/shared/RewardTables.h"

namespace Tarnwick {

/// The kinds of stretch on the between-wave bar; the numbers are those of EnemyWaveType.
enum class WaveWidgetType { NormalWave, BossFight, GoldRush, Pause, KillAllWave, HeistWave, ObjectiveWave, MiniGame };
ENUM_NAMES(WaveWidgetType, NormalWave, BossFight, GoldRush, Pause, KillAllWave, HeistWave, ObjectiveWave, MiniGame);

/// Also the names of the children that show each state.
enum class WaveWidgetState { Locked, Actual, Finished };
ENUM_NAMES(WaveWidgetState, Locked, Actual, Finished);

struct WaveEntry {
    WaveWidgetType Type{};
    WaveWidgetState State{};

    bool operator==(const WaveEntry&) const = default;
};

namespace Utils {

/// One entry for each stretch of waves: the first wave's kind, then the kind of each wave that follows a pause. Two
/// pauses in a row give a pause entry.
std::vector<EnemyWaveType> GetEnemyWaveTypes(const std::vector<Ref<IStageWave>>& stageWaves);
/// Finished before `current`, Actual at it (or at 0 when it is negative), Locked after it.
std::vector<WaveEntry> ConvertWavesToWaveWidgetStates(const std::vector<EnemyWaveType>& waveTypes, int32_t current);
/// From -1 (unknown kinds first) to 5: XP, currencies, gear, materials, gear templates, runes.
int32_t GetRewardOrder(const RewardTypeReference& reference);
/// A currency of the resource type.
bool IsMaterial(const RewardTypeReference& reference);
std::vector<Ref<RewardRow>> RemoveMaterials(const std::vector<Ref<RewardRow>>& rows, int32_t& removed);
std::vector<RewardTypeReference> RemoveMaterials(const std::vector<RewardTypeReference>& references, int32_t& removed);
bool ContainsMaterial(const std::vector<Ref<RewardRow>>& rows);

}  // namespace Utils

}  // namespace Tarnwick
