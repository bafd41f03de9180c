// Turns blueprints into templates: trees of objects that lie in no scene, and are there to be copied. Code outside
// this module asks Assets for them.
#pragma once

#include "platform/scene/SceneObject.h"

namespace Quorvel::Templates {

/// Built on first use and kept; none for an unknown key.
Ref<SceneObject> Load(std::string_view key);

}  // namespace Quorvel::Templates
