// The visual of something that lies on the ground to be collected.
#pragma once

#include "battle/visuals/AnimationCurves.h"
#include "services/audio/AudioSettings.h"

namespace Tarnwick {

class DropVisualComponent final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<DropVisualComponent> type);

    /// Of its flight from the place where it was dropped. May be none.
    Ref<LootsplosionAnimationCurves> Curves;
    /// Fired on collection. May be none.
    Ref<ATrigger> Sound;

    /// Its own sound when it has one, else its sound event "Collect". A crowd of drops comes in at once, so the event
    /// is looked up at the first collection and kept with the pooled drop.
    void PlayCollectSound();

private:
    void OnSpawn() override;
    void OnDespawn() override;
    void OnUpdate() override;
    void SetShown(bool shown);

    /// It stays active in the pool and switches only its renderers, which is cheaper for drops that come in hundreds.
    bool despawnWithoutDisable = false;
    std::vector<Ref<Renderer>> meshRenderers;
    Ref<BillboardManual> billboard;
    Ref<PulsateManual> pulsate;
    /// In its hub, which lives as long as the drop does.
    const SfxSetting* collectSound = nullptr;
    bool collectSoundKnown = false;
};

}  // namespace Tarnwick
