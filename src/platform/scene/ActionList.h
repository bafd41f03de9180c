// Calls that a template binds to an event: `OnOpened: [Chest.Shake, Sfx.Play(open)]`. Each sends a message to the
// components of an object; see Component::OnMessage.
#pragma once

#include "platform/scene/SceneObject.h"

namespace Quorvel {

struct BoundAction {
    static void Describe(TypeBuilder<BoundAction> type);

    Ref<SceneObject> Target;
    std::string Message;
    std::string Argument;
};

using ActionList = std::vector<BoundAction>;

/// Skips destroyed targets, and logs a message that nobody knew.
void InvokeActions(ActionList actions);

}  // namespace Quorvel
