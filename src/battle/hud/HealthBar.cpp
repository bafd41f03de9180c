#include "battle/hud/HealthBar.h"

#include "platform/render/Camera.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

float ShareOf(int32_t value, int32_t whole) {
    return whole > 0 ? static_cast<float>(value) / static_cast<float>(whole) : 0;
}

}  // namespace

void HealthBar::Describe(TypeBuilder<HealthBar> type) {
    type.Base<Poolable>().Fields(FIELD(anchorOffset), FIELD(anchorHeight), FIELD(PoolableId), FIELD(healthSlider),
                                 FIELD(shieldSlider), FIELD(canvasGroup));
}

void HealthBar::OnCreated() {
    canvas = FindInParents<Canvas>();
    // It follows its unit in every frame: so moved, it marks only itself, and its track, fill and shield keep their
    // place on it.
    if (RectTransform* rect = RectTransform::Of(*this)) rect->SetMovesOften(true);
    if (shieldSlider) shieldSlider->GetSceneObject()->SetActive(false);
}

void HealthBar::OnSpawn() {
    Poolable::OnSpawn();
    // The last owner may have died behind a shield, and its bar was hidden as it fell.
    SetShield(0, 0);
    Show();
}

void HealthBar::SetHealth(int32_t health, int32_t maxHealth) {
    // The values first: a bar whose unit's health stays the same reads nothing of its slider.
    const std::pair values(health, maxHealth);
    if (std::exchange(shownHealth, values) != values && healthSlider)
        healthSlider->SetValue(ShareOf(health, maxHealth));
}

void HealthBar::SetShield(int32_t shield, int32_t maxShield) {
    const std::pair values(shield, maxShield);
    if (std::exchange(shownShield, values) == values || !shieldSlider) return;
    shieldSlider->SetValue(ShareOf(shield, maxShield));
    shieldSlider->GetSceneObject()->SetActive(shield > 0);
}

void HealthBar::Hide() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
}

void HealthBar::Show() {
    if (canvasGroup) canvasGroup->SetAlpha(1);
}

void HealthBar::OnLateUpdate() {
    if (!anchorPos) return;
    if (!mainCamera) mainCamera = Camera::Main();
    const Vector3 anchor = *std::exchange(anchorPos, std::nullopt) + Vector3::Up * anchorHeight;
    if (!mainCamera) return;
    const Vector3 offset = anchorOffset * (canvas ? canvas->GetScaleFactor() : 1);
    GetTransform()->SetPosition((mainCamera->WorldToScreenPoint(anchor) + offset).WithZ(0));
}

}  // namespace Tarnwick
