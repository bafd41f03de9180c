// Minions that fly out from their owner like a salvo, fly back, and vanish into it by dying until their resurrection.
#include "battle/behaviours/minions/AMinionLogic.h"
#include "battle/model/ConversionFactory.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "battle/world/NavMeshHelper.h"
#include "ecs/IRunContext.h"
#include "framework/logging/Log.h"
#include "platform/scene/Random.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

/// Its state is its place in the cycle: Following launches, Engaging flies out, Returning flies back. In formation, the
/// first bullet leads: it picks the volley's course and times the resurrection of the others.
class LivingBulletLogic final : public AMinionLogic {
public:
    LivingBulletLogic(Ref<LivingBulletLogicDefinition> definition, IConfigurator& world, INavMeshLocator& navMesh)
        : AMinionLogic(world), definition(definition), navMesh(navMesh), moveInFormation(definition->MoveInFormation) {
        if (moveInFormation && definition->FormationPositions.empty()) Log::Error("No formations in logic defined.");
    }

    void CustomSetupOnCreate(Entity entity, const Ref<MinionStats>&) override {
        NavigationAgent* agent = AgentOf(entity);
        if (!agent || agent->IsOnMesh()) return;
        agent->Warp(navMesh.GetNearestNavMeshPosition(agent->GetTransform()->GetPosition()));
    }

private:
    struct Course {
        Vector3 start;
        Vector3 target;
    };

    void Think(const Minion& minion) override {
        if (SpecialActionOverride(minion)) return;
        switch (minion.state) {
            case MinionState::Following: return HandleTargeting(minion);
            case MinionState::Engaging: return HandleAttackMovement(minion);
            case MinionState::Returning: return HandleReturn(minion);
        }
    }

    void HandleTargeting(const Minion& minion) {
        const auto target = moveInFormation ? JoinVolley(minion) : AdvancedTargeting(minion.OwnerPosition());
        if (!target) return Kill(minion.entity);

        const Vector3 destination = navMesh.GetNearestNavMeshPosition(*target);
        minion.entity.AddOrReplace(TargetComponent{.groundPosition = destination});
        minion.entity.AddOrReplace(BlowOf(minion.stats));
        Move(minion, destination);
        minion.state = MinionState::Engaging;
    }

    /// A full flight towards the enemy that is nearest to a random point of its range, so that salvos spread out.
    /// With no enemy on the mesh, the last of three random points.
    Vector3 AdvancedTargeting(Vector3 start) const {
        constexpr int tries = 3;
        Vector3 probe = start;
        for (int attempt = 0; attempt < tries; ++attempt) {
            const float x = GlobalRandom.Value() - 0.5f;
            const float z = GlobalRandom.Value() - 0.5f;
            probe = start + Vector3(x, 0, z).Normalized() * definition->TargetDistance;
            const auto enemy = TryGetPosition(targeting.GetNearestEnemy(probe, EnemyTargetingFlags::OnNavmesh).first);
            if (enemy) return start + DirectionTo(start, *enemy) * definition->TargetDistance;
        }
        return probe;
    }

    /// Where this bullet flies to; none for a follower when no volley is under way.
    std::optional<Vector3> JoinVolley(const Minion& minion) {
        const int32_t order = GetNumberOfFormation(minion.entity);
        if (order == 0) LeadVolley(minion.OwnerPosition());
        if (!volley) return std::nullopt;

        const Vector3 offset = SlotOffset(order, *volley);
        const Vector3 slotPoint = order == 0 ? volley->start : volley->start + offset;
        if (order != 0) Teleport(minion.entity, navMesh.GetNearestNavMeshPosition(slotPoint));
        minion.entity.Get<MinionFormationSlotComponent>().targetPosition = slotPoint;
        return volley->target + offset;
    }

    void LeadVolley(Vector3 start) {
        volley = Course{start, AdvancedTargeting(start)};
        SetFollowersResurrection(0);
        for (const Entity follower : followers) follower.TryRemove<DamageSufferedComponent>();
    }

    int32_t GetNumberOfFormation(Entity bullet) {
        bullet.Add(MinionFormationSlotComponent{MinionFormationGroup::Bullet, -1});
        int32_t& order = bullet.Get<MinionFormationSlotComponent>().orderInFormation;
        if (order < 0) {
            order = numberInFormation++;
            if (order > 0) followers.push_back(bullet);
        }
        return order;
    }

    void HandleAttackMovement(const Minion& minion) {
        const auto* target = minion.entity.TryGet<TargetComponent>();
        if (target && minion.DistanceSquaredTo(target->groundPosition) > Squared(definition->TargetReactionDistance)) {
            return Move(minion, target->groundPosition);
        }
        if (auto* slot = SlotOf(minion)) {
            slot->targetPosition = minion.Position();
            if (slot->orderInFormation == 0) volley.reset();
        }
        minion.entity.TryRemove<TargetComponent>();
        minion.state = MinionState::Returning;
        HandleReturn(minion);
    }

    void HandleReturn(const Minion& minion) {
        const auto* slot = SlotOf(minion);
        const bool leads = slot && slot->orderInFormation == 0;
        if (leads) HoldFollowersBack(minion.stats.ResurrectionLength);

        const Vector3 owner = minion.OwnerPosition();
        const float slotDistanceSqr = slot ? FormationPoint(slot->orderInFormation).LengthSquared() : 0;
        if (minion.DistanceSquaredTo(owner) > slotDistanceSqr + Squared(definition->ReturnReactionDistance)) {
            return Move(minion, slot ? RecalculateTargetPosition(*slot, owner) : owner);
        }
        Kill(minion.entity);
        if (leads) SetFollowersResurrection(minion.stats.ResurrectionLength);
        StartEffect(minion.entity, EffectsKeys::VANISH);
        minion.state = MinionState::Following;
    }

    /// Restarts the followers' wait one step before it could run out, for as long as the leader is on its way back.
    void HoldFollowersBack(float resurrectionLength) {
        constexpr float behaviourStep = 0.2f;
        hiveMindCheckTime += runContext.DeltaTime();
        if (hiveMindCheckTime <= resurrectionLength - behaviourStep) return;
        hiveMindCheckTime = 0;
        SetFollowersResurrection(resurrectionLength);
    }

    void SetFollowersResurrection(float duration) {
        std::erase_if(followers, [](Entity follower) { return !follower.Exists(); });
        for (const Entity follower : followers) {
            if (auto* resurrection = follower.TryGet<ResurrectionComponent>()) resurrection->duration = duration;
        }
    }

    Vector3 RecalculateTargetPosition(const MinionFormationSlotComponent& slot, Vector3 owner) const {
        return navMesh.GetNearestNavMeshPosition(owner +
                                                 SlotOffset(slot.orderInFormation, {slot.targetPosition, owner}));
    }

    /// The formation turns by the angle that the course spans as seen from the world's origin.
    Vector3 SlotOffset(int32_t order, const Course& course) const {
        return Turned(FormationPoint(order), Vector3::SignedAngle(course.start, course.target, Vector3::Up));
    }

    Vector3 FormationPoint(int32_t order) const {
        const auto& positions = definition->FormationPositions;
        if (positions.empty() || order < 0) return Vector3::Zero;
        const FormationPosition& position = positions[static_cast<size_t>(order) % positions.size()];
        return {static_cast<float>(position.X), 0, static_cast<float>(position.Z)};
    }

    MinionFormationSlotComponent* SlotOf(const Minion& minion) const {
        return moveInFormation ? minion.entity.TryGet<MinionFormationSlotComponent>() : nullptr;
    }

    Ref<LivingBulletLogicDefinition> definition;
    INavMeshLocator& navMesh;
    bool moveInFormation;
    int32_t numberInFormation = 0;  // The next to be handed out.
    std::vector<Entity> followers;
    std::optional<Course> volley;  // From the leader's launch until its arrival.
    float hiveMindCheckTime = 0;
};

}  // namespace

void RegisterLivingBulletLogic(IMinionLogicFactory& factory) {
    factory.CreateFactory<LivingBulletLogicDefinition, LivingBulletLogic>();
}

}  // namespace Tarnwick
