// Personal quests, achievements and the daily login: goals over the player's statistics.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterQuestsTypes();
void RegisterQuestsServer(ServerRegistry& server);

}  // namespace Tarnwick
