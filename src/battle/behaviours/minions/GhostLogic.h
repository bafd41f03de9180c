// Ghosts that circle their owner and hurt by touch. The formation moves them; this makes them blink or, in their first
// evolution, take turns at hurting.
#pragma once

#include <optional>

#include "battle/behaviours/Fwd.h"
#include "battle/model/UnitStrategies.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"

namespace Tarnwick {

class GhostLogic final : public IMinionLogic {
public:
    GhostLogic(Ref<CirclingGhostLogicDefinition> definition, IRunContext& runContext,
               IMinionFormationGuide& formationGuide, IUIBattle& hud);

    void Run(int32_t entityId, MinionBehaviourComponent& behaviour, PlacementComponent& placement,
             OwnerComponent& owner) override;
    void CustomSetupOnCreate(Entity entity, const Ref<MinionStats>& stats) override;

    // For the ghosts that are created from now on.
    bool HealEnabled = false;
    float HealMultiplier = 0;  // Of the ghost's attack.

private:
    void TakeTurn(Entity ghost, const MinionStats& stats);
    void Blink(Entity ghost, const MinionStats& stats);
    void GhostAppearing(Entity ghost, const MinionStats& stats, bool appear);

    Ref<CirclingGhostLogicDefinition> definition;
    IRunContext& runContext;
    IMinionFormationGuide& formationGuide;
    IUIBattle& hud;
    std::optional<float> vanishDuration;  // Read from the first ghost that has the effect.
    int32_t moduloCounter = 0;
};

}  // namespace Tarnwick
