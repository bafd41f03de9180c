// Tells a battle's systems of the moments that no frame drives. A listener that needs time hands in a task, and the
// raise waits for it.
#pragma once

#include <vector>

#include "battle/model/Fwd.h"
#include "ecs/IECSService.h"
#include "runtime/Event.h"
#include "runtime/Task.h"

namespace Tarnwick {

class BattleEventController final : public virtual IECSService {
public:
    using BattleEvent = Event<IAsyncTaskProcessor&>;

    /// With room for the tasks of a raise, so that a pause or its end hands them in without the heap.
    BattleEventController() {
        delayingTasks.reserve(TasksARaise);
        joined.reserve(TasksARaise);
    }

    /// The raise that is under way, or else the next, completes only after this task.
    void AddAsyncTask(Task<> task) { delayingTasks.push_back(std::move(task)); }

    // Only the session raises.
    Task<> Pause() { return Raise(&BattleEventController::OnPaused); }
    Task<> Unpause() { return Raise(&BattleEventController::OnUnpaused); }
    Task<> PauseProgression() { return Raise(&BattleEventController::OnPausedProgression); }
    Task<> UnpauseProgression() { return Raise(&BattleEventController::OnUnpausedProgression); }
    Task<> Shutdown() { return Raise(&BattleEventController::OnShutdown); }
    Task<> PlayerWin() { return Raise(&BattleEventController::OnPlayerWin); }
    Task<> PlayerLose() { return Raise(&BattleEventController::OnPlayerLose); }
    Task<> AddXp() { return Raise(&BattleEventController::OnTestingAddXp); }
    Task<> LevelUp() { return Raise(&BattleEventController::OnTestingLevelUp); }
    Task<> AbilityUp() { return Raise(&BattleEventController::OnAbilityUp); }
    Task<> WavePauseResumed() { return Raise(&BattleEventController::OnWavePauseResumed); }
    Task<> WavePauseHeal() { return Raise(&BattleEventController::OnWavePauseHeal); }
    Task<> PlayerRevive() { return Raise(&BattleEventController::OnPlayerRevive); }
    Task<> PlayerGiveUp() { return Raise(&BattleEventController::OnPlayerGiveUp); }

    BattleEvent OnPaused;
    BattleEvent OnUnpaused;
    BattleEvent OnPausedProgression;
    BattleEvent OnUnpausedProgression;
    BattleEvent OnShutdown;
    BattleEvent OnPlayerWin;
    BattleEvent OnPlayerLose;
    BattleEvent OnTestingAddXp;
    BattleEvent OnTestingLevelUp;
    BattleEvent OnAbilityUp;
    BattleEvent OnWavePauseResumed;
    BattleEvent OnWavePauseHeal;
    BattleEvent OnPlayerRevive;
    BattleEvent OnPlayerGiveUp;

private:
    Task<> Raise(BattleEvent BattleEventController::* event);
    Task<> WaitForDelayingTasks();

    static constexpr size_t TasksARaise = 4;

    std::vector<Task<>> delayingTasks;
    /// What the join of the latest wait was handed.
    std::vector<Task<>> joined;
    bool waiting = false;
};

}  // namespace Tarnwick
