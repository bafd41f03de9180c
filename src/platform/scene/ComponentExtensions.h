// Copies a component onto another object by its described fields, as the interface effects do to make a working copy
// of themselves.
#pragma once

#include <concepts>

#include "platform/scene/SceneObject.h"

namespace Quorvel::ComponentExtensions {

/// A new component of the original's class on `target`, with the original's field values.
Ref<Component> CloneComponent(const Ref<Component>& original, const Ref<SceneObject>& target);
template <class T>
    requires(!std::same_as<T, Component>)
Ref<T> CloneComponent(const Ref<T>& original, const Ref<SceneObject>& target) {
    return Cast<T>(CloneComponent(Ref<Component>(original), target));
}

/// Copies every field that holds state, shallowly: referenced objects are shared. A field that cannot be written is
/// logged, and the others are still copied.
void CopySerializedFields(const Object& source, Object& target);

}  // namespace Quorvel::ComponentExtensions
