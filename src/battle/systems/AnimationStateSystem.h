// Game logic never drives an animator: it queues changes here, and they are applied once a frame, in order. The system
// also pauses the animations with the battle and plays its ending. The battle owns it, and registers it as the queue.
#pragma once

#include <vector>

#include "battle/model/AnimationStates.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "runtime/Task.h"

namespace Tarnwick {

struct AnimationStateChange {
    Entity entity;
    int32_t newAnimationState = AnimationStates::IDLE;
};

class AnimationStateSystem final : public AEntitySystem, public virtual IECSService {
public:
    AnimationStateSystem(IRunContext& context, IBattleEvents& events, IPlayerLookup& playerLookup);

    /// Applied in the next run, after those queued before it.
    void QueueChange(const AnimationStateChange& change) { queue.push_back(change); }
    void QueueChange(Entity entity, int32_t state) { QueueChange({entity, state}); }

    void Run() override;

private:
    void OnPaused();
    void OnUnpaused();
    void OnBattleEnded(bool win);
    /// Plays the ending of the minions, then of the hero, who on a win turns to face the camera.
    Task<> UnpausePlayer(bool win);
    /// Takes the hero's wish to walk away, and waits until a frame in which the hero stands.
    Task<> WaitForPlayerToStand();

    IPlayerLookup& playerLookup;
    ComponentList<AVisualComponent>& visuals;
    ComponentList<AnimationSpeedComponent>& speeds;
    ComponentList<StunComponent>& stuns;
    ComponentList<MinionBehaviourComponent>& minions;
    std::vector<AnimationStateChange> queue;
};

}  // namespace Tarnwick
