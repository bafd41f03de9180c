#include "game_logic/live_ops/Module.h"
#include "game_logic/live_ops/server/LiveOpsRepositories.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/stage/server/StageGates.h"

namespace Tarnwick {

namespace {

/// A dungeon event opens its stage while one of its runnings holds now, to a player who meets its requirement: the
/// same rule by which the client shows the event and its window.
bool RunningEventOpens(ServerRegistry& server, const ActionContext& context, int64_t stageId) {
    const DateTime now = server.Time->DateTime();
    for (const auto& event : server.Get<ILiveOpsEventDefinitionRepository>().GetAll()) {
        const auto dungeon = As<EventSingleDungeonSettings>(event->Settings);
        if (!dungeon || dungeon->Stage.DefinitionId != stageId || !event->IsRunningAt(now)) continue;
        if (server.Get<IRequirementCheckerService>().IsRequirementSatisfied(context, event->UnlockRequirement))
            return true;
    }
    return false;
}

}  // namespace

void RegisterLiveOpsServer(ServerRegistry& server) {
    server.AddDefinitions<LiveOpsEventDefinitionsRepository>();
    StageGates::Of(server).Add([&server](const ActionContext& context, int64_t stageId) {
        return RunningEventOpens(server, context, stageId);
    });
}

}  // namespace Tarnwick
