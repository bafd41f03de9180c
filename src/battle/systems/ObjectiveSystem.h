// Runs the objectives of an objective wave: the logic moves an objective's state, its bar follows the progress a step a
// frame, the wave hears of it, the trigger actions fire, the special object plays along, and a finished objective goes
// after its delay.
#pragma once

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IObjectiveWaveManager;

class ObjectiveSystem final : public ACommonEntitySystem<ObjectiveComponent>, public virtual IECSService {
public:
    /// Of progress, 0 to 1, in every frame.
    static constexpr float PROGRESS_STEP = 0.01f;

    ObjectiveSystem(IRunContext& context, IObjectiveWaveManager& waveManager)
        : ACommonEntitySystem(context), waveManager(waveManager) {}

protected:
    void RunMethod(int32_t entityId, ObjectiveComponent& objective) override;

private:
    static void AnimateProgress(ObjectiveStats& stats, ObjectiveVisualComponent& visual);
    ObjectiveSpecialVisualComponent* SpecialVisualOf(const ObjectiveStats& stats) const;
    /// In game time, whatever happens to the wave meanwhile.
    Task<> DespawnAfter(Entity objective, float seconds);

    IObjectiveWaveManager& waveManager;
};

}  // namespace Tarnwick
