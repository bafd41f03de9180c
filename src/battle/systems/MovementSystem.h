// Moves units by their velocity, through the character mover or the body of those that have physics, and turns what
// no agent drives the way it faces. The battle owns it.
#pragma once

#include <limits>
#include <vector>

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
    /// A unit's turn toward its orientation, as it was last worked out for the walk's place in the movement list: the
    /// turn depends on nothing else, and a unit that stands facing as its last turn left it asks for the same one
    /// frame after frame. The question's fields lie together, to be compared as one run of bits.
    struct Turn {
        Quaternion from;
        Vector3 toward;
        /// No place has been turned yet: no share asked for has these bits.
        float share = std::numeric_limits<float>::quiet_NaN();
        Quaternion turned;
        /// The rotation that looks along `toward`: a unit that turns on the same way, from where its last turn left it,
        /// asks for it again, in the next frame and in every pass of a frame that a fixed step cuts.
        Quaternion look;
    };
    /// The rotation that `rotation` turns to toward `orientation` by `share` in this frame, bit for bit.
    Quaternion Turned(int32_t at, Quaternion rotation, Vector3 orientation, float share);

    /// Every body stands still while the battle is paused.
    void OnGamePaused();
    void OnGameUnpaused();

    INavMeshLocator& navMeshLocator;
    ComponentList<NavigationComponent>& navigations;
    ComponentList<MovementComponent>& movements;
    ComponentList<AVisualComponent>& visuals;
    UnitParts parts;
    /// By place in the movement list, one for each of the manager's ids from the start.
    std::vector<Turn> turns;
};

}  // namespace Tarnwick
