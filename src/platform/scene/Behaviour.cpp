#include "platform/scene/Behaviour.h"

#include "platform/scene/SceneInternals.h"

namespace Quorvel {

// The base's frame callbacks do nothing, and say so: the scene then stops calling them.
void Behaviour::OnFixedUpdate() {
    MarkIdle(Pass::FixedUpdate);
    SceneInternals::NoteIdleCallback();
}

void Behaviour::OnUpdate() {
    MarkIdle(Pass::Update);
    SceneInternals::NoteIdleCallback();
}

void Behaviour::OnLateUpdate() {
    MarkIdle(Pass::LateUpdate);
    SceneInternals::NoteIdleCallback();
}

void Behaviour::Rest(Pass pass) {
    restingPasses |= static_cast<uint8_t>(1u << static_cast<uint8_t>(pass));
    SceneInternals::Delist(*this, pass);
}

void Behaviour::Wake(Pass pass) {
    if (!IsResting(pass)) return;
    restingPasses &= static_cast<uint8_t>(~(1u << static_cast<uint8_t>(pass)));
    SceneInternals::Rejoin(*this, pass);
}

}  // namespace Quorvel
