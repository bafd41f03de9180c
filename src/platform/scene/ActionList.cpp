/*
 * Sends each bound message to its target in list order; one that finds no taker does not stop the
 * rest.
 */
#include "platform/scene/ActionList.h"

#include "runtime/Diagnostics.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void BoundAction::Describe(TypeBuilder<BoundAction> type) {
    type.Fields(FIELD(Target), FIELD(Message), FIELD(Argument));
}

void InvokeActions(ActionList actions) {
    for (const auto& [target, message, argument] : actions) {
        if (!target) continue;
        // Taken beforehand, as handling the message may destroy the target.
        const std::string name = target->GetName();
        if (!target->SendMessage(message, argument)) {
            Diagnostics::Error("Nothing on \"" + name + "\" knows the message \"" + message + "\".");
        }
    }
}

}  // namespace Quorvel
