// The joyride: a minigame event in periods, with a few entries in each and a reward claimed after a run, and once
// more doubled.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterJoyrideTypes();
void RegisterJoyrideServer(ServerRegistry& server);

}  // namespace Tarnwick
