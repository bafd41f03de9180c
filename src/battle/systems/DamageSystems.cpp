/*
 * Turns the number in DamageSufferedComponent into lost health and, when health runs out, into a
 * dying unit. The systems share that one number: the shield and resistance steps rewrite it in
 * place, and the apply step subtracts it and sets it back to 0. A unit that dies loses its
 * fighting components, gets the DIE animation queued and receives a DyingComponent holding its
 * body time and its killer. Minions that may come back and respawnable props also receive a
 * ResurrectionComponent. Enemy kills are added to the hero's progression record.
 */
#include "battle/systems/DamageSystems.h"

#include <algorithm>

#include "battle/behaviours/UnitTools.h"
#include "battle/combat/StatusManager.h"
#include "battle/model/AnimationStates.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/visuals/AnimatorModules.h"
#include "battle/visuals/UnitVisuals.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/scene/SceneObject.h"

namespace Tarnwick {

using namespace UnitTools;

void ShieldDamageSystem::RunMethod(int32_t entityId, DamageSufferedComponent& damage, ShieldComponent& shield) {
    // With a shield of 30 and damage of 50, left is -20: the shield is used up and 20 goes on to
    // the next step. With a shield of 50 and damage of 20, 30 stays on the shield and no damage is
    // left.
    const int32_t left = shield.Shield - damage.damageSuffered;
    if (left >= 0) {
        // A shield brought to exactly 0 stays until its time runs out.
        shield.Shield = left;
        damage.damageSuffered = 0;
        return;
    }
    damage.damageSuffered = -left;
    shield.Shield = 0;
    statusManager.RemoveStatus<ShieldComponent>(GetEntity(entityId), true);
}

void DamageResistanceSystem::RunMethod(int32_t, DamageSufferedComponent& damage,
                                       DamageResistanceComponent& resistance) {
    damage.damageSuffered = Scaled(damage.damageSuffered, resistance.DamageResistance);
}

void ApplyDamageSystem::RunMethod(int32_t entityId, DamageSufferedComponent& damage, HealthComponent& health) {
    const Entity unit = GetEntity(entityId);
    // An invulnerable unit still runs through the rest with damage of 0, so its popup is fired
    // with 0 too.
    if (unit.Has<InvulnerabilityStatusComponent>()) damage.damageSuffered = 0;
    health.health -= damage.damageSuffered;

    auto* visual = VisualOf(unit);
    if (visual && !visual->TurnOffDamagePopup) {
        const auto* side = unit.TryGet<SideComponent>();
        hud.FireDamagePopup(damage.damageSuffered, *visual, damage.isCritical ? 3 : side ? side->side : 0);
    }
    // Cleared only after the popup has read it. The component is both zeroed and removed, so
    // whatever still reads it finds no damage to apply a second time.
    damage.damageSuffered = 0;
    unit.LateRemove<DamageSufferedComponent>();
    if (health.health > 0) return;

    const Entity killer = damage.lastDamageSource;
    unit.LateRemove<HealthComponent>();
    Strip(unit);
    animationQueue.QueueChange(unit, AnimationStates::DIE);

    // The first matching case decides how the unit dies: minion, then a visual with a boss death,
    // then prop, then enemy, then anything else with the configured DyingTime. A boss that is also
    // an enemy therefore uses its boss death duration, not DeadBodyDuration, and its kill counts
    // without a look at LimitLootComponent.
    if (unit.Has<MinionBehaviourComponent>()) return KnockOutMinion(unit, killer);

    BossDeath* boss = visual ? visual->Boss.Get() : nullptr;
    if (boss) {
        if (auto* navigation = unit.TryGet<NavigationComponent>()) navigation->stop = true;
        AddSafely(unit, DyingComponent{boss->deathDuration, killer, true});
        if (const auto* enemy = unit.TryGet<EnemyBehaviourComponent>()) CountKill(enemy->stats->Id);
        return;
    }
    if (const auto* prop = unit.TryGet<DestructibleBehaviourComponent>()) {
        // A respawnable prop carries both components at once: one for its death, one for its
        // return.
        if (prop->stats->Respawnable) AddSafely(unit, ResurrectionComponent(prop->stats->RespawnTime, 0));
        const auto* propVisual = dynamic_cast<DestructibleVisualComponent*>(visual);
        AddSafely(unit, DyingComponent{propVisual ? propVisual->DeathDuration : 0, killer, true});
        return;
    }
    if (const auto* enemy = unit.TryGet<EnemyBehaviourComponent>()) {
        AddSafely(unit, DyingComponent{enemy->stats->DeadBodyDuration, killer, true});
        if (auto* navigation = unit.TryGet<NavigationComponent>()) navigation->stop = true;
        const auto* limit = unit.TryGet<LimitLootComponent>();
        if (!limit || !limit->doesntCountAsKill) CountKill(enemy->stats->Id);
        return;
    }
    AddSafely(unit, DyingComponent{configuration.DyingTime, killer, true});
}

void ApplyDamageSystem::Strip(Entity unit) {
    unit.TryRemove<MovementComponent>();
    unit.TryRemove<AttackComponent>();
    unit.TryRemove<DisabledCooldownComponent>();
    // The target this unit had claimed is released for others. This has to come before
    // StickyTargetComponent is removed, as sticky points into it, and the target itself may
    // already be gone.
    if (const auto* sticky = unit.TryGet<StickyTargetComponent>(); sticky && sticky->targetEntity.Exists()) {
        sticky->targetEntity.TryRemove<ExclusiveTargetComponent>();
    }
    unit.TryRemove<TargetComponent>();
    unit.TryRemove<StickyTargetComponent>();
    if (const auto* action = unit.TryGet<UnitSpecialActionComponent>(); action && action->actionLogic) {
        action->actionLogic->Cancel(unit, *action->data);
    }
}

void ApplyDamageSystem::KnockOutMinion(Entity minion, Entity killer) {
    const MinionStats& stats = *minion.Get<MinionBehaviourComponent>().stats;
    // A PermanentDeathComponent on the minion overrides its stats in either direction.
    const auto* own = minion.TryGet<PermanentDeathComponent>();
    const bool permanent = own ? own->permanentDeath : stats.PermanentDeath;
    // The minion never returns before its body time is over. With a body time of 2 and a
    // ResurrectionLength of 1, knockOut is 2.05; with a ResurrectionLength of 5 it stays 5.
    const float bodyTime = stats.DeadBodyDuration + 0.05f;
    const float knockOut = stats.ResurrectionLength > bodyTime ? stats.ResurrectionLength : bodyTime;

    auto* visual = VisualOf(minion);
    const auto* animated = visual ? dynamic_cast<const AnimatedVisualModule*>(visual->Animated.Get()) : nullptr;
    if (!permanent)
        AddSafely(minion, ResurrectionComponent(knockOut, animated ? animated->ReviveAnimationDuration : 0));

    // The agent is halted only while it stands on the mesh, and switched off only for a minion
    // that will come back.
    if (auto* agent = visual ? visual->NavAgent.Get() : nullptr; agent && agent->IsEnabled()) {
        if (agent->IsOnMesh()) agent->IsStopped = true;
        if (!permanent) agent->SetEnabled(false);
        minion.TryRemove<NavigationComponent>();
    }
    AddSafely(minion, DyingComponent{stats.DeadBodyDuration, killer, true});
    if (!permanent) hud.MinionKnockedOut(stats.Id, knockOut);
}

void ApplyDamageSystem::CountKill(int64_t enemyId) {
    const Entity player = playerLookup.Entity();
    // Without a hero, or with one that has no progression record, the kill is not counted.
    if (!player.Exists() || !player.Has<ProgressionStateComponent>()) return;
    auto& progression = playerLookup.Progression();
    ++progression.enemyKillStats[enemyId];
    ++progression.killsToAdd;
}

}  // namespace Tarnwick
