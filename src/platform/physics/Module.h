// Registers the colliders, reads content/physics.yaml and makes the frame loop report contacts. Needs RegisterAssets.
#pragma once

namespace Quorvel {

void RegisterPhysics();

}  // namespace Quorvel
