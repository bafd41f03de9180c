// Strikes around a centre at timed moments: each strike first picks its point and sends a falling shell there, then
// sets off its explosion at that point.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "framework/core/IRandom.h"
#include "runtime/Task.h"

namespace Tarnwick {

class CurveMovementVisual;

class BombardmentSystem final : public ACommonEntitySystem<BombardmentComponent>, public virtual IECSService {
public:
    BombardmentSystem(IRunContext& context, INavMeshLocator& navMesh, IAoeGeneratorSelector& aoeSelector,
                      IGamePoolManager& poolManager);

protected:
    void RunMethod(int32_t entityId, BombardmentComponent& bombardment) override;

private:
    /// Picks the strike's point at once, into the component; the shell flies when its visual is ready.
    void TriggerVisual(Entity entity, BombardmentComponent& bombardment, size_t index);
    Task<> FlyWhenSpawned(Task<Ref<CurveMovementVisual>> spawning, Vector3 from, Vector3 to, float seconds);
    void TriggerAttack(Entity entity, const BombardmentComponent& bombardment, size_t index);

    INavMeshLocator& navMesh;
    IAoeGeneratorSelector& aoeSelector;
    IGamePoolManager& poolManager;
    Ref<IRandom> random;
};

}  // namespace Tarnwick
