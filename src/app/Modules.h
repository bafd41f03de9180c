// The list of everything that the game is made of, shared by the game, the bake and the tools.
#pragma once

namespace Tarnwick {

/// Registers every module's types, assets and hooks, lower layers first. It starts nothing and touches no saved data.
void RegisterModules();

}  // namespace Tarnwick
