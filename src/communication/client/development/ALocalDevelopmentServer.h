// Base of a game server that runs inside the application. Requests arrive, and answers leave, on the main thread; a
// server may run its actions on a worker.
#pragma once

#include <optional>
#include <string>

#include "communication/CommunicationState.h"
#include "communication/dispatch/ServiceDispatcher.h"

namespace Quorvel {

class ALocalDevelopmentServer : public virtual Object {
public:
    /// Builds the services and sets `dispatcher`. Called at the first connection, and again only after a failure.
    virtual Task<CommunicationReturnStatus> Initialize() = 0;

    /// Runs the action on the one session. A frame that no service can take is answered with code 500; a failing
    /// action fails the task. Called on the main thread, where it ends; the action itself may run on a worker.
    virtual Task<Ref<BinaryResponse>> ReceiveMessage(Ref<BinaryRequest> request);

protected:
    /// Runs one action on its session; here, on the calling thread, which is the main thread.
    virtual Task<Ref<BinaryResponse>> RunAction(Ref<IServiceSession> session, Ref<BinaryRequest> request);

    /// The session in the common locator; when there is none, a new one for user 1, which is then registered there.
    static Ref<IServiceSession> SpawnNewSessionObject(const TypeInfo& ofType);
    /// The account of the session that requests will come with: the registered session's, else the stored login
    /// token's. None while neither is known, as before the first login.
    static std::optional<std::string> SessionAccount();

    Ref<IServiceDispatcher> dispatcher;
    std::map<std::string, Ref<IServiceSession>> Sessions;
};

}  // namespace Quorvel
