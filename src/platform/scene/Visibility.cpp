/*
 * Switches a part's whole object, passing over an empty reference.
 */
#include "platform/scene/Visibility.h"

namespace Quorvel {

void SetActive(const Ref<SceneNode>& part, bool active) {
    if (part) part->GetSceneObject()->SetActive(active);
}

}  // namespace Quorvel
