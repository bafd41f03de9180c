// Moves units by their velocity, through the character mover or the body of those that have physics, and turns what
// no agent drives the way it faces. The battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/systems/UnitParts.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class MovementSystem final : public ACommonEntitySystem<MovementComponent, PlacementComponent, AVisualComponent> {
public:
    /// The share of a turn in one frame, for slow turners and for the others.
    static constexpr float SlowTurning = 0.05f;
    static constexpr float FastTurning = 0.5f;

    MovementSystem(IRunContext& context, IBattleEvents& events, INavMeshLocator& navMeshLocator);

protected:
    void RunMethod(int32_t entityId, MovementComponent& movement, PlacementComponent& placement,
                   Ref<AVisualComponent>& visual) override;

private:
    /// Every body stands still while the battle is paused.
    void OnGamePaused();
    void OnGameUnpaused();

    INavMeshLocator& navMeshLocator;
    ComponentList<NavigationComponent>& navigations;
    ComponentList<MovementComponent>& movements;
    ComponentList<AVisualComponent>& visuals;
    UnitParts parts;
};

}  // namespace Tarnwick
