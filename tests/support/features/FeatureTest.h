// The fixture for a feature's two halves: client APIs talk, through the real hub and real JSON, to the services in a
// registry whose tables stay in memory. Register the features under test and fakes for the rest, then call Start.
#pragma once

#include "communication/AServiceFacade.h"
#include "communication/dispatch/AService.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/settings/Module.h"
#include "support/services/ServiceTest.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {

class FeatureTest : public ServiceTest {
protected:
    FeatureTest() {
        registry.Content = tables.Content;
        registry.Time = time;
        registry.CheatsEnabled = true;
        registry.FreePurchasesEnabled = true;
        // The settings belong to no feature, and every feature reads them.
        RegisterSettingsServer(registry);
    }

    void Start() {
        for (const auto& service : registry.Services()) Serve(Cast<Communication::IService>(service));
    }

    template <class TRecord>
    PlayerTable<TRecord>& Table() {
        return registry.Get<PlayerTable<TRecord>>();
    }

    /// Sends a request as any client might, past the checks of an API.
    template <class Action, class... Request>
    static auto Send(Action action, Request... request) {
        return Make<AServiceFacade>()->SendMessageAsync(action, request...).Result();
    }

    TestTables tables;
    ServerRegistry registry;
    /// For calling the server's collaborators directly, as the session's user.
    const ActionContext context = NewContext();
};

}  // namespace Tarnwick
