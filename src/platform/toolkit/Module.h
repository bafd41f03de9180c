// Registers the interface toolkit: its components and assets, its steps in the frame, and its drawing pass.
#pragma once

namespace Quorvel {

void RegisterToolkit();

}  // namespace Quorvel
