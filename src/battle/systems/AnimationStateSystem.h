// Game logic never drives an animator: it queues changes here, and they are applied once a frame, in order. The system
// also pauses the animations with the battle and plays its ending.
#pragma once

#include <vector>

#include "battle/model/AnimationStates.h"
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

    void QueueChange(const AnimationStateChange& change) { queue.push_back(change); }
    void QueueChange(Entity entity, int32_t state) { QueueChange({entity, state}); }

    void Run() override;

private:
    void OnPaused();
    void OnUnpaused();
    void OnBattleEnded(bool win);

    IPlayerLookup& playerLookup;
    std::vector<AnimationStateChange> queue;
};

}  // namespace Tarnwick
