// Registers the update manager.
#pragma once

namespace Quorvel {

void RegisterUpdates();

}  // namespace Quorvel
