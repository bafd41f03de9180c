// Switching the optional parts of a view or a visual on and off: a template may leave a part out, and a view that
// shows or hides it then passes over the empty reference.
#pragma once

#include "platform/scene/SceneObject.h"

namespace Quorvel {

/// Activates or deactivates the object, or the object of a component; does nothing for an empty or destroyed one.
void SetActive(const Ref<SceneNode>& part, bool active);

}  // namespace Quorvel
