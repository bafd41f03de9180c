// Turns the bonuses of one gear set into battle logic.
#pragma once

#include "game_logic/definitions/shared/GearBonus.h"

namespace Tarnwick {

class IGearSetLogicFactory : public virtual Object {
public:
    /// The set's own components, systems, reactions and HUD. Called once for each core bonus; it acts only once.
    virtual void SetupCoreBonus() = 0;
    virtual void SetupBonus(const Ref<IGearBonusBattle>& bonus) = 0;
};

}  // namespace Tarnwick
