// The minions that leave their place to go for an enemy.
#include <ranges>

#include "battle/behaviours/minions/AMinionLogic.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/MinionFormationSystem.h"
#include "battle/visuals/UnitVisuals.h"
#include "ecs/IRunContext.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

/// How far past its target a minion aims, as a share of its attack range, so that it does not brake short of it.
constexpr float Overshoot = 0.8f;

/// Follows its owner, fights what comes near, and runs back when the owner is beyond the engagement range.
class DefaultMinionLogic final : public AMinionLogic {
public:
    DefaultMinionLogic(Ref<DefaultMinionLogicDefinition> definition, IConfigurator& world, IPlayerLookup& player)
        : AMinionLogic(world), definition(std::move(definition)), player(player) {}

private:
    // The first case that applies ends the update: a running attack, a special action, the leash,
    // then fighting or following. Because the attack comes first, a minion in the middle of one is
    // not called back by the leash until its attack component is gone.
    void Think(const Minion& minion) override {
        if (minion.entity.Has<AttackComponent>()) {
            const auto* target = minion.entity.TryGet<TargetComponent>();
            if (target && !definition->StopWhileAttacking) Move(minion, target->groundPosition);
            return;
        }
        if (SpecialActionOverride(minion)) return;

        // The target is dropped before the run back, so the minion has to choose afresh once it is
        // in range again. Distances are compared squared: with a range of 12 it turns back when
        // the squared distance passes 144.
        if (minion.DistanceSquaredTo(minion.OwnerPosition()) > Squared(player.Stats()->EngagementRange)) {
            minion.entity.TryRemove<TargetComponent>();
            ProcessReturning(minion, definition->ReturnBreakDistance);
            return;
        }
        const Entity target = ChooseTarget(minion);
        // ChooseTarget has already run when DontAttack is read, so a kind that does not attack
        // still goes through keeping or adopting a target before it follows its owner.
        if (target.IsNone() || definition->DontAttack) return ProcessFollowing(minion);
        ProcessEngaging(minion, target);
    }

    // A kept target wins over a nearer enemy, unless KeepChoosingClosestEnemy skips that step and
    // every call searches again. Both steps use the squared aggro range as their reach, and None
    // means that neither gave a target.
    Entity ChooseTarget(const Minion& minion) {
        const Vector3 position = minion.Position();
        const float reachSqr = minion.stats.AggroRangeSqr;
        if (!definition->KeepChoosingClosestEnemy) {
            const Entity kept = KeepTarget(minion, position, reachSqr);
            if (!kept.IsNone()) return kept;
        }
        return AdoptTarget(minion,
                           minion.stats.IgnorePlayerTargetingRange
                               ? targeting.GetNearestEnemy(position, EnemyTargetingFlags::OnNavmesh)
                               : targeting.GetNearestEnemyInEngagementZone(position),
                           reachSqr);
    }

    void ProcessEngaging(const Minion& minion, Entity target) {
        const MinionStats& stats = minion.stats;
        const Vector3 point = PositionOf(target);
        minion.state = MinionState::Engaging;
        if (minion.DistanceSquaredTo(point) > stats.AttackRangeSqr) return Approach(minion, point);

        // Standing is added whether or not there was a walk to stop. A kind without the flag skips
        // this block and may keep moving, which Think carries on for as long as the attack lasts.
        if (definition->StopWhileAttacking) {
            if (minion.entity.Has<NavigationComponent>()) Stop(minion);
            minion.entity.Add(Standing);
        }
        Face(minion.entity, point);
        BeginAttack(minion, target, stats.IsRanged ? stats.GetProjectileStats() : nullptr);
        Provoke(minion, target);
        PlayAttack(minion);
        if (auto* visual = VisualOf<MinionVisualComponent>(minion.entity)) visual->AimLaser(true);
    }

    void Approach(const Minion& minion, Vector3 point) {
        constexpr float slowestWalk = 0.001f;
        SetAgentSpeed(minion.entity, minion.stats.MovementSpeed);
        // Read back: a slow that holds the minion counts too.
        const NavigationAgent* agent = AgentOf(minion.entity);
        // The stats' speed decides only when there is no agent to ask. A minion held at 0.001 or
        // less stands and faces the target instead of getting a move order that it could not carry
        // out.
        if ((agent ? agent->Speed : minion.stats.MovementSpeed) > slowestWalk) {
            // With an attack range of 5 it heads for a point 4 past the target, so it is still
            // walking when it comes within 5 of it.
            Move(minion, PointBeyond(minion, point, Overshoot * minion.stats.AttackRange));
        } else {
            minion.entity.Add(Standing);
            Face(minion.entity, point);
        }
    }

    void FollowPlayer(const Minion& minion, float speed) override {
        if (!definition->IgnoreFormation) return AMinionLogic::FollowPlayer(minion, speed);

        const Vector3 owner = minion.OwnerPosition();
        const Vector3 offset = minion.Position() - owner;
        // The minion keeps its own side of the owner and corrects only the distance. With limits
        // of 2 and 6, one that is 9 away is steered to 6, one that is 1 away to 2, and one that is
        // 4 away to where it already is.
        const float distance =
            Math::Clamp(offset.Length(), minion.stats.KeepDistanceFromOwner, minion.stats.MaxDistanceFromOwner);
        Steer(minion, owner + offset.Normalized() * distance, speed);
    }

    Ref<DefaultMinionLogicDefinition> definition;
    IPlayerLookup& player;
};

/// Walks through its target. Bound to one, it ignores its leash and glides the last stretch, off the mesh.
class GhostWalkerLogic final : public AMinionLogic {
public:
    GhostWalkerLogic(Ref<GhostWalkerLogicDefinition> definition, IConfigurator& world)
        : AMinionLogic(world), definition(std::move(definition)) {}

private:
    // The leash is tested only for a walker that had no bond at the start of this step. A live
    // bond renews the target in each update that gets here; a bond to a dead enemy is removed, and
    // the leash applies again from the next update.
    void Think(const Minion& minion) override {
        if (minion.entity.Has<AttackComponent>()) {
            if (const auto* target = minion.entity.TryGet<TargetComponent>()) {
                Travel(minion, GetTargetPosition(target->groundPosition, minion), minion.stats.MovementSpeed, true);
            }
            return;
        }
        if (SpecialActionOverride(minion)) return;

        if (const auto* bond = minion.entity.TryGet<StickyTargetComponent>()) {
            if (EntityTools::IsEntityAlive(bond->targetEntity)) {
                minion.entity.Add(TargetOn(bond->targetEntity));
            } else {
                minion.entity.Remove<StickyTargetComponent>();
            }
        } else if (minion.DistanceSquaredTo(minion.OwnerPosition()) > minion.stats.MaxDistanceFromOwnerSqr) {
            return ProcessReturning(minion, definition->ReturnBreakDistance);
        }

        const Entity target = ChooseTarget(minion);
        if (target.IsNone()) return ProcessFollowing(minion);
        ProcessEngaging(minion, target);
    }

    Entity ChooseTarget(const Minion& minion) {
        const float reachSqr = minion.stats.AggroRangeSqr;
        if (const auto* current = minion.entity.TryGet<TargetComponent>()) {
            // The entity is copied out before KeepTarget runs, because the claim on it must still
            // be released when the target is not kept. Without that release the enemy would stay
            // marked, and ClaimTarget would pass it over for the other walkers.
            const Entity previous = current->targetEntity;
            if (!KeepTarget(minion, minion.Position(), reachSqr).IsNone()) return previous;
            if (previous.Exists()) previous.TryRemove<ExclusiveTargetComponent>();
            minion.entity.TryRemove<StickyTargetComponent>();
        }
        if (definition->DifferentTargets) return ClaimTarget(minion);
        return AdoptTarget(minion, targeting.GetNearestEnemyInEngagementZone(minion.Position()), reachSqr);
    }

    /// The nearest enemy that no other walker has claimed.
    Entity ClaimTarget(const Minion& minion) {
        constexpr int32_t candidateCount = 6;
        targeting.GetKNearestEnemiesInEngagementZone(minion.Position(), candidateCount, candidates);
        // The list runs from far to near, so it is read backwards to try the nearest first. If all
        // six are claimed or cannot be adopted the result is None, and the walker follows its
        // owner even if a seventh enemy is free.
        for (const auto& candidate : candidates | std::views::reverse) {
            const Entity enemy = candidate.first;
            if (enemy.Has<ExclusiveTargetComponent>()) continue;
            if (AdoptTarget(minion, candidate, minion.stats.AggroRangeSqr).IsNone()) continue;
            // The bond goes on the walker and the claim on the enemy, each naming the other.
            // ChooseTarget takes both away together when the target is not kept, and any change
            // here has to keep them paired.
            minion.entity.AddOrReplace(StickyTargetComponent{enemy});
            return enemy.Add(ExclusiveTargetComponent{minion.entity});
        }
        return Entity::None;
    }

    // The walker travels before the range is tested and does not stop to attack, so the blow
    // starts while it passes through the enemy.
    void ProcessEngaging(const Minion& minion, Entity target) {
        const MinionStats& stats = minion.stats;
        const Vector3 point = PositionOf(target);
        minion.state = MinionState::Engaging;
        Travel(minion, GetTargetPosition(point, minion), stats.MovementSpeed, true);
        if (minion.DistanceSquaredTo(point) > stats.AttackRangeSqr) return;

        Face(minion.entity, point);
        BeginAttack(minion, target, stats.IsRanged ? stats.GetProjectileStats() : nullptr);
        Provoke(minion, target);
        PlayAttack(minion);
    }

    /// The point that the walker heads for: its attack distance past the enemy, on the line from the walker through it.
    Vector3 GetTargetPosition(Vector3 enemyPosition, const Minion& minion) const {
        return PointBeyond(minion, enemyPosition, definition->AttackDistance);
    }

    void FollowPlayer(const Minion& minion, float speed) override {
        constexpr float arrivedSqr = 0.05f;
        const Vector3 destination = SwarmPosition(minion);
        NavigationAgent* agent = AgentOf(minion.entity);
        if (!agent) return;
        // A glide leaves the agent disabled, so it is enabled again before it is asked about the
        // mesh or the remaining distance.
        agent->SetEnabled(true);
        if (!agent->IsOnMesh()) return;

        if (const auto* walk = minion.entity.TryGet<NavigationComponent>()) {
            // A walk that already leads to this place is left alone, which avoids a new path in
            // every update.
            if (agent->GetRemainingDistance() <= 0 || Vector3::Approximately(walk->destination, destination)) return;
        } else if (minion.DistanceSquaredTo(destination) <= arrivedSqr) {
            return Stop(minion);
        } else {
            SetAgentSpeed(minion.entity, speed);
        }
        Travel(minion, destination, speed, false);
    }

    // Chooses between walking on the mesh and gliding off it. Only a bound walker glides, and the
    // distance is measured to the point past the enemy: with a GhostWalkDistance of 4 and an
    // AttackDistance of 1, the glide begins when the enemy itself is less than about 3 away.
    void Travel(const Minion& minion, Vector3 destination, float speed, bool followsTarget) {
        const bool glides = minion.entity.Has<StickyTargetComponent>() &&
                            minion.DistanceSquaredTo(destination) < Squared(definition->GhostWalkDistance);
        if (glides && followsTarget) {
            minion.entity.AddOrReplace(FollowTargetComponent{.Speed = speed, .FollowExistingEntitiesOnly = true});
        } else {
            minion.entity.TryRemove<FollowTargetComponent>();
        }

        if (glides) {
            Glide(minion, destination, speed);
        } else {
            // The velocity of an earlier glide is cleared before the walk, so that the two do not
            // move the unit at once.
            minion.entity.TryRemove<MovementComponent>();
            if (MoveOnMesh(minion, destination)) ResumeAttackAnimation(minion);
        }
        if (auto* agent = AgentOf(minion.entity)) agent->SetEnabled(!glides);
    }

    void Glide(const Minion& minion, Vector3 destination, float speed) {
        const float step = runContext.DeltaTime();
        const Vector3 offset = (destination - minion.Position()).WithY(0);
        // The last step is shortened to land on the point. At speed 6 and a step of 0.02 a full
        // step covers 0.12; with 0.06 left, the velocity becomes 0.06 / 0.02 = 3. A step of 0
        // cannot pass this test, so the division by it is not reached.
        const bool arrivesInThisStep = minion.DistanceSquaredTo(destination) < Squared(speed * step);
        // The walking animation is queued only as the glide begins. The attack animation follows
        // it, so that a running attack is not left showing the walk.
        if (!minion.entity.Has<MovementComponent>()) {
            animations.QueueChange(minion.entity, AnimationStates::WALKING);
            ResumeAttackAnimation(minion);
        }
        SetVelocity(minion.entity, arrivesInThisStep ? offset / step : offset.Normalized() * speed);
        StopWalking(minion.entity);
    }

    void Stop(const Minion& minion) override {
        AMinionLogic::Stop(minion);
        minion.entity.TryRemove<MovementComponent>();
        ResumeAttackAnimation(minion);
    }

    void ResumeAttackAnimation(const Minion& minion) {
        if (minion.entity.Has<AttackComponent>()) animations.QueueChange(minion.entity, AnimationStates::ATTACK);
    }

    Ref<GhostWalkerLogicDefinition> definition;
    std::vector<Target> candidates;  // Farthest first.
};

/// Guards its owner by walking onto the enemies near it. It starts no attack of its own.
class GiantMinionLogic final : public AMinionLogic {
public:
    GiantMinionLogic(Ref<GiantMinionLogicDefinition> definition, IConfigurator& world)
        : AMinionLogic(world), returnBreakDistance(definition->ReturnBreakDistance) {}

private:
    void Think(const Minion& minion) override {
        if (SpecialActionOverride(minion)) return;

        const MinionStats& stats = minion.stats;
        const Vector3 owner = minion.OwnerPosition();
        const float distanceSqr = minion.DistanceSquaredTo(owner);
        const bool isClose = distanceSqr <= stats.KeepDistanceFromOwnerSqr;
        // The two distances keep the giant from wavering at the border. With 3 and 10, it turns
        // back beyond 10, and once it is returning it goes on past 10 and 5 until it is within 3.
        if (distanceSqr > stats.MaxDistanceFromOwnerSqr || (!isClose && minion.state == MinionState::Returning)) {
            return ProcessReturning(minion, returnBreakDistance);
        }

        // Reach is measured from the owner, not from the giant. A target is kept out to the
        // maximum distance, but a giant that is not close to its owner takes a new one only within
        // the smaller keep distance.
        Entity target = KeepTarget(minion, owner, stats.MaxDistanceFromOwnerSqr);
        if (target.IsNone()) {
            target = AdoptTarget(minion, targeting.GetNearestEnemyInEngagementZone(owner),
                                 isClose ? stats.MaxDistanceFromOwnerSqr : stats.KeepDistanceFromOwnerSqr);
        }
        minion.state = target.IsNone() ? MinionState::Following : MinionState::Engaging;
        if (target.IsNone()) return FollowPlayer(minion, stats.MovementSpeed);

        LeaveSwarm(minion);
        SetAgentSpeed(minion.entity, stats.MovementSpeed);
        Move(minion, PositionOf(target));
    }

    float returnBreakDistance;
};

/// Has no leash and no formation: it fights what comes near, and otherwise goes where it is commanded.
class UnboundMinionLogic final : public AMinionLogic {
public:
    explicit UnboundMinionLogic(IConfigurator& world) : AMinionLogic(world) {}

private:
    void Think(const Minion& minion) override {
        if (minion.entity.Has<AttackComponent>() || SpecialActionOverride(minion)) return;

        const Entity target = LookForTarget(minion);
        minion.state = target.IsNone() ? MinionState::Following : MinionState::Engaging;
        if (!target.IsNone()) return ProcessEngaging(minion, target);
        // The command is obeyed only while there is no target. Without a command this logic gives
        // no move order.
        if (const auto* command = minion.entity.TryGet<MovementCommandDestinationComponent>()) {
            Steer(minion, command->desiredDestination, minion.stats.MovementSpeed);
        }
    }

    void ProcessEngaging(const Minion& minion, Entity target) {
        const Vector3 point = PositionOf(target);
        if (minion.DistanceSquaredTo(point) > minion.stats.AttackRangeSqr) {
            return Move(minion, PointBeyond(minion, point, Overshoot * minion.stats.AttackRange));
        }
        if (minion.entity.Has<NavigationComponent>()) Stop(minion);
        minion.entity.Add(Standing);
        Face(minion.entity, point);
        BeginAttack(minion, target, minion.stats.GetProjectileStats());
        // Here the bond is put on the enemy and names the minion, the reverse of the ghost walker,
        // which carries the bond itself.
        target.Add(StickyTargetComponent{minion.entity});
        PlayAttack(minion);
    }

    void Move(const Minion& minion, Vector3 destination) override { MoveOnMesh(minion, destination); }
};

}  // namespace

// Ties each definition type to the logic built from it. A new roaming logic needs its line here,
// since the classes above cannot be named outside this source.
void RegisterRoamingMinionLogics(IMinionLogicFactory& factory) {
    factory.CreateFactory<DefaultMinionLogicDefinition, DefaultMinionLogic>();
    factory.CreateFactory<GhostWalkerLogicDefinition, GhostWalkerLogic>();
    factory.CreateFactory<GiantMinionLogicDefinition, GiantMinionLogic>();
    factory.CreateFactory<UnboundMinionLogicDefinition, UnboundMinionLogic>();
}

}  // namespace Tarnwick
