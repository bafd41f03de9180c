// The pooled numbers that rise from whoever is hurt or healed, under the canvas of the field.
#pragma once

#include <optional>

#include "battle/factories/GamePoolManager.h"
#include "platform/math/Curve.h"
#include "platform/toolkit/Fwd.h"

namespace Quorvel {
class Camera;
}

namespace Tarnwick {

class DamageFadeOut : public ManagedPoolable {
public:
    static void Describe(TypeBuilder<DamageFadeOut> type);

    static constexpr char ID[] = "BasicDamageFadeout";
    /// Stands for the side when the hit was critical.
    static constexpr int32_t CriticalSide = 3;

    /// `side` is that of the unit, or CriticalSide. A neutral number keeps the colour of the last.
    void ShowNumber(int32_t value, Vector3 position, int32_t side);
    /// Goes back to the pool, invisible but still active.
    void Finish();

protected:
    void OnCreated() override;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnUpdate() override;

private:
    void Pose(float time);
    void SetAlpha(float alpha);

    Color enemyColor = Color::White;
    Color allyColor = Color::White;
    Color critColor = Color::White;
    Ref<CanvasGroup> canvasGroup;
    Ref<Label> label;
    /// In canvas units, as is yDistance.
    float heightOffset = 0;
    float duration = 0.6f;
    Curve scaleCurve = Curve::Constant(1);
    float yDistance = 0;
    Curve yCurve;
    Curve fadeCurve = Curve::Constant(1);
    float critDuration = 1;
    Curve critScaleXCurve = Curve::Constant(1);
    Curve critScaleYCurve = Curve::Constant(1);
    Curve critYCurve;
    Curve critFadeCurve = Curve::Constant(1);

    Weak<Canvas> canvas;
    Ref<Camera> mainCamera;
    Vector3 worldPosition;
    std::optional<int32_t> lastNumber;
    bool critical = false;
    float remainingDuration = 0;
    bool startAnimation = false;
};

class HealFadeOut final : public DamageFadeOut {
public:
    static constexpr char ID[] = "BasicHealFadeout";
};

}  // namespace Tarnwick
