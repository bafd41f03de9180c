// Registers the vibration manager, its trigger and its toggle.
#pragma once

namespace Quorvel {

void RegisterVibration();

}  // namespace Quorvel
