/*
 * Adds the settings repositories to the server and makes a missing settings row an error at the
 * point of reading.
 */
#include "game_logic/settings/server/SettingsRepositories.h"

#include "game_logic/settings/Module.h"

namespace Tarnwick {

Ref<GameSettingsDefinition> GameSettingsDefinitionsRepository::GetDefault() const {
    // The qualified name reaches the inherited lookup; without it the method would call itself
    // without end.
    const auto settings = DefinitionRepository::GetDefault();
    if (!settings) throw InvalidOperationException("The game has no settings");
    return settings;
}

void RegisterSettingsServer(ServerRegistry& server) {
    server.AddDefinitions<GameSettingsDefinitionsRepository>();
    server.AddDefinitions<MinionFamilyDefinitionsRepository>();
    server.AddDefinitions<MinigameDefinitionsRepository>();
    server.AddDefinitions<InfoDefinitionRepository>();
    server.AddDefinitions<LoadingTipDefinitionRepository>();
}

}  // namespace Tarnwick
