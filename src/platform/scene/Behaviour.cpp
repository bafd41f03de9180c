#include "platform/scene/Behaviour.h"

namespace Quorvel {

// The base's frame callbacks do nothing, and say so: the scene then stops calling them.
void Behaviour::OnFixedUpdate() {
    MarkIdle(Pass::FixedUpdate);
}

void Behaviour::OnUpdate() {
    MarkIdle(Pass::Update);
}

void Behaviour::OnLateUpdate() {
    MarkIdle(Pass::LateUpdate);
}

}  // namespace Quorvel
