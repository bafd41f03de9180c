#include "battle/behaviours/enemies/EnemyLogics.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/world/NavMeshHelper.h"
#include "battle/world/Targeting.h"
#include "ecs/IRunContext.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

/// The logics run only while the hero exists, so there is always a target.
class BaseEnemyLogic : public IEnemyLogic {
public:
    explicit BaseEnemyLogic(IConfigurator& world)
        : runContext(*world.Resolve<IRunContext>()),
          targeting(*world.Resolve<ITargeting>()),
          player(*world.Resolve<IPlayerLookup>()),
          animations(*world.Resolve<IAnimationStateChangeQueue>()),
          navMesh(*world.Resolve<INavMeshLocator>()) {}

    void Run(int32_t entityId, EnemyBehaviourComponent& behaviour, HealthComponent&) final {
        const Entity entity = runContext.Manager().GetEntity(entityId);
        const Enemy enemy{entity, behaviour, *behaviour.stats, PositionOf(entity), AgentOf(entity)};
        if (behaviour.attackCooldown > 0) behaviour.attackCooldown -= runContext.DeltaTime();
        behaviour.isOnNavmesh = enemy.agent && enemy.agent->IsOnMesh();
        Think(enemy);
    }

protected:
    /// One enemy, for the length of a step.
    struct Enemy {
        Entity entity;
        EnemyBehaviourComponent& behaviour;
        const EnemyStats& stats;
        Vector3 position;
        NavigationAgent* agent;  // May be null.

        bool IsRootedByAttack() const { return stats.StopWhileAttacking && entity.Has<AttackComponent>(); }
        float DistanceSquaredTo(Entity other) const { return Vector3::DistanceSquared(position, PositionOf(other)); }
        bool Reaches(Entity other) const {
            return DistanceSquaredTo(other) < Squared(stats.AttackRange + BodyRadiusOf(other));
        }
    };

    virtual void Think(const Enemy& enemy) = 0;

    bool SpecialActionOverride(const Enemy& enemy) {
        return RunSpecialAction(enemy.entity, runContext.TotalTime(), [&] { Stop(enemy); });
    }

    /// The hero, unless a minion has provoked the enemy or stands within its reach.
    Entity SelectTargetEntity(const Enemy& enemy) {
        constexpr int32_t stepsToKeep = 5;
        Entity target = player.Entity();
        if (!enemy.stats.TargetsPlayerOnly) {
            if (const auto* sticky = enemy.entity.TryGet<StickyTargetComponent>()) {
                if (EntityTools::IsEntityAlive(sticky->targetEntity)) {
                    target = sticky->targetEntity;
                } else {
                    enemy.entity.Remove<StickyTargetComponent>();
                }
            }
            const Entity nearest = targeting.GetNearestFriendly(enemy.position).first;
            if (nearest != target && nearest.Exists() && enemy.Reaches(nearest)) target = nearest;
        }
        enemy.entity.AddOrReplace(TargetOn(target, stepsToKeep));
        return target;
    }

    /// Keeps a target for as many steps as it was set for, to spare the search.
    Entity KeepOrSelectTarget(const Enemy& enemy) {
        auto* kept = enemy.entity.TryGet<TargetComponent>();
        if (!kept || !kept->targetEntity.Exists() || kept->iterationCount < 1) return SelectTargetEntity(enemy);

        const Entity target = kept->targetEntity;
        // An attack under way still needs its target to strike at.
        if (--kept->iterationCount == 0 && !enemy.entity.Has<AttackComponent>()) enemy.entity.Remove<TargetComponent>();
        return target;
    }

    void Move(const Enemy& enemy, Vector3 destination) {
        if (enemy.IsRootedByAttack()) return;
        if (!enemy.entity.Has<NavigationComponent>()) animations.QueueChange(enemy.entity, AnimationStates::WALKING);

        NavigationAgent* agent = enemy.agent;
        const bool canWalk = agent && (agent->IsOnMesh() || WarpOntoMesh(enemy));
        enemy.entity.AddOrReplace(NavigationComponent{.destination = destination, .refreshed = !canWalk});
        if (!canWalk) return;
        // Whenever the goal moved at all, the way to it is planned again from where the enemy stands.
        if (!agent->HasPath() || !Vector3::Approximately(agent->GetDestination(), destination)) {
            agent->SetDestination(destination);
        }
        agent->IsStopped = false;
    }

    void Stop(const Enemy& enemy) {
        StopWalking(enemy.entity);
        enemy.entity.TryRemove<FollowTargetComponent>();
        animations.QueueChange(enemy.entity, AnimationStates::IDLE);
    }

    void TryAttack(const Enemy& enemy, Entity target) {
        constexpr float defaultTiming = 0.1f;
        if (enemy.behaviour.attackCooldown > 0 || !enemy.Reaches(target)) return;

        const EnemyStats& stats = enemy.stats;
        const Entity entity = enemy.entity;
        enemy.behaviour.attackCooldown = stats.AttackDuration + stats.AttackCooldown;
        if (entity.Has<NavigationComponent>()) Stop(enemy);
        Face(entity, PositionOf(target));
        entity.AddOrReplace(Standing);
        entity.AddOrReplace(TargetOn(target));
        entity.Add(AttackComponent{
            .attackTimings = stats.AttackTimings.empty()
                                 ? StrikeTimings{defaultTiming}
                                 : StrikeTimings(stats.AttackTimings.begin(), stats.AttackTimings.end()),
            .attackDuration = stats.AttackDuration,
            .attackByPhysics = stats.AttackByPhysics,
            .projectileStats = stats.Projectile});
        entity.Add(BlowOf(enemy.behaviour));
        if (auto* visual = VisualOf<EnemyVisualComponent>(entity)) {
            visual->AimLaser(true);
            visual->PlaySfx("Aim");
        }
        animations.QueueChange(entity, stats.IsRanged ? AnimationStates::SHOOT : AnimationStates::ATTACK);
    }

    IRunContext& runContext;
    ITargeting& targeting;
    IPlayerLookup& player;
    IAnimationStateChangeQueue& animations;
    INavMeshLocator& navMesh;

private:
    bool WarpOntoMesh(const Enemy& enemy) const {
        constexpr float samePlaceSqr = 1e-4f;
        const Vector3 position = enemy.agent->GetTransform()->GetPosition();
        const Vector3 onMesh = navMesh.GetNearestNavMeshPosition(position);
        if (Vector3::DistanceSquared(position, onMesh) > samePlaceSqr) enemy.agent->Warp(onMesh);
        if (enemy.agent->IsOnMesh()) return true;

        const auto show = [](Vector3 point) { return Format("({0:F2}, {1:F2}, {2:F2})", point.x, point.y, point.z); };
        Log::Warning(Format("Warp failed to place entity: {0} with current position: {1} on NavMesh at {2}",
                            enemy.entity.ToString(), show(position), show(onMesh)),
                     {}, {}, LogSite{"Move", "States/Battle/ECS/Behaviours/Enemies/Logic/BaseEnemyLogic"});
        return false;
    }
};

/// Walks at its target and strikes when in reach.
class DefaultEnemyLogic final : public BaseEnemyLogic {
public:
    using BaseEnemyLogic::BaseEnemyLogic;

private:
    void Think(const Enemy& enemy) override {
        if (!enemy.IsRootedByAttack() && SpecialActionOverride(enemy)) return;
        const Entity target = KeepOrSelectTarget(enemy);
        Move(enemy, PositionOf(target));
        if (!enemy.stats.AbilityOnly) TryAttack(enemy, target);
    }
};

/// Keeps its target within a band of distance.
class CowardEnemyLogic final : public BaseEnemyLogic {
public:
    CowardEnemyLogic(Ref<CowardEnemyLogicDefinition> definition, IConfigurator& world)
        : BaseEnemyLogic(world), definition(std::move(definition)) {}

private:
    void Think(const Enemy& enemy) override {
        if (SpecialActionOverride(enemy)) return;

        const Entity target = SelectTargetEntity(enemy);
        const float distanceSqr = enemy.DistanceSquaredTo(target);
        if (distanceSqr < Squared(definition->MinRange)) {
            Move(enemy, enemy.position + (enemy.position - PositionOf(target)));
        } else if (distanceSqr > Squared(definition->MaxRange)) {
            Move(enemy, PositionOf(target));
        } else {
            Stop(enemy);
        }
        TryAttack(enemy, target);
    }

    Ref<CowardEnemyLogicDefinition> definition;
};

/// Charges through the hero, then rests for as long as its special action, a plain cooldown, runs.
class BulldozerEnemyLogic final : public BaseEnemyLogic {
public:
    using BaseEnemyLogic::BaseEnemyLogic;

private:
    void Think(const Enemy& enemy) override {
        if (enemy.entity.Has<NavigationComponent>()) return;

        if (UpdateCooldownBlock(enemy)) {
            SetHitBoxActive(enemy.entity, false);
        } else if (!enemy.entity.Has<AttackComponent>()) {
            Charge(enemy);
        }
        TryAttack(enemy, player.Entity());
    }

    void Charge(const Enemy& enemy) {
        const Vector3 destination = AimPast(enemy.position, player.Position());
        Move(enemy, destination);
        ShowTargetingLine(enemy.entity, destination);
        SetHitBoxActive(enemy.entity, true);
        enemy.entity.Add(BlowOf(enemy.behaviour));
        RestartCooldown(enemy.entity);
    }

    /// Whether it rests: its special action is under way, or can start and starts now.
    bool UpdateCooldownBlock(const Enemy& enemy) {
        return RunSpecialAction(enemy.entity, runContext.TotalTime(), [] {});
    }

    /// Cancelling makes the cooldown usable again, for the rest after this charge.
    static void RestartCooldown(Entity entity) {
        if (auto* rest = entity.TryGet<UnitSpecialActionComponent>()) rest->actionLogic->Cancel(entity, *rest->data);
    }
};

/// Flies over everything: it homes on its target, or else crosses the field and is dropped once far past the hero.
class GhostEnemyLogic final : public BaseEnemyLogic {
public:
    GhostEnemyLogic(Ref<GhostEnemyLogicDefinition> definition, IConfigurator& world,
                    IBattleConfiguration& configuration)
        : BaseEnemyLogic(world), configuration(configuration), movesInStraightLine(definition->MovesInStraightLine) {}

private:
    void Think(const Enemy& enemy) override {
        constexpr float overMeshSqr = 0.01f;
        if (!enemy.IsRootedByAttack() && SpecialActionOverride(enemy)) return;

        const Entity target = KeepOrSelectTarget(enemy);
        enemy.behaviour.isOnNavmesh =
            Vector3::DistanceSquared(enemy.position, navMesh.GetNearestNavMeshPosition(enemy.position)) < overMeshSqr;
        if (!enemy.IsRootedByAttack()) {
            movesInStraightLine ? MoveInStraightLine(enemy) : GhostMove(enemy, target);
            if (enemy.agent) enemy.agent->SetEnabled(false);
        }
        if (!movesInStraightLine && !enemy.stats.AbilityOnly) TryAttack(enemy, target);
    }

    void MoveInStraightLine(const Enemy& enemy) const {
        const Vector3 heading = OrientationOf(enemy.entity);
        enemy.entity.Add(MovementComponent(heading * enemy.stats.MovementSpeed, 1));

        const Vector3 toPlayer = player.Position() - enemy.position;
        const bool isFar = toPlayer.LengthSquared() > Squared(configuration.MaxEnemyDistance);
        if (!isFar || Vector3::Dot(heading, toPlayer) >= 0) return;
        enemy.entity.Add(LimitLootComponent{std::nullopt, DropTypeSet(), true});
        Kill(enemy.entity, enemy.entity);
    }

    void GhostMove(const Enemy& enemy, Entity target) {
        const float haltDistance = 0.9f * enemy.stats.AttackRange;
        enemy.entity.Add(MovementComponent(FlatDirectionTo(enemy.position, PositionOf(target)), 1));
        if (!enemy.entity.Has<FollowTargetComponent>()) {
            enemy.entity.Add(TargetOn(target));
            enemy.entity.Add(FollowTargetComponent{enemy.stats.MovementSpeed, haltDistance});
            animations.QueueChange(enemy.entity, AnimationStates::WALKING);
        }
        auto* speedup = enemy.entity.TryGet<GradualSpeedupComponent>();
        if (speedup && enemy.DistanceSquaredTo(target) <= Squared(haltDistance)) speedup->CurrentValue = 1;
    }

    IBattleConfiguration& configuration;
    bool movesInStraightLine;
};

/// Stands where it is and uses its special action.
class SpecialActionOnlyEnemyLogic final : public BaseEnemyLogic {
public:
    SpecialActionOnlyEnemyLogic(Ref<SpecialActionOnlyEnemyLogicDefinition> definition, IConfigurator& world)
        : BaseEnemyLogic(world), turnToPlayer(definition->TurnToPlayer) {}

private:
    void Think(const Enemy& enemy) override {
        const auto* action = enemy.entity.TryGet<UnitSpecialActionComponent>();
        if (!action) return;

        if (turnToPlayer && !action->actionLogic->IsInProgress(runContext.TotalTime(), *action->data)) {
            const Entity target = SelectTargetEntity(enemy);
            enemy.entity.Add(Standing);
            if (!enemy.IsRootedByAttack()) Face(enemy.entity, PositionOf(target));
        }
        SpecialActionOverride(enemy);
    }

    bool turnToPlayer;
};

}  // namespace

void RegisterEnemyLogics(IEnemyLogicFactory& factory) {
    factory.CreateFactory<DefaultEnemyLogicDefinition, DefaultEnemyLogic>();
    factory.CreateFactory<BulldozerEnemyLogicDefinition, BulldozerEnemyLogic>();
    factory.CreateFactory<SpecialActionOnlyEnemyLogicDefinition, SpecialActionOnlyEnemyLogic>();
    factory.CreateFactory<CowardEnemyLogicDefinition, CowardEnemyLogic>();
    factory.CreateFactory<GhostEnemyLogicDefinition, GhostEnemyLogic>();
}

}  // namespace Tarnwick
