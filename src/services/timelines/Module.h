// Registers the timeline manager.
#pragma once

namespace Quorvel {

void RegisterTimelines();

}  // namespace Quorvel
