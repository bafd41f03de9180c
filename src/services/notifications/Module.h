// Registers the manager of local notifications and their templates.
#pragma once

namespace Quorvel {

void RegisterNotifications();

}  // namespace Quorvel
