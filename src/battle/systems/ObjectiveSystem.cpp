/*
 * Carries each objective through one update while its wave runs and its logic still accepts
 * updates. The logic changes the stats first, then the progress moves a step, and only then do the
 * wave, the triggers and the special object learn of the result. When the logic refuses further
 * updates after that, the objective is completed and its removal is scheduled.
 */
#include "battle/systems/ObjectiveSystem.h"

#include <cmath>

#include "battle/behaviours/UnitTools.h"
#include "battle/director/WaveManagers.h"
#include "battle/factories/TriggerActionFactory.h"
#include "battle/model/UnitStrategies.h"
#include "battle/visuals/ObjectiveVisuals.h"
#include "runtime/Waits.h"

namespace Tarnwick {

using namespace UnitTools;

void ObjectiveSystem::RunMethod(int32_t entityId, ObjectiveComponent& objective) {
    ObjectiveStats& stats = *objective.stats;
    if (!waveManager.IsWaveInProgress() || !objective.logic->CanBeUpdated(stats)) return;
    const Entity entity = GetEntity(entityId);
    auto* visual = VisualOf<ObjectiveVisualComponent>(entity);
    if (!visual) return;

    // The triggers of this update still see Spawning as the state before it.
    const ObjectiveState oldState = stats.State;
    if (stats.State == ObjectiveState::Spawning) stats.State = ObjectiveState::Available;
    // Taken before the logic runs, so that the triggers can compare both sides of this update.
    const float oldProgress = stats.Progress;
    auto* special = SpecialVisualOf(stats);

    objective.logic->Update(runContext, stats, *visual, special);
    AnimateProgress(stats, *visual);
    waveManager.UpdateObjectiveProgress(objective);

    const TriggerPlacements placements{visual->DropPlacement, visual->SpawnPlacement, visual->RewardPlacement};
    const ObjectiveChange change{oldProgress, stats.Progress, oldState, stats.State};
    for (const auto& [state, trigger] : objective.triggers) {
        if (trigger) trigger->Invoke(entity, placements, state, change);
    }

    if (special && oldState != stats.State) {
        if (stats.State == ObjectiveState::Available) special->SetIdle();
        if (stats.State == ObjectiveState::Completing) special->StartInteracting();
    }
    // The same question guards the top of RunMethod, so an objective whose logic keeps refusing
    // comes here once, and its removal is scheduled once.
    if (objective.logic->CanBeUpdated(stats)) return;
    if (special) special->Complete();
    DespawnAfter(entity, stats.DelayBeforeDespawn);
}

// Works in both directions: from 0.3 towards 0.5 it goes to 0.31. A gap smaller than a step lands
// exactly on the target, as 0.495 does for 0.5; otherwise the progress would swing around it and
// the equality test would never end the movement.
void ObjectiveSystem::AnimateProgress(ObjectiveStats& stats, ObjectiveVisualComponent& visual) {
    if (!stats.TargetProgress || *stats.TargetProgress == stats.Progress) return;
    const float target = *stats.TargetProgress;
    const float gap = target - stats.Progress;
    stats.Progress = std::abs(gap) < PROGRESS_STEP ? target : stats.Progress + std::copysign(PROGRESS_STEP, gap);
    visual.UpdateProgressBar(stats.Progress);
}

// A negative id means that there is no special object. One that had an id may be gone by now, so
// its existence is checked too.
ObjectiveSpecialVisualComponent* ObjectiveSystem::SpecialVisualOf(const ObjectiveStats& stats) const {
    if (stats.SpecialObjectEntityId < 0) return nullptr;
    const Entity special = GetEntity(stats.SpecialObjectEntityId);
    return special.Exists() ? VisualOf<ObjectiveSpecialVisualComponent>(special) : nullptr;
}

Task<> ObjectiveSystem::DespawnAfter(Entity objective, float seconds) {
    co_await ScaledDelaySeconds(seconds);
    // The objective may have been deleted during the wait.
    if (objective.Exists()) objective.MarkForDeletion();
}

}  // namespace Tarnwick
