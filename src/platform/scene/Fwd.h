// Forward declarations of the scene's classes.
#pragma once

#include "runtime/TypeFwd.h"

namespace Quorvel {

class Behaviour;
class Component;
class Routine;
class Scene;
class SceneObject;
class Transform;

}  // namespace Quorvel
