/*
 * Brings the connection up in two steps that meet in the common locator. The hub manager builds
 * the hub from the profile factory and registers it; the server manager fetches that hub, stops
 * what still runs on it, resets the login provider and starts it again. The hub must therefore be
 * registered before a start begins. On the way to a start, the hub's time packets are tied to a
 * shared clock.
 */
#include "communication/client/Managers.h"

#include "communication/frames/Frames.h"
#include "framework/core/Times.h"
#include "framework/logging/Log.h"

namespace Quorvel {
namespace {

// A clock already registered as synchronised wins. Otherwise the plain ITime, made here if there
// is none, is registered under the second interface too, so that both names lead to one object. An
// ITime that cannot be synchronised stays in place and gives null.
Ref<ITimeSynchronized> FindSynchronizedClock() {
    if (auto clock = CommonLocator::TryGet<ITimeSynchronized>()) return clock;

    if (!CommonLocator::TryGet<ITime>()) {
        Log::Trace("Missing ITime in common locator, adding new one");
        CommonLocator::Register<ITime>(Make<DeltaTimeSynchronized>());
    }
    const auto clock = As<ITimeSynchronized>(CommonLocator::Get<ITime>());
    if (!clock) {
        Log::Warning(
            "Missing ITimeSynchronized-compatible time source in common locator, time synchronization will not work");
        return nullptr;
    }
    Log::Trace("Missing ITimeSynchronized in common locator, adding new one");
    CommonLocator::Register<ITimeSynchronized>(clock);
    return clock;
}

bool TrySetupTimeSynchronization(ICommunicationHub& hub) {
    const Ref<ITimeSynchronized> clock = FindSynchronizedClock();
    if (!clock) return false;

    ABinaryModel::SetTimeSource(clock);
    // The handler holds its own reference to the clock. Every call adds one more handler, so the
    // caller must not repeat this after a success.
    hub.TimeSynchronization.Add([clock](const TimeSynchronizationPacket& packet) { clock->SynchronizeTime(packet); });
    return true;
}

}  // namespace

Task<> CommunicationHubManager::Initialize() {
    CommonLocator::Register<ICommunicationHubManager>(this);
    Log::Trace("Registering server message handlers");
    if (!ProfileFactory) Log::Error("Communication hub manager requires a profile factory reference");

    // MakeMessageHandler may give null here, which the profile factory replaces with a
    // SimpleMessageHandler.
    communicationHub = RequireFactory().GetCommunicationHub(MakeMessageHandler());
    Log::Trace("Registering communication hub");
    CommonLocator::Register<ICommunicationHub>(communicationHub);
    co_return;
}

bool CommunicationHubManager::UsesDevelopmentServices() const {
    return RequireFactory().EnsureProfile().ServerProfile->useDevelopmentServices;
}

void CommunicationHubManager::OnQuit() {
    // There is no hub yet if the quit comes before Initialize has built one.
    if (communicationHub) communicationHub->StopCommunication();
}

const ServerProfileFactory& CommunicationHubManager::RequireFactory() const {
    if (!ProfileFactory) throw NullReferenceException("Missing profile factory");
    return *ProfileFactory;
}

Ref<IServerMessageHandler> CommunicationHubManager::MakeMessageHandler() const {
    if (MessageHandlers.empty()) {
        Log::Error("There are no sub message handlers in ServerManager specified. Starting with SimpleMessageHandler");
        return nullptr;
    }
    const auto master = Make<MasterMessageHandler>();
    int accepted = 0;
    for (const auto& handler : MessageHandlers) {
        // Empty entries and refused handlers are passed over: of three entries, one empty and one
        // refused, the count logged is 1.
        if (handler && master->TryRegisterSubHandler(handler)) ++accepted;
    }
    Log::Trace(Format("{0} handler(s) were/was registered", accepted));
    return master;
}

void CommunicationHubManager::Describe(TypeBuilder<CommunicationHubManager> type) {
    type.Base<Behaviour>().Fields(FIELD(ProfileFactory), FIELD(MessageHandlers));
}

Task<> ServerManager::Initialize() {
    // Checked before the registration, so a manager without a provider never enters the locator.
    if (!loginModelProvider) throw InvalidOperationException("'loginModelProvider' is not set.");
    CommonLocator::Register<IServerManager>(this);
    Log::Trace("Setup server");
    InitServerConnection().Forget();
    co_return;
}

Task<> ServerManager::OnReload() {
    RestartServer().Forget();
    return CompletedTask();
}

Task<bool> ServerManager::InitServerConnection() {
    const auto hub = CommonLocator::Get<ICommunicationHub>();
    const CommunicationState state = hub->CurrentCommunicationState();
    Log::Trace(Format("Init server connection. State {0}", state));
    // Only a hub that is closed as never connected or as ended skips the stop. One closed for any
    // other reason is stopped like an open one, and the wait keeps the old connection from running
    // into the new start.
    if (!state.IsClosed(ClosedReason::NotConnected) && !state.IsClosed(ClosedReason::Ended)) {
        co_await hub->StopCommunication();
    }

    loginModelProvider->Reset();
    // The flag stays false while no clock is found, so the next restart tries again; once true, it
    // keeps restarts from adding a second handler to the hub.
    if (!isTimeSynchronizationSet) isTimeSynchronizationSet = TrySetupTimeSynchronization(*hub);

    const CommunicationReturnStatus status = co_await hub->StartCommunication(loginModelProvider);
    if (status.isOk) {
        Log::Trace("Communication started: " + status.message);
    } else {
        Log::Error("Communication failed: " + status.message);
    }
    // A status that is not ok is logged and returned as false, not thrown.
    co_return status.isOk;
}

void ALoginModelProvider::Describe(TypeBuilder<ALoginModelProvider> type) {
    type.Base<Component>();
}

void ServerManager::Describe(TypeBuilder<ServerManager> type) {
    type.Base<Component>().Fields(FIELD(loginModelProvider));
}

}  // namespace Quorvel
