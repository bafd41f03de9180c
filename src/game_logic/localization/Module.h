// The server half of the choice of language. Its records and client are in services/texts.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterLocalizationServer(ServerRegistry& server);

}  // namespace Tarnwick
