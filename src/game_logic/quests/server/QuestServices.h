// Where each goal feature enters its tables, creators and services into the in-process server.
#pragma once

#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterPersonalQuestServer(ServerRegistry& server);
void RegisterAchievementServer(ServerRegistry& server);
void RegisterDailyLoginServer(ServerRegistry& server);

}  // namespace Tarnwick
