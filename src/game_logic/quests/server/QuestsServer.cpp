/*
 * Enters the server side of the goal features, daily login, achievements and personal quests, into
 * one registry, and holds the personal quest registration itself.
 */
#include "game_logic/quests/Module.h"
#include "game_logic/quests/server/PersonalQuestCreator.h"
#include "game_logic/quests/server/PersonalQuestService.h"
#include "game_logic/quests/server/QuestServices.h"

namespace Tarnwick {

void RegisterPersonalQuestServer(ServerRegistry& server) {
    server.AddTable<PersonalQuestCollectionDataRepository>();
    server.AddTable<PersonalQuestDataRepository>();
    server.AddTable<PersonalQuestTrackDataRepository>();
    server.AddDefinitions<PersonalQuestCollectionDefinitionsRepository>();
    server.AddDefinitions<PersonalQuestDefinitionsRepository>();
    server.AddDefinitions<PersonalQuestTrackDefinitionsRepository>();
    // Registered under the interface because LoadPersonalQuest asks the server for
    // IPersonalQuestCreator, not for the concrete class.
    server.Add<PersonalQuestCreator, IPersonalQuestCreator>();
    server.AddService<PersonalQuestService, IPersonalQuestService>();
}

void RegisterQuestsServer(ServerRegistry& server) {
    RegisterDailyLoginServer(server);
    RegisterAchievementServer(server);
    RegisterPersonalQuestServer(server);
}

}  // namespace Tarnwick
