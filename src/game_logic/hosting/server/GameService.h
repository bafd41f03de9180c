// The base of the game's server services. Actions run one at a time on tables in memory, so they are plain functions;
// what one of them changes reaches the disk together, before it is answered, and an action that answers an error
// changes nothing.
#pragma once

#include "communication/dispatch/AService.h"
#include "communication/logging/Logger.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

class GameService : public AService<Session>, public ServerPart {
protected:
    GameService(ServerRegistry& server, uint8_t serviceId) : AService(serviceId), ServerPart(server) {}

    void Answered(const Object* response) override {
        const auto* result = dynamic_cast<const Result*>(response);
        if (result && result->HasError()) server.ActionRefused = true;
    }

    /// The answer of a cheat while `server.CheatsEnabled` is false.
    static Result::Failure CheatsDisabled() { return Result::Failure("Cheats are disabled on this server"); }
};

}  // namespace Tarnwick
