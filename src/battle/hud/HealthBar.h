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

private:
    void OnCreated() override;
    void OnSpawn() override;
    void OnLateUpdate() override;

    // What every frame reads comes first, right after the interface through which the system calls: the lines that
    // its calls bring in.
    std::optional<Vector3> anchorPos;
    std::pair<int32_t, int32_t> shownHealth;
    /// From the anchor's place on the screen, in canvas units.
    Vector3 anchorOffset;
    /// Metres above the anchor, so that it clears the figure at any zoom.
    float anchorHeight = 0;
    Ref<Camera> mainCamera;
    Weak<Canvas> canvas;

    std::pair<int32_t, int32_t> shownShield;
    Ref<Slider> healthSlider;
    Ref<Slider> shieldSlider;
    Ref<CanvasGroup> canvasGroup;

public:
    std::string PoolableId;
};

}  // namespace Tarnwick
