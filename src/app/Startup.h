// The start of the game that every way of running it shares: in the window, and scripted with no window.
#pragma once

#include <filesystem>

namespace Tarnwick {

/// Registers the modules, reads the content baked beside the running program and loads the first scene. Throws a
/// ContentException when that scene is missing.
void StartGame();

/// Where the bake put the content of this build: "baked" beside the program.
std::filesystem::path BakedContentFolder();

}  // namespace Tarnwick
