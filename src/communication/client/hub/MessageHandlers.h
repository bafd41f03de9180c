// Where pushes go: frames that the server sends of its own accord.
#pragma once

#include <map>
#include <string>

#include "communication/Fwd.h"
#include "runtime/Task.h"

namespace Quorvel {

class IServerMessageHandler : public virtual Object {
public:
    virtual Task<> HandleMessage(const BinaryResponse& push) = 0;
};

/// Takes the pushes of one service id.
class ISubMessageHandler : public virtual Object {
public:
    virtual int32_t ServiceId() const = 0;
    virtual Task<> HandleMessage(std::string message) = 0;
};

class ASubMessageHandler : public ISubMessageHandler {
public:
    int32_t ServiceId() const final { return serviceId; }

protected:
    explicit ASubMessageHandler(int32_t serviceId) : serviceId(serviceId) {}

private:
    const int32_t serviceId;
};

class MasterMessageHandler final : public IServerMessageHandler {
public:
    /// False when the id is taken; the first handler keeps it.
    bool TryRegisterSubHandler(Ref<ISubMessageHandler> handler);
    Task<> HandleMessage(const BinaryResponse& push) override;

private:
    std::map<int32_t, Ref<ISubMessageHandler>> subMessageHandlers;
};

/// Only logs.
class SimpleMessageHandler final : public IServerMessageHandler {
public:
    Task<> HandleMessage(const BinaryResponse& push) override;
};

}  // namespace Quorvel
