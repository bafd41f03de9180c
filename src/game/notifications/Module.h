#pragma once

namespace Tarnwick {

void RegisterGameNotifications();

}  // namespace Tarnwick
