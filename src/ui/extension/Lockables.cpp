/*
 * Shows a lock state by activating and deactivating scene objects. The one-state component stores
 * nothing and reads the state back from its own object, while the other two keep a flag and push
 * it to the objects they refer to.
 */
#include "ui/extension/Lockables.h"

#include "platform/scene/SceneObject.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {

void OneStateLockable::Describe(TypeBuilder<OneStateLockable> type) {
    type.Base<Behaviour>();
}

bool OneStateLockable::IsUnlocked() const {
    return GetSceneObject()->IsActiveSelf();
}

void OneStateLockable::SetUnlocked(bool isUnlocked) {
    GetSceneObject()->SetActive(isUnlocked);
}

void TwoStateLockable::Describe(TypeBuilder<TwoStateLockable> type) {
    type.Base<Behaviour>().Fields(FIELD(lockedGameObject), FIELD(unlockedGameObject));
}

void TwoStateLockable::SetUnlocked(bool value) {
    isUnlocked = value;
    // Either object may be unset, so an element can have just one of the looks.
    if (lockedGameObject) lockedGameObject->SetActive(!value);
    if (unlockedGameObject) unlockedGameObject->SetActive(value);
}

void TwoStateLockables::Describe(TypeBuilder<TwoStateLockables> type) {
    type.Base<Behaviour>().Fields(FIELD(lockedGameObjects), FIELD(unlockedGameObjects));
}

void TwoStateLockables::SetUnlocked(bool value) {
    isUnlocked = value;
    // Empty slots are skipped, and the two lists need not be equally long.
    for (const auto& object : lockedGameObjects) {
        if (object) object->SetActive(!value);
    }
    for (const auto& object : unlockedGameObjects) {
        if (object) object->SetActive(value);
    }
}

}  // namespace Quorvel
