/*
 * Takes a knocked-out unit through three states, one step per pass: Dead counts down, Resurrecting
 * waits for the revive animation, and Finishing gives the health back. The state and its timers
 * live in the unit's ResurrectionComponent, whose removal ends the process. Minions differ from
 * other units in that the HUD follows their countdown and they may be moved to a new place before
 * they are shown.
 */
#include "battle/systems/ResurrectionSystem.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/hud/IHealthBar.h"
#include "battle/model/AnimationStates.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/UnitReactions.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/MinionFormationSystem.h"
#include "battle/world/NavMeshHelper.h"
#include "battle/world/Targeting.h"
#include "framework/core/CommonLocator.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Tarnwick {

using namespace UnitTools;

ResurrectionSystem::ResurrectionSystem(IRunContext& context, IAnimationStateChangeQueue& animationQueue,
                                       IMinionFormationGuide& formationGuide, ITargeting& targeting,
                                       IPlayerLookup& playerLookup, IUIBattle& hud, INavMeshLocator& navMesh)
    : ACommonEntitySystem(context),
      animationQueue(animationQueue),
      formationGuide(formationGuide),
      targeting(targeting),
      playerLookup(playerLookup),
      hud(hud),
      navMesh(navMesh),
      random(CommonLocator::Get<IRandom>()) {}

void ResurrectionSystem::RunMethod(int32_t entityId, ResurrectionComponent& resurrection,
                                   Ref<AVisualComponent>& visual) {
    const Entity unit = GetEntity(entityId);
    switch (resurrection.state) {
        case ResurrectionState::Finishing: return Finish(unit);
        case ResurrectionState::Resurrecting:
            resurrection.reviveAnimationDuration -= DeltaTime();
            // Finish runs in the next pass, not in this one.
            if (resurrection.reviveAnimationDuration <= 0) resurrection.state = ResurrectionState::Finishing;
            return;
        case ResurrectionState::Dead:
            // Without a visual the countdown isn't called at all, so the time stands still until
            // there is one.
            if (!visual || !CountDown(unit, resurrection, *visual)) return;
            // CountDown has already placed a minion by now, so it appears at its new place and not
            // where it fell.
            visual->GetSceneObject()->SetActive(true);
            visual->PlaySfx("Resurrect");
            animationQueue.QueueChange(unit, AnimationStates::REVIVE);
            resurrection.state = ResurrectionState::Resurrecting;
            return;
    }
}

void ResurrectionSystem::Finish(Entity unit) {
    unit.LateRemove<ResurrectionComponent>();
    // The first kind that matches gives the maximum health. A unit of none of these kinds gets 0,
    // and only minions bring an element of their own.
    int32_t maxHealth = 0;
    EntityElement element{};
    if (const auto* minion = unit.TryGet<MinionBehaviourComponent>()) {
        maxHealth = minion->stats->Health;
        element = minion->stats->Element;
    } else if (const auto* prop = unit.TryGet<DestructibleBehaviourComponent>()) {
        maxHealth = prop->stats->Health;
    } else if (const auto* enemy = unit.TryGet<EnemyBehaviourComponent>()) {
        maxHealth = enemy->stats->Health;
    }
    AddSafely(unit, HealthComponent(maxHealth, element));
    if (const auto* anchor = unit.TryGet<HealthBarAnchorComponent>(); anchor && anchor->healthBar) {
        anchor->healthBar->SetHealth(maxHealth, maxHealth);
        anchor->healthBar->Show();
    }
    // Raised last, so that the reactions find the unit with its health and its bar restored.
    UnitReactions::Raise(ReactionEvent::OnSpawn, unit);
}

// More than a test: in the pass where a minion's time runs out, this also places it and tells the
// HUD. The caller must therefore leave the Dead state on true, or both would happen again in the
// next pass.
bool ResurrectionSystem::CountDown(Entity unit, ResurrectionComponent& resurrection, AVisualComponent& visual) {
    resurrection.duration -= DeltaTime();
    const auto* minion = unit.TryGet<MinionBehaviourComponent>();
    if (!minion) return resurrection.duration <= 0;

    // The HUD hears once for every whole second.
    if (resurrection.duration < static_cast<float>(resurrection.lastDuration)) {
        // With 5 stored, a duration of 4.98 tells the HUD and stores 4, so the next word comes
        // only when the duration falls below 4.
        resurrection.lastDuration = Math::TruncateToInt(resurrection.duration);
        hud.AdvanceMinionTimer(minion->stats->Id, resurrection.duration);
    }
    if (resurrection.duration > 0) return false;
    // Holds its own reference to the stats, so that nothing after PlaceMinion, which can change
    // the minion's formation, depends on the component pointer.
    const Ref<MinionStats> stats = minion->stats;
    PlaceMinion(unit, *stats, visual);
    hud.MinionResurrected(stats->Id);
    return true;
}

void ResurrectionSystem::PlaceMinion(Entity minion, const MinionStats& stats, AVisualComponent& visual) {
    auto& placement = minion.Get<PlacementComponent>();
    if (stats.ResurrectsInPlace) {
        if (visual.HasAttackHitbox()) visual.AttackHitbox()->SetActive(true);
    } else {
        placement.position = stats.ResurrectsAtRandomDistance ? GetRandomRespawnPosition(stats.RespawnRange)
                                                              : GetRespawnPosition(minion);
        // Spreads the facing over a full circle around 0: a value of 0.75 gives 90 degrees, 0.25
        // gives -90.
        const float yaw = (GlobalRandom.Value() - 0.5f) * 360;
        visual.GetTransform()->SetPositionAndRotation(placement.position, Quaternion::Euler({0, yaw, 0}));
    }
    if (const auto& agent = visual.NavAgent) {
        // The agent has to be on before it is asked about the mesh, as one that is switched off is
        // on none.
        agent->SetEnabled(true);
        if (!agent->IsOnMesh()) {
            // The placement takes the corrected position too, so that it and the agent agree.
            placement.position = navMesh.GetNearestNavMeshPosition(placement.position);
            agent->Warp(placement.position);
        }
    }
}

Vector3 ResurrectionSystem::GetRespawnPosition(Entity minion) {
    const Vector3 hero = playerLookup.Position();
    const auto [enemy, distance] = targeting.GetNearestEnemy(hero);
    // The distance is not looked at: the nearest enemy sets the direction however far away it is.
    if (enemy.Exists()) return hero + FlatDirectionTo(hero, PositionOf(enemy));
    // Must come before the slot is read below, since a minion outside the formation has to join it
    // to be given a place.
    if (!formationGuide.IsInFormation(minion)) formationGuide.JoinSwarmFormation(minion);
    return minion.Get<MinionFormationSlotComponent>().targetPosition;
}

Vector3 ResurrectionSystem::GetRandomRespawnPosition(float distance) {
    const auto x = static_cast<float>(random->NextDouble() - 0.5);
    const auto z = static_cast<float>(random->NextDouble() - 0.5);
    // Only the direction is random, as the length is set to 1: draws of 0.8 and 0.9 give (0.3, 0,
    // 0.4), then (0.6, 0, 0.8), and with a distance of 5 an offset of (3, 0, 4) from the hero. The
    // mesh may then shift the point.
    const Vector3 direction = Vector3(x, 0, z).Normalized();
    return navMesh.GetNearestNavMeshPosition(playerLookup.Position() + direction * distance);
}

}  // namespace Tarnwick
