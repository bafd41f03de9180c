// Forward declarations of the scene's classes.
#pragma once

namespace Quorvel {

class Behaviour;
class Component;
class Routine;
class Scene;
class SceneObject;
class Transform;

class TypeInfo;
template <class T>
class TypeBuilder;

}  // namespace Quorvel
