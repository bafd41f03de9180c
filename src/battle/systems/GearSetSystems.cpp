/*
 * Runs the timers and thresholds behind the set bonuses, one entity's record at a time. Progress
 * lives in the record, so the systems themselves keep only settings, displays and reusable target
 * buffers. Bones, shield health and shadow points build up as fractions, from which whole units
 * are taken while the rest waits for a later run. The shadow systems form a loop: the cooldown
 * record gives way to a shadow status, whose remove action puts a new cooldown record back. A
 * display may be null, so its uses are guarded.
 */
#include "battle/systems/GearSetSystems.h"

#include <algorithm>
#include <cmath>

#include "battle/behaviours/UnitTools.h"
#include "battle/combat/HitResolver.h"
#include "battle/combat/StatusManager.h"
#include "battle/hud/IHealthBar.h"
#include "battle/hud/SetDisplays.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleEventController.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/SetConfigurations.h"
#include "battle/visuals/AreaVisuals.h"
#include "battle/world/Targeting.h"

namespace Tarnwick {

using namespace UnitTools;

// Vampire.

BloodInvigourSystem::BloodInvigourSystem(IRunContext& context, IBattleConfiguration& configuration, IUIBattle& hud)
    : ACommonEntitySystem(context),
      maxStacks(configuration.VampireSet ? configuration.VampireSet->MaxStacks : 0),
      display(hud.GetModule<BloodedStateDisplay>()) {}

void BloodInvigourSystem::RunMethod(int32_t entityId, BloodInvigourComponent& invigour) {
    invigour.Time += DeltaTime();
    // With a maximum of 5, 7 stacks and 3 seconds spent become 5 stacks and 1 second spent, which
    // leaves the same 4 seconds. With 1.5 seconds spent the clamp gives 0, so 5 seconds remain and
    // not 5.5.
    if (invigour.Stacks > maxStacks) {
        // The time already spent pays for the stacks beyond the maximum.
        invigour.Time = std::max(invigour.Time - static_cast<float>(invigour.Stacks - maxStacks), 0.f);
        invigour.Stacks = maxStacks;
    }
    if (display) display->UpdateTime(std::ceil(static_cast<float>(invigour.Stacks) - invigour.Time));
    // Without a Vampire set maxStacks is 0, so the stacks are cut to 0 and this already holds in
    // the first run.
    if (invigour.Time >= static_cast<float>(invigour.Stacks)) GetEntity(entityId).LateRemove<BloodInvigourComponent>();
}

// Lich Lord.

GrimCollectionStackSystem::GrimCollectionStackSystem(IRunContext& context, IBattleConfiguration& configuration,
                                                     IUIBattle& hud)
    : ACommonEntitySystem(context),
      settings(configuration.LichLordSet),
      display(hud.GetModule<GrimCollectionStackDisplay>()) {}

void GrimCollectionStackSystem::RunMethod(int32_t, LichLordSetComponent& bones) {
    if (!settings) return;
    // Bones come by themselves only until the first guard stands.
    if (bones.MinionsAdded == 0 && settings->BonesPerSecond > 0) {
        bones.BoneFractionToAdd += DeltaTime() * settings->BonesPerSecond;
        // Only whole bones move on: 1.3 gives one bone and leaves 0.3 for later runs.
        if (bones.BoneFractionToAdd >= 1) {
            const float whole = std::floor(bones.BoneFractionToAdd);
            bones.BonesToAdd += Math::TruncateToInt(whole);
            bones.BoneFractionToAdd -= whole;
        }
    }
    // The overlay and counter below depend on the collected bones, so a run that brings none
    // leaves them as they are.
    if (bones.BonesToAdd == 0) return;
    bones.BonesCollected += bones.BonesToAdd;
    bones.BonesToAdd = 0;

    const int32_t perMinion = settings->BonesPerMinion;
    // One run can raise several guards: at 10 bones each, 25 bones raise two and leave 5. The loop
    // ends even at a price of 0, because each pass also counts towards MaxMinions.
    while (bones.MinionsAdded < settings->MaxMinions && bones.BonesCollected >= perMinion) {
        bones.BonesCollected -= perMinion;
        const int32_t previous = bones.MinionsAdded++;
        if (OnStacksChanged) OnStacksChanged(bones.MinionsAdded, previous);
    }
    // Below the maximum the loop has already left less than one price. At the maximum this stops
    // the store from growing with bones that nothing spends.
    bones.BonesCollected = std::min(bones.BonesCollected, perMinion);
    if (!display) return;
    const bool full = bones.MinionsAdded >= settings->MaxMinions;
    // A price of 0 counts as full too, which keeps the division away from zero.
    display->SetOverlay(
        full || perMinion <= 0 ? 1.f : static_cast<float>(bones.BonesCollected) / static_cast<float>(perMinion));
    display->SetCounter(bones.BonesCollected);
}

// Shields.

void ShieldRegenerationSystem::RunMethod(int32_t entityId, RegeneratingShieldComponent& regeneration) {
    // The run that takes the cooldown to zero still returns here, so regeneration starts with the
    // next one.
    if (regeneration.currentCooldown > 0) {
        regeneration.currentCooldown -= DeltaTime();
        return;
    }
    const Entity entity = GetEntity(entityId);
    const auto& settings = regeneration.shieldSettings;
    const auto* health = entity.TryGet<HealthComponent>();
    if (settings.HealthPercentAmount <= 0 || !health) return;

    const auto maxHealth = static_cast<float>(health->maxHealth);
    // At 2000 maximum health and 5 percent per second, a step of 0.1 seconds adds 10 points.
    regeneration.shieldToAdd += settings.PercentOfShieldPerSecond * maxHealth * DeltaTime() / 100;
    if (regeneration.shieldToAdd <= 1) return;

    const int32_t points = Math::TruncateToInt(std::floor(regeneration.shieldToAdd));
    if (auto* shield = entity.TryGet<ShieldComponent>()) {
        shield->Shield += points;
        // At the cap the fraction is dropped as well, so a full shield stores nothing to refill
        // itself with after a hit.
        if (shield->Shield > shield->MaxShield) {
            shield->Shield = shield->MaxShield;
            regeneration.shieldToAdd = 0;
        } else {
            regeneration.shieldToAdd -= static_cast<float>(points);
        }
        return;
    }
    ShieldComponent shield;
    // The cap is a share of maximum health: 10 percent of 2000 gives 200. The shield starts with
    // the points gathered so far, not at its cap.
    shield.MaxShield = Math::TruncateToInt(settings.HealthPercentAmount * maxHealth / 100);
    shield.Shield = points;
    shield.RemoveAction = &ShieldRegenerationSystem::RemoveHandler;
    shield.TimeLeft = SHIELD_TIME;
    AddSafely(entity, std::move(shield));
    regeneration.shieldToAdd -= static_cast<float>(points);
}

// Clears the bar directly, because HealthBarUpdatingSystem sets the shield only while the unit has
// a ShieldComponent and would otherwise leave the last value showing.
void ShieldRegenerationSystem::RemoveHandler(Entity entity) {
    auto* shield = entity.TryGet<ShieldComponent>();
    if (shield) shield->Shield = 0;
    const auto* anchor = entity.TryGet<HealthBarAnchorComponent>();
    if (anchor && anchor->healthBar) anchor->healthBar->SetShield(0, shield ? shield->MaxShield : 0);
}

// Shaman.

PoisonerTrackingSystem::PoisonerTrackingSystem(IRunContext& context, ITargeting& targeting,
                                               IBattleConfiguration& configuration)
    : ACommonEntitySystem(context), targeting(targeting), configuration(configuration) {
    targetBuffer.reserve(TRACKED_LIMIT);
}

void PoisonerTrackingSystem::RunMethod(int32_t entityId, HealthComponent&, PlayerBehaviourComponent&) {
    const Entity player = GetEntity(entityId);
    const auto& shaman = configuration.ShamanSetConfiguration;
    const auto* placement = player.TryGet<PlacementComponent>();
    // Without the set's configuration or a placement, the poisoner state stays as it was.
    if (!shaman || !placement) return;
    targeting.GetEnemyEntitiesWithinRange(placement->position, shaman->PoisonerRange, targetBuffer, TRACKED_LIMIT);
    const bool anyPoisoned =
        std::ranges::any_of(targetBuffer, [](Entity enemy) { return enemy.Exists() && enemy.Has<PoisonComponent>(); });
    // The component is touched only when the state changes, not added again in every run near a
    // poisoned enemy.
    const bool isPoisoner = player.Has<PoisonerComponent>();
    if (anyPoisoned && !isPoisoner) player.Add(PoisonerComponent{});
    if (!anyPoisoned && isPoisoner) player.Remove<PoisonerComponent>();
}

// Shadow.

ShadowStateUISystem::ShadowStateUISystem(IRunContext& context, IUIBattle& hud)
    : ACommonEntitySystem(context), display(hud.GetModule<ShadowStateDisplay>()) {}

void ShadowStateUISystem::RunMethod(int32_t, ShadowStatusComponent& shadow) {
    if (display) display->UpdateTimeLeft(shadow.TimeLeft);
}

ShadowCooldownSystem::ShadowCooldownSystem(IRunContext& context, IBattleConfiguration& configuration,
                                           IStatusManager& statusManager, IUIBattle& hud)
    : ACommonEntitySystem(context),
      settings(configuration.ShadowSet),
      statusManager(statusManager),
      display(hud.GetModule<ShadowStateDisplay>()) {}

void ShadowCooldownSystem::RunMethod(int32_t entityId, ShadowCooldownComponent& cooldown) {
    if (!settings) return;
    if (settings->PointsPerSecond > 0) {
        cooldown.TimeSinceLastUpdate += DeltaTime();
        // At 4 points per second the period is 0.25, so 0.6 seconds give 2 points and leave 0.1.
        // The check above keeps a rate of 0 from dividing by zero.
        const float period = 1 / settings->PointsPerSecond;
        // An exact multiple of the period is not counted yet.
        while (cooldown.TimeSinceLastUpdate > period) {
            cooldown.TimeSinceLastUpdate -= period;
            ++cooldown.PointsCollected;
        }
    }
    // Stands outside the timed part, so points from other sources can reach the requirement even
    // when the rate is 0.
    if (cooldown.PointsCollected >= settings->ShadowStatePointsRequirement) {
        const Entity entity = GetEntity(entityId);
        EnterShadowState(entity);
        entity.LateRemove<ShadowCooldownComponent>();
    }
    if (display) display->UpdateTimeLeft(static_cast<float>(cooldown.PointsCollected));
}

void ShadowCooldownSystem::EnterShadowState(Entity entity) {
    ShadowStatusComponent shadow;
    shadow.TimeLeft = settings->ShadowStateDuration;
    // The action captures this system, which therefore has to outlive every shadow status it hands
    // out.
    shadow.RemoveAction = [this](Entity left) { LeaveShadowState(left); };
    statusManager.AddStatus(entity, std::move(shadow));
    if (StartEffect(entity, SHADOW_EFFECT) && display) display->SetShadowStateActive(true);
}

void ShadowCooldownSystem::LeaveShadowState(Entity entity) {
    ReplaceSafely(entity, ShadowCooldownComponent{});
    if (StopEffect(entity, SHADOW_EFFECT) && display) display->SetShadowStateActive(false);
}

// Blood pools.

BloodPoolSystem::BloodPoolSystem(IRunContext& context, ITargeting& targeting, IHitResolver& hitResolver,
                                 IBattleEvents& events)
    : ACommonEntitySystem(context), targeting(targeting), hitResolver(hitResolver) {
    targetBuffer.reserve(TARGET_LIMIT);
    events.OnPausedProgression.Add(this, &BloodPoolSystem::OnPause);
    events.OnUnpaused.Add(this, &BloodPoolSystem::OnUnPause);
}

void BloodPoolSystem::RunMethod(int32_t entityId, BloodPoolComponent& pool, PlacementComponent& placement,
                                DamagingComponent& damaging) {
    const Entity entity = GetEntity(entityId);
    pool.TimeLeft -= DeltaTime();
    // The run goes on after the mark, so an ending pool still bloods and hurts once more.
    if (pool.TimeLeft < 0) entity.MarkForDeletion();

    targeting.GetFriendlyEntitiesWithinRange(placement.position, pool.Radius, targetBuffer, TARGET_LIMIT);
    for (const Entity friendly : targetBuffer) {
        // The 0.3 seconds outlast SYSTEM_UPDATE_INTERVAL by 0.1, so with runs that far apart a
        // friend who stays in the pool remains blooded.
        if (friendly.Exists()) CombineSafely(friendly, BloodedStatusComponent{{nullptr, BLOODED_DURATION}});
    }
    hitResolver.HitArea(entity, pool.Radius, damaging);
}

void BloodPoolSystem::SetVisualsPaused(bool paused) {
    auto& visuals = Manager().GetListFor<AVisualComponent>();
    for (const int32_t id : Manager().GetListFor<BloodPoolComponent>().EntityIds()) {
        const auto* visual = visuals.Find(id);
        // A pool that has no visual, or one of another type, is passed over.
        if (auto* pool = visual ? dynamic_cast<BloodPoolVisualComponent*>(visual->Get()) : nullptr) pool->Pause(paused);
    }
}

}  // namespace Tarnwick
