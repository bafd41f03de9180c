// Who opens a stage to a player. The chapter road, the elemental dungeons and the timed events each enter the rule of
// their own stages, in any order of registration, and a stage starts only where one of them opens it:
//
//     StageGates::Of(server).Add([this](const ActionContext& context, int64_t id) { return Opens(context, id); });
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

class StageGates final : public Object {
public:
    using Gate = std::function<bool(const ActionContext& context, int64_t stageDefinitionId)>;

    /// The server's gates, entered on first use.
    static StageGates& Of(ServerRegistry& server) {
        if (!server.Find<StageGates>()) server.Provide<StageGates>(Make<StageGates>());
        return server.Get<StageGates>();
    }

    void Add(Gate gate) { gates.push_back(std::move(gate)); }

    bool Opens(const ActionContext& context, int64_t stageDefinitionId) const {
        return std::ranges::any_of(gates, [&](const Gate& gate) { return gate(context, stageDefinitionId); });
    }

private:
    std::vector<Gate> gates;
};

}  // namespace Tarnwick
