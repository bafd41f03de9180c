// The game settings and the small tables that belong to no feature.
#pragma once

namespace Tarnwick {

void RegisterGameSettingsTypes();

}  // namespace Tarnwick
