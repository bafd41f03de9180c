#include "game_logic/live_ops/Module.h"
#include "game_logic/live_ops/server/LiveOpsRepositories.h"
#include "game_logic/stage/server/StageGates.h"

namespace Tarnwick {

namespace {

/// A dungeon event opens its stage while it runs; neither its start nor its end belongs to it.
bool RunningEventOpens(const ServerRegistry& server, int64_t stageId) {
    const DateTime now = server.Time->DateTime();
    for (const auto& event : server.Get<ILiveOpsEventDefinitionRepository>().GetAll()) {
        const auto dungeon = Cast<EventSingleDungeonSettings>(event->Settings);
        if (dungeon && dungeon->Stage.DefinitionId == stageId && event->StartDate < now && now < event->EndDate)
            return true;
    }
    return false;
}

}  // namespace

void RegisterLiveOpsServer(ServerRegistry& server) {
    server.AddDefinitions<LiveOpsEventDefinitionsRepository>();
    StageGates::Of(server).Add(
        [&server](const Session&, int64_t stageId) { return RunningEventOpens(server, stageId); });
}

}  // namespace Tarnwick
