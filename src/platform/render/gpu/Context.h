// The process's one OpenGL ES 3.0 context: a window's, or an offscreen one made on first need, so that a run that
// never draws never loads a driver. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace Quorvel::Gpu {

/// There is no display or no usable driver. The message is one line, fit to show to a player.
struct Unavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Opens a resizable window and makes its context current. Call it before anything is drawn. Throws Unavailable.
SDL_Window* OpenWindow(const std::string& title, glm::ivec2 size);
void CloseWindow();

/// The window's size in pixels; zero without a window.
glm::ivec2 WindowSize();
void SwapWindow();

/// Makes an offscreen context unless there is a context already. Every GPU object calls it. Throws Unavailable.
void EnsureContext();
bool HasContext();

/// True when the driver rasterises on the processor, where every pixel and triangle counts.
bool IsSoftwareDriver();
/// The driver's name of the graphics device; empty while there is no context, which this never makes.
std::string RendererName();

}  // namespace Quorvel::Gpu
