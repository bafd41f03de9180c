// Registers the tutorial's components and command types.
#pragma once

namespace Quorvel {

void RegisterTutorial();

}  // namespace Quorvel
