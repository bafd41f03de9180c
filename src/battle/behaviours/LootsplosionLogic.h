// Plays the flight of a drop from its source to where it lands, on the drop's visual.
#pragma once

#include "battle/model/components/DropComponents.h"

namespace Tarnwick {

class LootsplosionLogic {
public:
    /// One frame. It late-removes the component in the frame after the landing.
    static void Update(IRunContext& runContext, int32_t entityId, LootsplosionComponent& flight,
                       AVisualComponent& visual);
};

}  // namespace Tarnwick
