// Registers the interface utilities: the blocking and transition layers, the interface effects and the small widgets.
#pragma once

namespace Quorvel {

void RegisterInterfaceUtilities();

}  // namespace Quorvel
