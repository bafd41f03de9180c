// The client's one connection to the game server, found through the common locator. Features reach it through their
// facades. It belongs to the main thread, and raises everything there.
#pragma once

#include <functional>
#include <typeinfo>

#include "communication/CommunicationState.h"
#include "communication/Result.h"
#include "communication/frames/CommunicationMessageFormat.h"
#include "framework/core/ITime.h"
#include "runtime/Event.h"
#include "runtime/Task.h"

namespace Quorvel {

using ContextDataAction = std::function<void(const Ref<IContextData>& item)>;

class ICommunicationHub : public virtual Object {
public:
    virtual CommunicationState CurrentCommunicationState() const = 0;

    /// Logs in and connects, trying until it succeeds, is stopped or finds the server in maintenance.
    virtual Task<CommunicationReturnStatus> StartCommunication(Ref<ILoginModelProvider> loginModelProvider) = 0;
    virtual Task<CommunicationReturnStatus> StopCommunication() = 0;

    /// Waits for a connection, then for the answer. None when the connection ended first. An error frame gives a
    /// result with that error. `request` may be none.
    virtual Task<Ref<Result>> SendMessage(uint8_t serviceId, uint8_t actionId, Ref<Object> request,
                                          CommunicationMessageFormat format, const TypeInfo* responseType) = 0;

    /// The action runs for every item of exactly that class in any answer, before the sender resumes.
    virtual void RegisterContextDataAction(const std::type_info& type, ContextDataAction action) = 0;
    /// `action` takes a Ref<T>.
    template <std::derived_from<IContextData> T, class Action>
    void RegisterContextDataAction(Action action) {
        RegisterContextDataAction(typeid(T), [action](const Ref<IContextData>& item) { action(Cast<T>(item)); });
    }
    /// Lapses with its owner.
    template <class Owner, class Item>
    void RegisterContextDataAction(Owner* owner, void (Owner::*method)(Item)) {
        using T = typename std::remove_cvref_t<Item>::ElementType;
        RegisterContextDataAction<T>([weak = Weak<Owner>(owner), method](const Ref<T>& item) {
            if (const Ref<Owner> self = weak.Lock()) (self.Get()->*method)(item);
        });
    }

    /// Changes are announced one at a time, so a handler must not wait for another change.
    Multicast<Task<>(CommunicationState)> CommunicationStateChange;
    /// Raised for every answer.
    Event<TimeSynchronizationPacket> TimeSynchronization;

    /// How long a request may wait before the connection counts as slow, and as very slow.
    TimeSpan SlowNetworkTriggerTime = TimeSpan::FromMilliseconds(1500);
    TimeSpan SuperSlowNetworkTriggerTime = TimeSpan::FromMilliseconds(7000);
};

}  // namespace Quorvel
