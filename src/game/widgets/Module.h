#pragma once

namespace Tarnwick {

void RegisterGameWidgets();

}  // namespace Tarnwick
