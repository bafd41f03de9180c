// The conditions that game data sets.
#pragma once

namespace Tarnwick {

void RegisterRequirementsTypes();

}  // namespace Tarnwick
