/*
 * Hands the HUD wave end minus run time, unclamped, so negative past the end.
 */
#include "battle/systems/HUDTimerUpdateSystem.h"

#include "battle/model/IUIBattle.h"

namespace Tarnwick {

void HUDTimerUpdateSystem::RunMethod(int32_t, Ref<GameDirectorStateComponent>& state) {
    hud.UpdateTimeInBattle(state->aggregatedWaveEndTime - state->runTime);
}

}  // namespace Tarnwick
