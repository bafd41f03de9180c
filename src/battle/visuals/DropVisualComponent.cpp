#include "battle/visuals/DropVisualComponent.h"

#include "battle/visuals/Animators.h"
#include "battle/visuals/sound/BattleSound.h"
#include "platform/render/Renderer.h"
#include "runtime/TypeInfo.h"
#include "services/audio/Triggers.h"

namespace Tarnwick {

void DropVisualComponent::Describe(TypeBuilder<DropVisualComponent> type) {
    type.Base<AVisualComponent>().Fields(FIELD(Curves), FIELD(Sound), FIELD(despawnWithoutDisable),
                                         FIELD(meshRenderers), FIELD(billboard), FIELD(pulsate));
}

void DropVisualComponent::OnSpawn() {
    despawnWithoutDisable ? SetShown(true) : AVisualComponent::OnSpawn();
}

void DropVisualComponent::OnDespawn() {
    despawnWithoutDisable ? SetShown(false) : AVisualComponent::OnDespawn();
}

void DropVisualComponent::SetShown(bool shown) {
    for (const auto& renderer : meshRenderers) renderer->SetEnabled(shown);
    SetEnabled(shown);
}

void DropVisualComponent::PlayCollectSound() {
    if (Sound) return Sound->PerformTrigger();
    if (!collectSoundKnown) {
        collectSoundKnown = true;
        collectSound = Sfx() ? Sfx()->SoundOf("Collect") : nullptr;
    }
    if (collectSound) BattleSfxManager::Instance()->Play(*collectSound);
}

void DropVisualComponent::OnUpdate() {
    // Only a drop that stays active in the pool turns and pulses by hand; the others leave the pass for good, as a
    // late stage has a couple of hundred of them lying about.
    if (!despawnWithoutDisable) return Rest(Pass::Update);
    if (billboard) billboard->UpdateMe();
    if (pulsate) pulsate->UpdateMe();
}

}  // namespace Tarnwick
