// Where each goal feature enters its tables, creators and services into the in-process server.
#pragma once

#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

// The goal services, as the server holds them. They offer nothing beyond their actions.
class IPersonalQuestService : public virtual Object {};
class IAchievementService : public virtual Object {};
class IDailyLoginService : public virtual Object {};

void RegisterPersonalQuestServer(ServerRegistry& server);
void RegisterAchievementServer(ServerRegistry& server);
void RegisterDailyLoginServer(ServerRegistry& server);

}  // namespace Tarnwick
