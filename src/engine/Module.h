// Registers the engine layer's scene behaviours, so that templates and the type tables know them.
#pragma once

namespace Quorvel {

void RegisterEngine();

}  // namespace Quorvel
