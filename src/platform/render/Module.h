// Registers the world's renderers, cameras and models, and its pass of the frame.
#pragma once

namespace Quorvel {

void RegisterRender();

/// Where a context is there already, as a window's is from the start, builds the world pass's shaders and pipelines
/// now, so that no screen pays for them when it first shows a world; a run that draws nothing is left without one.
void PrepareWorldPass();

}  // namespace Quorvel
