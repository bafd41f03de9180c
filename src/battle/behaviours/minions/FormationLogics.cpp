// The minions that fight from their place in a formation.
#include "battle/behaviours/minions/AMinionLogic.h"
#include "battle/behaviours/minions/GhostLogic.h"
#include "battle/model/ConversionFactory.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/MinionFormationSystem.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

/// Hovers by its owner, where the formation carries it, and strikes whatever comes into reach.
class FamiliarLogic final : public AMinionLogic {
public:
    FamiliarLogic(Ref<FamiliarLogicDefinition> definition, IConfigurator& world)
        : AMinionLogic(world), dontAttack(definition->DontAttack) {}

    void CustomSetupOnCreate(Entity entity, const Ref<MinionStats>& stats) override {
        entity.AddOrReplace(Standing);
        formationGuide.JoinFamiliarFormation(entity, stats);
    }

private:
    void Think(const Minion& minion) override {
        if (SpecialActionOverride(minion)) return;

        const Entity target = LookForTarget(minion);
        minion.state = target.IsNone() ? MinionState::Following : MinionState::Engaging;
        if (target.IsNone()) return ProcessMoving(minion);
        ProcessEngaging(minion, target);
    }

    /// The formation carries it; it only looks where its owner looks.
    void ProcessMoving(const Minion& minion) {
        animations.QueueChange(minion.entity, AnimationStates::WALKING);
        if (minion.owner.Exists()) minion.placement.orientation = OrientationOf(minion.owner);
    }

    void ProcessEngaging(const Minion& minion, Entity target) {
        const Vector3 point = PositionOf(target);
        Face(minion.entity, point);
        if (dontAttack || minion.DistanceSquaredTo(point) > minion.stats.AttackRangeSqr) return;
        BeginAttack(minion, target, minion.stats.GetProjectileStats());
        Provoke(minion, target);
        PlayAttack(minion);
    }

    bool dontAttack;
};

/// Sets off for its slot when the owner is far, and halts once the owner is near.
class AEscortLogic : public AMinionLogic {
protected:
    using AMinionLogic::AMinionLogic;

    void KeepUpWithOwner(const Minion& minion) {
        const float distanceSqr = minion.DistanceSquaredTo(minion.OwnerPosition());
        if (distanceSqr > minion.stats.MaxDistanceFromOwnerSqr) {
            MoveOnMesh(minion, SwarmPosition(minion));
            SetAgentSpeed(minion.entity, minion.stats.MovementSpeed);
        } else if (distanceSqr < minion.stats.KeepDistanceFromOwnerSqr) {
            Stop(minion);
        }
    }
};

/// Shells the ground at its attack range without pause, whether or not an enemy is there.
class BombardierLogic final : public AEscortLogic {
public:
    BombardierLogic(Ref<BombardierLogicDefinition> definition, IConfigurator& world, IStatusFactory& statuses)
        : AEscortLogic(world), definition(definition), aoeStats(AoeStats::Create(definition->Aoe, statuses)) {}

private:
    void Think(const Minion& minion) override {
        KeepUpWithOwner(minion);
        if (!aoeStats || minion.entity.Has<BombardmentComponent>()) return;

        const MinionStats& stats = minion.stats;
        minion.entity.AddOrReplace(BlowOf(stats));
        minion.entity.Add(BombardmentComponent(
            aoeStats, stats.AttackTimings, stats.AttackDuration, stats.AttackRange, stats.AttackRange,
            definition->ProjectileTime, Ref<const std::string>(&definition->ProjectileAddressable, definition.Get()),
            false, false));
        animations.QueueChange(minion.entity, AnimationStates::ATTACK);
    }

    Ref<BombardierLogicDefinition> definition;
    Ref<AoeStats> aoeStats;
};

/// Shoots on the move. While it has a target, that decides which way its body faces, not the agent.
class MovingGunnerMinionLogic final : public AEscortLogic {
public:
    explicit MovingGunnerMinionLogic(IConfigurator& world) : AEscortLogic(world) {}

    bool AttacksOnTheMove() const override { return true; }

private:
    void Think(const Minion& minion) override {
        KeepUpWithOwner(minion);
        if (!minion.entity.Has<AttackComponent>()) {
            OpenFire(minion);
        } else if (const auto* target = minion.entity.TryGet<TargetComponent>()) {
            KeepAiming(minion, target->groundPosition);
        }
    }

    void OpenFire(const Minion& minion) {
        const auto [enemy, distanceSqr] = targeting.GetNearestEnemyInEngagementZone(minion.Position());
        const bool hasTarget = enemy.Exists() && distanceSqr < minion.stats.AggroRangeSqr;
        if (auto* agent = AgentOf(minion.entity)) agent->UpdateRotation = !hasTarget;
        if (!hasTarget) return;

        AimAt(minion, PositionOf(enemy));
        BeginAttack(minion, enemy, minion.stats.GetProjectileStats());
        PlayAttack(minion);
    }

    static void AimAt(const Minion& minion, Vector3 point) {
        minion.placement.orientation = DirectionTo(minion.Position(), point);
        TurnVisual(minion.entity, minion.placement.orientation);
    }

    /// While it shoots on the move the body swings round a little each step, and only a wide turn is made at once.
    static void KeepAiming(const Minion& minion, Vector3 point) {
        constexpr float widestSwing = 45;
        constexpr float swingPerStep = 0.1f;
        const Vector3 aim = minion.placement.orientation = DirectionTo(minion.Position(), point);
        const auto* visual = VisualOf(minion.entity);
        if (!visual || aim == Vector3::Zero) return;
        Transform& body = *visual->GetTransform();
        const Quaternion along = Quaternion::LookRotation(aim);
        const bool swings = Vector3::Angle(body.GetForward(), aim) < widestSwing;
        body.SetRotation(swings ? Quaternion::Slerp(body.GetRotation(), along, swingPerStep) : along);
    }
};

}  // namespace

void RegisterFormationMinionLogics(IMinionLogicFactory& factory) {
    factory.CreateFactory<CirclingGhostLogicDefinition, GhostLogic>();
    factory.CreateFactory<FamiliarLogicDefinition, FamiliarLogic>();
    factory.CreateFactory<BombardierLogicDefinition, BombardierLogic>();
    factory.CreateFactory<MovingGunnerLogicDefinition, MovingGunnerMinionLogic>();
}

}  // namespace Tarnwick
