// A pooled bar of health and shield, under the canvas of the field.
#pragma once

#include <optional>

#include "battle/hud/IHealthBar.h"
#include "data/assets/Poolable.h"
#include "platform/toolkit/Fwd.h"

namespace Quorvel {
class Camera;
}

namespace Tarnwick {

class HealthBar final : public Poolable, public IHealthBar {
public:
    static void Describe(TypeBuilder<HealthBar> type);

    void SetHealth(int32_t health, int32_t maxHealth) override;
    void SetShield(int32_t shield, int32_t maxShield) override;
    void SetAnchorPosition(Vector3 position) override { anchorPos = position; }
    void Hide() override;
    void Show() override;

    std::string PoolableId;

private:
    void OnCreated() override;
    void OnSpawn() override;
    void OnLateUpdate() override;

    /// From the anchor's place on the screen, in canvas units.
    Vector3 anchorOffset;
    /// Metres above the anchor, so that it clears the figure at any zoom.
    float anchorHeight = 0;
    Ref<Slider> healthSlider;
    Ref<Slider> shieldSlider;
    Ref<CanvasGroup> canvasGroup;

    Weak<Canvas> canvas;
    Ref<Camera> mainCamera;
    std::optional<Vector3> anchorPos;
    std::pair<int32_t, int32_t> shownHealth;
    std::pair<int32_t, int32_t> shownShield;
};

}  // namespace Tarnwick
