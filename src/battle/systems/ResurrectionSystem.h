// Brings knocked-out minions and respawning props back once their time is over: the countdown on the HUD, the place
// where a minion stands up, its revive animation, and then full health.
#pragma once

#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "framework/core/IRandom.h"

namespace Tarnwick {

class ResurrectionSystem final : public ACommonEntitySystem<ResurrectionComponent, AVisualComponent>,
                                 public virtual IECSService {
public:
    ResurrectionSystem(IRunContext& context, IAnimationStateChangeQueue& animationQueue,
                       IMinionFormationGuide& formationGuide, ITargeting& targeting, IPlayerLookup& playerLookup,
                       IUIBattle& hud, INavMeshLocator& navMesh);

protected:
    void RunMethod(int32_t entityId, ResurrectionComponent& resurrection, Ref<AVisualComponent>& visual) override;

private:
    void Finish(Entity unit);
    /// False while the unit waits.
    bool CountDown(Entity unit, ResurrectionComponent& resurrection, AVisualComponent& visual);
    void PlaceMinion(Entity minion, const MinionStats& stats, AVisualComponent& visual);
    /// One step from the hero towards the nearest enemy, or with none the minion's new place in the swarm.
    Vector3 GetRespawnPosition(Entity minion);
    Vector3 GetRandomRespawnPosition(float distance);

    IAnimationStateChangeQueue& animationQueue;
    IMinionFormationGuide& formationGuide;
    ITargeting& targeting;
    IPlayerLookup& playerLookup;
    IUIBattle& hud;
    INavMeshLocator& navMesh;
    Ref<IRandom> random;
};

}  // namespace Tarnwick
