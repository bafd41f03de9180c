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

/// Builds the shaders and has the driver make the pipeline of every pass, by painting a small picture with a model in
/// each pass, its shadow, a ground, decals and an effect, and bringing it to a screen in both ways: the first picture
/// of a world then costs what any other does. The painter keeps what it built. Throws Gpu::Unavailable where nothing
/// can be drawn.
void Prepare();

}  // namespace WorldPainter
}  // namespace Quorvel
