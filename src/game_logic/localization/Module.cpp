/*
 * Adds the players' language table, the language definitions and the service that works on both to
 * the server.
 */
#include "game_logic/localization/Module.h"

#include "game_logic/localization/server/LocalizationService.h"

namespace Tarnwick {

void RegisterLocalizationServer(ServerRegistry& server) {
    server.AddTable<LanguageSettingsDataRepository>();
    server.AddDefinitions<LanguageDefinitionsRepository>();
    server.AddService<LocalizationService>();
}

}  // namespace Tarnwick
