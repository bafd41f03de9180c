// Registers the debug menu's types: the module, its sections, widgets, gestures and overlays.
#pragma once

namespace Quorvel {

void RegisterDebugMenu();

}  // namespace Quorvel
