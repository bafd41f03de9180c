// Turns a target to follow into a velocity towards it, which holds at the follower's distance and never carries the
// follower past the target in one frame. The battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class FollowTargetSystem final
    : public ACommonEntitySystem<FollowTargetComponent, PlacementComponent, TargetComponent> {
public:
    explicit FollowTargetSystem(IRunContext& context);

protected:
    void RunMethod(int32_t entityId, FollowTargetComponent& follow, PlacementComponent& placement,
                   TargetComponent& target) override;

private:
    ComponentList<MovementComponent>& movements;
    ComponentList<PlacementComponent>& placements;
};

}  // namespace Tarnwick
