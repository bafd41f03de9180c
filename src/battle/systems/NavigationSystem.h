// Walks units to the destinations that their behaviours give them, on the navigation mesh, and copies where the agent
// took them and where it faces back into their placement. Arrival takes the destination away. The battle owns it.
#pragma once

#include <limits>
#include <optional>
#include <vector>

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
    /// Where a walker faces for its agent's velocity, as last worked out for the walk's place in the navigation list:
    /// the way depends on nothing else, and every pass of a frame that a fixed step cuts reads the same velocity, as
    /// the agents move only after the passes.
    struct Facing {
        /// No place has faced yet: no velocity has these bits.
        Vector3 velocity{std::numeric_limits<float>::quiet_NaN(), 0, 0};
        Vector3 orientation;
        /// The rotation that looks along `orientation`, where it has a length.
        Quaternion look;
    };
    /// The facing for `velocity` at the walk's place `at`, bit for bit as working it out again would give it.
    const Facing& FacingFor(int32_t at, Vector3 velocity);

    void OnGamePaused();
    /// The agents of stunned units stay as they are.
    void OnGameUnpaused();
    void TurnTowards(Transform& transform, Quaternion look) const;
    /// A gunner that fights on the move keeps facing its target while it walks.
    bool KeepsFacing(int32_t entityId) const;

    IAnimationStateChangeQueue& animations;
    ComponentList<NavigationComponent>& navigations;
    ComponentList<AVisualComponent>& visuals;
    ComponentList<StunComponent>& stuns;
    ComponentList<MinionBehaviourComponent>& minions;
    ComponentList<AttackComponent>& attacks;
    UnitParts parts;
    /// By place in the navigation list, one for each of the manager's ids from the start.
    std::vector<Facing> facings;
    /// For a unit that the walk finds in no place of the list.
    Facing unplacedFacing;
    bool gamePaused = false;
};

}  // namespace Tarnwick
