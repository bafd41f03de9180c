// Elemental dungeons: side progressions of one element each, open on the days of a repeating schedule, played a few
// times a day.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterElementalDungeonsTypes();
void RegisterElementalDungeonsServer(ServerRegistry& server);

}  // namespace Tarnwick
