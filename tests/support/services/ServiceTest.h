// The fixture for a feature's client API together with its server service. The real hub stands between them, so every
// request and answer is serialised.
//     Serve(Make<StageService>(...));
//     const auto result = Make<StageApi>()->Load().Result();
#pragma once

#include "communication/ICommunicationHub.h"
#include "communication/client/development/ALocalDevelopmentServer.h"
#include "framework/core/Times.h"
#include "game_logic/session/shared/Session.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick {

/// Serves whatever it is given, from then on.
class TestServer final : public ALocalDevelopmentServer {
public:
    Task<CommunicationReturnStatus> Initialize() override;
    void Add(Ref<Communication::IService> service);

private:
    const Ref<ClientServiceCollection> services = Make<ClientServiceCollection>();
};

/// A connected hub. For a fixture that has another base; the hub, the clock and the session go into the common locator.
class LocalConnection {
public:
    LocalConnection();

    template <class TService>
    Ref<TService> Serve(Ref<TService> service) {
        server->Add(service);
        return service;
    }
    /// For calling a server rule directly.
    Ref<SessionContext> NewContext() const { return Make<SessionContext>(session); }
    /// As a client that waits: the server answers a request that its sender did not await only in a later step of the
    /// main thread, and this runs those steps until none is left.
    static void Settle();

    /// Stands at the start of the run until it is set.
    const Ref<StaticTime> time = Make<StaticTime>();
    /// User 1, on data version 1.
    const Ref<Session> session = Make<Session>();
    const Ref<TestServer> server = Make<TestServer>();
    Ref<ICommunicationHub> hub;
};

class ServiceTest : public FrameworkTest, public LocalConnection {};

}  // namespace Tarnwick
