// Registers the world's renderers, cameras and models, and its pass of the frame.
#pragma once

namespace Quorvel {

void RegisterRender();

}  // namespace Quorvel
