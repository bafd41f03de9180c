// The visual of something that lies on the ground to be collected.
#pragma once

#include "battle/visuals/AnimationCurves.h"

namespace Tarnwick {

class DropVisualComponent final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<DropVisualComponent> type);

    /// Of its flight from the place where it was dropped. May be none.
    Ref<LootsplosionAnimationCurves> Curves;
    /// Fired on collection. May be none.
    Ref<ATrigger> Sound;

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
};

}  // namespace Tarnwick
