#include "game_logic/quests/Module.h"
#include "game_logic/quests/server/PersonalQuestCreator.h"
#include "game_logic/quests/server/PersonalQuestService.h"
#include "game_logic/quests/server/QuestServices.h"

namespace Tarnwick {

void RegisterPersonalQuestServer(ServerRegistry& server) {
    server.AddTable<PersonalQuestCollection>("PersonalQuestCollectionTable");
    server.AddTable<PersonalQuest>("PersonalQuestTable");
    server.AddTable<PersonalQuestTrack>("PersonalQuestTrackTable");
    server.Add<PersonalQuestCreator, IPersonalQuestCreator>();
    server.AddService<PersonalQuestService, IPersonalQuestService>();
}

void RegisterQuestsServer(ServerRegistry& server) {
    RegisterDailyLoginServer(server);
    RegisterAchievementServer(server);
    RegisterPersonalQuestServer(server);
}

}  // namespace Tarnwick
