#include "communication/client/development/ALocalDevelopmentServer.h"

#include "communication/client/ProfileFactory.h"
#include "communication/client/accounts/LocalStorageHelper.h"
#include "framework/logging/Log.h"
#include "runtime/Guid.h"

namespace Quorvel {
namespace {

void PopulateSessionObject(IServiceSession& session) {
    const auto context = CommonLocator::Get<IGameContext>();
    const auto publicId = LocalStorageHelper::LoginToken::TryGetPublicId(CurrentServerType());
    session.UserUniqueId = publicId ? *publicId : Guid::NewGuid().ToString();
    session.UserId = 1;
    session.SessionId = context->SessionShortId();
    session.ClientVersion = context->ClientVersion();
    session.DataVersion = -1;
}

}  // namespace

Task<Ref<BinaryResponse>> ALocalDevelopmentServer::ReceiveMessage(Ref<BinaryRequest> request) {
    if (!dispatcher) {
        co_return BinaryResponse::Error(
            request, ErrorModel::New(Format("Local server not yet initialized. Received action {0} for service {1}",
                                            request->Action, request->Service)));
    }
    const TypeInfo* sessionType = dispatcher->TryGetSessionType(*request);
    if (!sessionType) {
        Log::Error("Unable to determine session type");
        co_return BinaryResponse::Error(request, ErrorModel::New("Unable to determine session type"));
    }

    Ref<IServiceSession>& session = Sessions[sessionType->FullName()];
    if (!session) session = SpawnNewSessionObject(*sessionType);
    co_return co_await RunAction(session, std::move(request));
}

Task<Ref<BinaryResponse>> ALocalDevelopmentServer::RunAction(Ref<IServiceSession> session, Ref<BinaryRequest> request) {
    return dispatcher->RunAction(std::move(session), std::move(request));
}

Ref<IServiceSession> ALocalDevelopmentServer::SpawnNewSessionObject(const TypeInfo& ofType) {
    if (auto registered = CommonLocator::TryGet<IServiceSession>()) return registered;
    if (!ofType.CanCreate()) {
        throw ArgumentException("Unable to create a new session instance of type " + ofType.Name(), "ofType");
    }
    const auto session = Cast<IServiceSession>(ofType.Create());
    PopulateSessionObject(*session);
    CommonLocator::Register<IServiceSession>(session);
    return session;
}

std::optional<std::string> ALocalDevelopmentServer::SessionAccount() {
    const auto registered = CommonLocator::TryGet<IServiceSession>();
    if (registered && !registered->UserUniqueId.empty()) return registered->UserUniqueId;
    return LocalStorageHelper::LoginToken::TryGetPublicId(CurrentServerType());
}

}  // namespace Quorvel
