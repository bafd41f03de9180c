// Draws one picture of the game, to the window or to memory, by running the passes that other modules install.
#pragma once

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>

#include "platform/render/gpu/Bitmap.h"

namespace Quorvel::Gpu {

/// In drawing order. The world covers the picture; the overlay is the interface on top of it.
enum class Pass { World, Overlay };

/// Draws into the current target, whose size in pixels it is given.
using PassFunction = std::function<void(glm::ivec2 size)>;

void SetPass(Pass pass, PassFunction draw);

/// Draws a frame into the window and shows it.
void PresentFrame();

/// Draws a frame as a window would, into a target kept for it, and waits until it is drawn; nothing is read back. For a
/// run with no window that draws all the same.
void DrawUnseenFrame(glm::ivec2 size);

/// Draws a frame into memory, with or without a window. The picture is opaque.
Bitmap CaptureFrame(glm::ivec2 size);
void SaveScreenshot(const std::filesystem::path& file, glm::ivec2 size);

}  // namespace Quorvel::Gpu
