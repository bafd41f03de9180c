/*
 * Decodes a server push as a BroadcastMessage, then hands its text to the handler registered for
 * the message's service id, or merely logs the text.
 */
#include "communication/client/hub/MessageHandlers.h"

#include "communication/frames/Frames.h"
#include "framework/logging/Log.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"

namespace Quorvel {

bool MasterMessageHandler::TryRegisterSubHandler(Ref<ISubMessageHandler> handler) {
    return subMessageHandlers.try_emplace(handler->ServiceId(), handler).second;
}

Task<> MasterMessageHandler::HandleMessage(const BinaryResponse& push) {
    const auto broadcast = SerializationTools::GetMessage<BroadcastMessage>(push);
    const auto found = subMessageHandlers.find(broadcast->ServiceId);
    // The handler's own task is returned, so whoever awaits this one also waits for the handler
    // and gets its failure.
    if (found != subMessageHandlers.end()) return found->second->HandleMessage(broadcast->Message);

    Log::Error(Format("Current service with Id {0} is not registered", broadcast->ServiceId));
    return CompletedTask();
}

Task<> SimpleMessageHandler::HandleMessage(const BinaryResponse& push) {
    Diagnostics::Info("Server message: " + SerializationTools::GetMessage<BroadcastMessage>(push)->Message);
    return CompletedTask();
}

}  // namespace Quorvel
