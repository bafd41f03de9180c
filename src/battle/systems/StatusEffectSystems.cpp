/*
 * Applies timed effects, each system working on one entity per call. Poison and decay do not
 * change the health themselves: they put a damage component on the unit through CombineSafely.
 * They and the thinking cooldown compare a stored moment with the battle time, whereas the
 * speed-up counts its own timer down.
 */
#include "battle/systems/StatusEffectSystems.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/hud/IHealthBar.h"
#include "battle/model/BattleConfiguration.h"

namespace Tarnwick {

using namespace UnitTools;

void PoisonSystem::RunMethod(int32_t entityId, PoisonComponent& poison, HealthComponent&) {
    if (TotalTime() < poison.NextTickTime) return;
    // Counted from the moment the tick was due, not from now, so the grid does not drift: due at
    // 2.0 with an interval of 0.5 and run at 2.1, the next is due at 2.5. A long frame is caught
    // up one tick per call.
    poison.NextTickTime += configuration.PoisonTickInterval;
    // A poison names no killer, so a unit that it kills raises no kill reactions.
    CombineSafely(GetEntity(entityId), DamageSufferedComponent{poison.Power, Entity::None, false});
}

void DecaySystem::RunMethod(int32_t entityId, DecayComponent& decay, HealthComponent& health) {
    if (TotalTime() < decay.NextTick) return;
    decay.NextTick += decay.CycleDuration;
    // A share of the maximum health, not of what is left, with the fraction cut off: 3 percent of
    // 250 is 7.5 and deals 7.
    const int32_t damage = Math::TruncateToInt(decay.PercentDamage * static_cast<float>(health.maxHealth) / 100);
    CombineSafely(GetEntity(entityId), DamageSufferedComponent{damage, Entity::None, false});
    if (decay.Unlimited) decay.TimeLeft += decay.CycleDuration;
}

void SpeedupSystem::RunMethod(int32_t entityId, GradualSpeedupComponent& speedup, Ref<AVisualComponent>& visual) {
    speedup.TimeToNextTick -= DeltaTime();
    if (speedup.TimeToNextTick > 0) return;
    speedup.TimeToNextTick += speedup.Tick;

    const float product = speedup.CurrentValue * speedup.SpeedupMutliplier;
    const float value = product < speedup.SpeedupMultiplierCap ? product : speedup.SpeedupMultiplierCap;
    // The speeds below are scaled by the step's growth alone, which keeps whatever else has
    // changed them. From 1.6 with a multiplier of 1.5 and a cap of 2, the product 2.4 is cut to 2
    // and the ratio is 1.25; at the cap it stays 1. CurrentValue is the divisor, so it must not be
    // zero.
    const float ratio = value / speedup.CurrentValue;
    speedup.CurrentValue = value;

    const Entity unit = GetEntity(entityId);
    if (const auto* player = unit.TryGet<PlayerBehaviourComponent>()) {
        player->stats->MovementSpeed *= ratio;
        return;
    }
    if (visual && visual->NavAgent) {
        visual->NavAgent->Speed *= ratio;
        visual->NavAgent->Acceleration *= ratio;
    }
    if (auto* movement = unit.TryGet<MovementComponent>()) {
        // The coefficient is built afresh from its base with the whole value, not the ratio, so a
        // slow in force has to be multiplied in again or each tick would wipe it out.
        const auto* slow = unit.TryGet<SlowComponent>();
        movement->movementCoefficient = movement->baseCoefficient * value * (slow ? slow->Coefficient() : 1);
    }
}

void DisabledCooldownSystem::RunMethod(int32_t entityId, DisabledCooldownComponent& cooldown) {
    if (cooldown.endTime <= TotalTime()) GetEntity(entityId).LateRemove<DisabledCooldownComponent>();
}

void TerminalDeathStatusSystem::RunMethod(int32_t entityId, HealthBarAnchorComponent& anchor,
                                          TerminalDeathComponent& death) {
    if (!anchor.timerBar) return;
    // Whole seconds with the fraction cut off: 2.9 s left shows as 2.
    anchor.timerBar->SetHealth(Math::TruncateToInt(death.TimeLeft), Math::TruncateToInt(death.TotalDuration));
    if (const auto* placement = placements.TryGet(entityId)) anchor.timerBar->SetAnchorPosition(placement->position);
}

}  // namespace Tarnwick
