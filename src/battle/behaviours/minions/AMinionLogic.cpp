/*
 * Drives one step of a minion. Run bundles the entity with its stats, state, placement and owner
 * and hands them to Think, where the concrete logic picks from the helpers here. A target is kept
 * or found first, then BeginAttack puts the attack, its target and its damage on the entity.
 * Walking goes from FollowPlayer through SwarmPosition and Steer to Move, which leaves the
 * destination in a NavigationComponent. Target, walk and formation slot stay on the entity between
 * steps, so the helpers read them back from there.
 */
#include "battle/behaviours/minions/AMinionLogic.h"

#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/MinionFormationSystem.h"
#include "ecs/IConfigurator.h"
#include "ecs/IRunContext.h"
#include "platform/navigation/Navigation.h"

namespace Tarnwick {

using namespace UnitTools;

AMinionLogic::AMinionLogic(IConfigurator& world)
    : runContext(*world.Resolve<IRunContext>()),
      targeting(*world.Resolve<ITargeting>()),
      formationGuide(*world.Resolve<IMinionFormationGuide>()),
      animations(*world.Resolve<IAnimationStateChangeQueue>()),
      specialActions(runContext.Manager().GetListFor<UnitSpecialActionComponent>()) {}

void AMinionLogic::Run(int32_t entityId, MinionBehaviourComponent& behaviour, PlacementComponent& placement,
                       OwnerComponent& owner) {
    // State and placement are passed by reference, so what Think writes to them lands in the
    // components themselves.
    Think({runContext.Manager().GetEntity(entityId), *behaviour.stats, behaviour.minionState, placement, owner.owner});
}

bool AMinionLogic::SpecialActionOverride(const Minion& minion) {
    // Most of an army has none, as the list tells.
    if (!specialActions.Contains(minion.entity.id)) return false;
    return RunSpecialAction(minion.entity, runContext.TotalTime(), [&] { Stop(minion); });
}

bool AMinionLogic::CanBeFought(Entity target) {
    // Existence is checked first, since the other two checks look up components on the target. One
    // that waits for its resurrection still exists but is refused.
    return target.Exists() && !target.Has<ResurrectionComponent>() && IsTargetOnNavmesh(target);
}

bool AMinionLogic::IsTargetOnNavmesh(Entity target) {
    const auto* enemy = target.TryGet<EnemyBehaviourComponent>();
    return !enemy || enemy->isOnNavmesh;
}

Entity AMinionLogic::KeepTarget(const Minion& minion, Vector3 from, float reachSqr) {
    const auto* current = minion.entity.TryGet<TargetComponent>();
    if (!current) return Entity::None;

    const Entity target = current->targetEntity;
    // The reach is squared and exclusive: with reachSqr 25, a target exactly 5 away is dropped.
    // AdoptTarget draws the same line, so a target dropped for distance is not taken up again from
    // the same point.
    if (CanBeFought(target) && Vector3::DistanceSquared(from, PositionOf(target)) < reachSqr) return target;
    minion.entity.Remove<TargetComponent>();
    return Entity::None;
}

Entity AMinionLogic::AdoptTarget(const Minion& minion, Target nearest, float reachSqr) {
    const auto [enemy, distanceSqr] = nearest;
    if (!enemy.Exists() || distanceSqr >= reachSqr) return Entity::None;
    minion.entity.AddOrReplace(TargetOn(enemy));
    return enemy;
}

Entity AMinionLogic::LookForTarget(const Minion& minion) {
    const float reachSqr = minion.stats.AggroRangeSqr;
    const Entity kept = KeepTarget(minion, minion.Position(), reachSqr);
    // A kept target wins even when another enemy has come nearer, so the minion does not switch
    // while its target stays valid.
    if (!kept.IsNone()) return kept;
    return AdoptTarget(minion, targeting.GetNearestEnemyInEngagementZone(minion.Position()), reachSqr);
}

Vector3 AMinionLogic::PointBeyond(const Minion& minion, Vector3 target, float distance) {
    return target + DirectionTo(minion.Position(), target) * distance;
}

void AMinionLogic::BeginAttack(const Minion& minion, Entity target, Ref<ProjectileStats> projectile) {
    const MinionStats& stats = minion.stats;
    // Without listed timings there is a single strike a third of the way in: a duration of 1.5
    // strikes at 0.5.
    minion.entity.Add(
        AttackComponent{.attackTimings = stats.AttackTimings.empty()
                                             ? StrikeTimings{stats.AttackDuration / 3}
                                             : StrikeTimings(stats.AttackTimings.begin(), stats.AttackTimings.end()),
                        .attackDuration = stats.AttackDuration,
                        .attackByPhysics = stats.AttackByPhysics,
                        .projectileStats = std::move(projectile),
                        .disableProjectileTargeting = stats.DisableProjectileTargeting});
    minion.entity.Add(TargetOn(target));
    minion.entity.Add(BlowOf(stats));
}

void AMinionLogic::Provoke(const Minion& minion, Entity target) {
    if (!minion.stats.CantBeTargeted) target.Add(StickyTargetComponent{minion.entity});
}

void AMinionLogic::PlayAttack(const Minion& minion) {
    animations.QueueChange(minion.entity, minion.stats.IsRanged ? AnimationStates::SHOOT : AnimationStates::ATTACK);
}

void AMinionLogic::ProcessFollowing(const Minion& minion) {
    const auto [enemy, distanceSqr] = targeting.GetNearestEnemyInEngagementZone(minion.Position());
    if (!enemy.IsNone() && distanceSqr < minion.stats.AggroRangeSqr) {
        // The step ends with the change of state and no steering, so a walk already under way
        // keeps its destination until a later step replaces it.
        minion.state = MinionState::Engaging;
        LeaveSwarm(minion);
        return;
    }
    minion.state = MinionState::Following;
    FollowPlayer(minion, minion.stats.MovementSpeed);
}

void AMinionLogic::ProcessReturning(const Minion& minion, float breakDistance) {
    FollowPlayer(minion, minion.stats.ReturningMovementSpeed);
    // The break distance is a plain length here, unlike the squared ranges elsewhere. With the
    // owner gone the distance is 0, so any positive break distance ends the return at once.
    const bool isBack = Vector3::Distance(minion.Position(), minion.OwnerPosition()) < breakDistance;
    minion.state = isBack ? MinionState::Following : MinionState::Returning;
}

void AMinionLogic::FollowPlayer(const Minion& minion, float speed) {
    Steer(minion, SwarmPosition(minion), speed);
}

Vector3 AMinionLogic::SwarmPosition(const Minion& minion) {
    // The slot is read without a check, so this relies on membership in a formation implying a
    // slot component. Otherwise joining yields the position.
    if (formationGuide.IsInFormation(minion.entity)) {
        return minion.entity.Get<MinionFormationSlotComponent>().targetPosition;
    }
    return formationGuide.JoinSwarmFormationOptimized(minion.entity, minion.stats.KeepDistanceFromOwner,
                                                      minion.Position(), minion.OwnerPosition());
}

void AMinionLogic::LeaveSwarm(const Minion& minion) {
    if (formationGuide.IsInFormation(minion.entity)) formationGuide.LeaveSwarmFormation(minion.entity);
}

void AMinionLogic::Steer(const Minion& minion, Vector3 destination, float speed) {
    // Squared, so a minion within 0.1 of its destination counts as arrived and starts no walk.
    constexpr float arrivedSqr = 0.01f;
    NavigationAgent* agent = AgentOf(minion.entity);
    if (!agent) return;

    const auto* walk = minion.entity.TryGet<NavigationComponent>();
    if (walk && agent->IsOnMesh()) {
        const bool isNew = !Vector3::Approximately(walk->destination, destination);
        // A walk in progress is redirected only if the destination really moved and some path is
        // left. The speed is not applied again here; it is set only in the branch below, which
        // also serves a walker whose agent is off the mesh.
        if (isNew && agent->GetRemainingDistance() > 0) Move(minion, destination);
    } else if (minion.DistanceSquaredTo(destination) > arrivedSqr) {
        SetAgentSpeed(minion.entity, speed);
        Move(minion, destination);
    }
}

void AMinionLogic::Move(const Minion& minion, Vector3 destination) {
    const bool wasWalking = minion.entity.TryAddOrCombine(NavigationComponent{destination});
    // Only the start of a walk queues the animation, so a mere change of destination does not
    // queue it again.
    if (!wasWalking) animations.QueueChange(minion.entity, AnimationStates::WALKING);
}

bool AMinionLogic::MoveOnMesh(const Minion& minion, Vector3 destination) {
    constexpr float searchRadius = 50;
    if (auto* agent = AgentOf(minion.entity)) agent->IsStopped = false;
    // A walk under way takes the new destination as given, without the search for a mesh point,
    // and reports false because nothing was started.
    if (auto* walk = minion.entity.TryGet<NavigationComponent>()) {
        *walk = {destination};
        return false;
    }
    const auto onMesh = Navigation::NearestPoint(destination, searchRadius);
    // With no mesh point within the radius the minion gets no walk and no animation, though its
    // agent has already been released from its stop.
    if (!onMesh) return false;
    minion.entity.Add(NavigationComponent{*onMesh});
    animations.QueueChange(minion.entity, AnimationStates::WALKING);
    return true;
}

void AMinionLogic::Stop(const Minion& minion) {
    StopWalking(minion.entity);
    animations.QueueChange(minion.entity, AnimationStates::IDLE);
}

}  // namespace Tarnwick
