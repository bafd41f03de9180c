// The start of the game that every way of running it shares: in the window, and scripted with no window.
#pragma once

#include <filesystem>
#include <string_view>

namespace Tarnwick {

/// Registers the modules, reads the content baked beside the running program and loads the first scene. Throws a
/// ContentException when that scene is missing.
void StartGame();
/// The same with another first scene, as the benchmark's.
void StartGame(std::string_view firstScene);

/// The scene that `--benchmark` starts in place of the game.
inline constexpr std::string_view BenchmarkScene = "Benchmark";

/// Where the bake put the content of this build: "baked" beside the program.
std::filesystem::path BakedContentFolder();

}  // namespace Tarnwick
