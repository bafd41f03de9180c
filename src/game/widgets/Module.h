// The widgets that the battle and the meta screens share.
#pragma once

namespace Tarnwick {

void RegisterGameWidgets();

}  // namespace Tarnwick
