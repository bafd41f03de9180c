// A battlefield as full as the game's fullest, for testing and measuring the renderer.
#pragma once

namespace Quorvel {

/// A graveyard under a battle's camera, with this many walking figures all in view, and some effects among them.
/// Needs a SteppedWorld.
void SpawnCrowd(int figures);

}  // namespace Quorvel
