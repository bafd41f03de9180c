// Runs of a stage as the server sees them: their price, their progress and their rewards.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterStageTypes();
void RegisterStageServer(ServerRegistry& server);

}  // namespace Tarnwick
