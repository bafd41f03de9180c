/*
 * Sets up circling ghosts and, at each step, refreshes their damage and decides whether they are
 * active. Evolution1 ghosts share one counter that switches hit boxes on in turn; the others run
 * their own VanishingComponent clock, and GhostAppearing carries out each change with the effect
 * and the HUD. The counter and the vanish duration belong to the logic and are shared by its
 * ghosts, while the blink clock lives on the entity.
 */
#include "battle/behaviours/minions/GhostLogic.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/model/IUIBattle.h"
#include "battle/systems/MinionFormationSystem.h"
#include "battle/visuals/effects/Players.h"
#include "ecs/IRunContext.h"
#include "framework/logging/Log.h"

namespace Tarnwick {

using namespace UnitTools;

GhostLogic::GhostLogic(Ref<CirclingGhostLogicDefinition> definition, IRunContext& runContext,
                       IMinionFormationGuide& formationGuide, IUIBattle& hud)
    : definition(std::move(definition)), runContext(runContext), formationGuide(formationGuide), hud(hud) {}

void GhostLogic::CustomSetupOnCreate(Entity entity, const Ref<MinionStats>& stats) {
    entity.Add(Standing);
    entity.Add(VanishingComponent{.cycle = stats->DeadBodyDuration + stats->ResurrectionLength,
                                  .visibleCycle = stats->DeadBodyDuration});
    entity.Add(BlowOf(*stats));
    // Added whether or not healing is enabled; HealEnabled decides only about switching on the
    // heal box.
    entity.Add(HealingSourceComponent{Scaled(stats->AttackGetter(), HealMultiplier)});
    const auto* visual = VisualOf(entity);
    if (HealEnabled && visual && visual->HealBox) visual->HealBox->SetActive(true);
    formationGuide.JoinCirclingFormation(entity, stats, definition->OppositeDirection);
}

void GhostLogic::Run(int32_t entityId, MinionBehaviourComponent& behaviour, PlacementComponent&, OwnerComponent&) {
    const Entity ghost = runContext.Manager().GetEntity(entityId);
    const MinionStats& stats = *behaviour.stats;
    // Copied anew each step, so a change in attack or force reaches ghosts that are already out.
    if (auto* blow = ghost.TryGet<DamagingComponent>()) {
        blow->damage = stats.AttackGetter();
        blow->force = stats.Force;
    }
    if (stats.Evolution == EvolutionType::Evolution1) return TakeTurn(ghost, stats);
    Blink(ghost, stats);
}

void GhostLogic::TakeTurn(Entity ghost, const MinionStats& stats) {
    // The counter goes round once in a step, so each ghost keeps its number while all are alive.
    const int32_t modulo = definition->VisibilityModulo;
    // The check for 0 avoids a division by zero and leaves only counter 0 active. With modulo 3
    // and a MaxCount of 6, counters 0 and 3 get their hit box.
    SetHitBoxActive(ghost, (modulo == 0 ? moduloCounter : moduloCounter % modulo) == 0);
    if (++moduloCounter >= stats.MaxCount) moduloCounter = 0;
}

void GhostLogic::Blink(Entity ghost, const MinionStats& stats) {
    if (!vanishDuration) {
        if (const auto effect = As<VanishingPlayer>(FindEffect(ghost, EffectsKeys::VANISH_EFFECT)))
            vanishDuration = effect->Time();
    }

    auto& blink = ghost.Get<VanishingComponent>();
    const float visibleTime = stats.DeadBodyDuration;
    const float cycle = visibleTime + stats.ResurrectionLength;
    if (blink.cycle != cycle || blink.visibleCycle != visibleTime) blink.UpdateCycles(cycle, visibleTime, true);

    blink.time += runContext.DeltaTime();
    // Subtracting keeps the overshoot, so the rhythm does not drift: with a cycle of 5, a time of
    // 5.1 becomes 0.1.
    if (blink.time >= cycle) blink.time -= cycle;

    // It starts to fade early, so that it is gone as its visible time runs out.
    const bool isDueAway = cycle != visibleTime && blink.time > visibleTime - vanishDuration.value_or(0);
    // Equality means the flag is out of date. With 3 visible, 2 hidden and a fade of 0.5, the
    // ghost leaves after 2.5 and returns when the clock wraps at 5. With no hidden time it stays
    // visible.
    if (blink.visible == isDueAway) GhostAppearing(ghost, stats, !isDueAway);
}

void GhostLogic::GhostAppearing(Entity ghost, const MinionStats& stats, bool appear) {
    // Set before the effect is tried, so a ghost without one logs an error once per change rather
    // than at each step.
    ghost.Get<VanishingComponent>().visible = appear;
    if (appear) {
        auto* visual = VisualOf(ghost);
        if (visual && visual->GetTransform()->GetLocalScale() == Vector3::Zero) visual->PlaySfx("Spawn");
        hud.MinionResurrected(stats.Id);
    } else {
        hud.MinionKnockedOut(stats.Id, 0);
    }

    const bool played =
        appear ? StartEffect(ghost, EffectsKeys::VANISH_EFFECT) : StopEffect(ghost, EffectsKeys::VANISH_EFFECT);
    if (!played) Log::Error("No ghost vanishing animator present");
}

}  // namespace Tarnwick
