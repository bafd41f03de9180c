// Registers the game's cheat section of the debug menu.
#pragma once

namespace Tarnwick {

void RegisterCheatSection();

}  // namespace Tarnwick
