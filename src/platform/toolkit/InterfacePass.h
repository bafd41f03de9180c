// Draws the canvases over the world.
#pragma once

#include "platform/math/Vector.h"
#include "platform/toolkit/Fwd.h"

namespace Quorvel {

/// Fills the list with the interface as it is now, in display pixels.
void CollectInterface(DrawList& list);

/// Stretches the display over the current target.
void DrawInterface();

}  // namespace Quorvel
