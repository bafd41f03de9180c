// Registers the game's tutorial: its logic module, its commands and its block scripts.
#pragma once

namespace Tarnwick {

void RegisterGameTutorial();

}  // namespace Tarnwick
