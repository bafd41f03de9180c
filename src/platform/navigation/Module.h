// Registers the navigation components and makes the frame loop move the agents.
#pragma once

namespace Quorvel {

void RegisterNavigation();

}  // namespace Quorvel
