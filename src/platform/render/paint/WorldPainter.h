// Turns a WorldPicture into pixels: one draw call for each model in it, and a handful for everything else.
#pragma once

#include <glm/vec2.hpp>

namespace Quorvel {

class WorldPicture;
namespace Gpu {
class RenderTarget;
}

namespace WorldPainter {

void PaintInto(const WorldPicture& picture, const Gpu::RenderTarget& target);

/// Covers the current target with what the main camera sees; draws nothing without one.
void PaintMainCamera(glm::ivec2 size);

}  // namespace WorldPainter
}  // namespace Quorvel
