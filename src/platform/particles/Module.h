// Registers particle emitters, in the world and in the interface.
#pragma once

namespace Quorvel {

void RegisterParticles();

}  // namespace Quorvel
