#include "battle/systems/HealingSystems.h"

#include <algorithm>

#include "battle/behaviours/UnitTools.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/hud/FloatingNumbers.h"
#include "battle/hud/IHealthBar.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/IUIBattle.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/Diagnostics.h"

namespace Tarnwick {

using namespace UnitTools;

void HealthRegenerationSystem::RunMethod(int32_t entityId, HealthComponent& health,
                                         HealthRegenerationComponent& regeneration) {
    const Entity unit = GetEntity(entityId);
    Age(unit, regeneration);
    if (regeneration.NextTickTime > TotalTime()) return;

    // The first tick comes at once; later ones keep to its grid, one a frame at most.
    const float tickTime = regeneration.NextTickTime == 0 ? TotalTime() : regeneration.NextTickTime;
    regeneration.NextTickTime = tickTime + configuration.HealthRegenTickInterval;

    float amount = 0;
    for (const auto& [source, entry] : regeneration.Regenerations) {
        amount += entry.SharePerTick * static_cast<float>(health.maxHealth);
    }
    amount += regeneration.RegenResiduum;
    const int32_t heal = Math::TruncateToInt(amount);
    regeneration.RegenResiduum = amount - static_cast<float>(heal);

    // A tick adds to a heal of this frame from elsewhere, such as a health drop, instead of replacing it.
    if (auto* pending = unit.TryGet<HealthHealedComponent>()) {
        pending->healthHealed += heal;
    } else {
        AddSafely(unit, HealthHealedComponent{heal});
    }
}

void HealthRegenerationSystem::Age(Entity unit, HealthRegenerationComponent& regeneration) const {
    bool anyEnded = false;
    for (auto& [source, entry] : regeneration.Regenerations) {
        if (!entry.Expires) continue;
        entry.Duration -= DeltaTime();
        anyEnded = anyEnded || entry.Duration <= 0;
    }
    if (!anyEnded) return;
    regeneration.Regenerations.RemoveIf(
        [](const auto& entry) { return entry.second.Expires && entry.second.Duration <= 0; });
    if (regeneration.Regenerations.empty()) unit.LateRemove<HealthRegenerationComponent>();
}

void HealingSystem::RunMethod(int32_t entityId, HealthHealedComponent& healed, HealthComponent& health) {
    const int32_t before = health.health;
    health.health = std::min(health.health + healed.healthHealed, health.maxHealth);
    const int32_t gain = health.health - before;
    const Entity unit = GetEntity(entityId);
    unit.LateRemove<HealthHealedComponent>();
    if (gain > 0) FireHealPopup(unit, gain);
}

void HealingSystem::FireHealPopup(Entity unit, int32_t gain) {
    const Ref<AVisualComponent> visual = unit.TryGet<AVisualComponent>();
    if (!visual) return;
    const Vector3 position = visual->GetTransform()->GetPosition();
    const auto* side = unit.TryGet<SideComponent>();
    const int32_t colour = side ? side->side : 0;
    // A heal of the army shows a number on each unit: the loaded pool serves them at once, with no task each.
    static const std::string key = HEAL_POPUP_KEY;
    try {
        Ref<HealFadeOut> popup;
        if (!poolManager.TrySpawnLoaded(key, popup, position, Quaternion::Identity, hud.FieldCanvasBaseLayer())) {
            RunFireHealPopup(unit, gain, visual, position, colour);
            return;
        }
        ShowHealPopup(popup, *visual, unit, gain, position, colour);
    } catch (...) {
        // The number is only a show. As one shown in a task of its own, one that fails is logged and the heals go on:
        // thrown out of the walk, it would leave the frame's later heals for the next frame.
        Diagnostics::ReportException(std::current_exception(), "A heal's number");
    }
}

Task<> HealingSystem::RunFireHealPopup(Entity unit, int32_t gain, Ref<AVisualComponent> visual, Vector3 position,
                                       int32_t colour) {
    const auto popup = co_await poolManager.SpawnAsync<HealFadeOut>(HEAL_POPUP_KEY, position, Quaternion::Identity,
                                                                    hud.FieldCanvasBaseLayer());
    ShowHealPopup(popup, *visual, unit, gain, position, colour);
}

void HealingSystem::ShowHealPopup(const Ref<HealFadeOut>& popup, AVisualComponent& visual, Entity unit, int32_t gain,
                                  Vector3 position, int32_t colour) {
    if (!popup) return;
    if (!visual.TurnOffHealPopup) popup->ShowNumber(gain, position, colour);
    // The visual may have gone back to its pool, and on to another unit, while the number was made.
    if (!(visual.Entity == unit)) return;
    if (const auto effects = visual.GetSceneObject()->GetComponent<PlayerEffectsPlayer>()) effects->PlayHealing();
}

void HealthBarUpdatingSystem::RunMethod(int32_t entityId, HealthBarAnchorComponent& anchor) {
    const auto* health = healths.Find(entityId);
    if (!health) {
        if (anchor.healthBar) anchor.healthBar->Hide();
        if (anchor.timerBar) anchor.timerBar->Hide();
        return;
    }
    if (!anchor.healthBar) return;
    if (const auto* shield = shields.Find(entityId)) anchor.healthBar->SetShield(shield->Shield, shield->MaxShield);
    anchor.healthBar->SetHealth(health->health, health->maxHealth);
    if (const auto* placement = placements.Find(entityId)) anchor.healthBar->SetAnchorPosition(placement->position);
}

}  // namespace Tarnwick
