// The server's repository of the timed events.
#pragma once

#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"

namespace Tarnwick {

class LiveOpsEventDefinitionsRepository final : public ADefinitionRepository<LiveOpsEventDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using ILiveOpsEventDefinitionRepository = LiveOpsEventDefinitionsRepository;

}  // namespace Tarnwick
