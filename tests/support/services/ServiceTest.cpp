/*
 * Connects a client hub to an in-process server that starts without services. The constructor
 * signs in at once, and a test adds its services afterwards through Serve.
 */
#include "support/services/ServiceTest.h"

#include "communication/client/ServerProfileFactory.h"
#include "communication/client/accounts/LoginHandler.h"
#include "communication/client/hub/MessageHandlers.h"
#include "runtime/Scheduler.h"

namespace Tarnwick {

Task<CommunicationReturnStatus> TestServer::Initialize() {
    dispatcher = Make<DynamicServiceDispatcher>(services);
    co_return CommunicationReturnStatus::Ok();
}

void TestServer::Add(Ref<Communication::IService> service) {
    services->RegisterService(std::move(service));
    // Services come after the hub has connected, so a new dispatcher is made over the grown
    // collection.
    dispatcher = Make<DynamicServiceDispatcher>(services);
}

LocalConnection::LocalConnection() {
    time->Set(DateTime::UtcNow());
    session->UserId = 1;
    session->DataVersion = 1;
    // Clock and session are registered before the hub starts, so a lookup during sign-in finds
    // these.
    CommonLocator::Register<ITime>(time);
    CommonLocator::Register<IServiceSession>(session);

    hub = ServerProfileFactory(server).GetCommunicationHub(nullptr);
    CommonLocator::Register<ICommunicationHub>(hub);
    const auto login = Make<ILoginModelProvider>();
    login->SetLoginInfo({{"account"}, "device"});
    EXPECT_TRUE(hub->StartCommunication(login).Result().isOk);
}

void LocalConnection::Settle() {
    // One step can queue another, so pumping goes on until a pump reports nothing done.
    while (MainThread::Pump()) {
    }
}

}  // namespace Tarnwick
