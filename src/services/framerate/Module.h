// Registers the frame-rate manager.
#pragma once

namespace Quorvel {

void RegisterFramerate();

}  // namespace Quorvel
