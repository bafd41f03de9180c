// Walks units to the destinations that their behaviours give them, on the navigation mesh, and copies where the agent
// took them and where it faces back into their placement. Arrival takes the destination away. The battle owns it.
#pragma once

#include <optional>

#include "battle/model/Components.h"
#include "battle/systems/UnitParts.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class NavigationSystem final : public ACommonEntitySystem<NavigationComponent, PlacementComponent, AVisualComponent> {
public:
    /// How fast a walker turns the way it goes: a share of the turn for each second.
    static constexpr float TurnRate = 12;

    NavigationSystem(IRunContext& context, IBattleEvents& events, IAnimationStateChangeQueue& animations);

    /// The rotation that a walker facing by `rotation` turns to in `seconds` on its way along `direction`, a level
    /// vector of length 1: every frame a share of the turn still to go, however little is left of it.
    static Quaternion TurnedTowards(Quaternion rotation, Vector3 direction, float seconds);

protected:
    void RunMethod(int32_t entityId, NavigationComponent& navigation, PlacementComponent& placement,
                   Ref<AVisualComponent>& visual) override;

private:
    void OnGamePaused();
    /// The agents of stunned units stay as they are.
    void OnGameUnpaused();
    void TurnTowards(Transform& transform, Vector3 direction) const;
    /// A gunner that fights on the move keeps facing its target while it walks.
    bool KeepsFacing(int32_t entityId) const;

    IAnimationStateChangeQueue& animations;
    ComponentList<NavigationComponent>& navigations;
    ComponentList<AVisualComponent>& visuals;
    ComponentList<StunComponent>& stuns;
    ComponentList<MinionBehaviourComponent>& minions;
    ComponentList<AttackComponent>& attacks;
    UnitParts parts;
    bool gamePaused = false;
};

}  // namespace Tarnwick
