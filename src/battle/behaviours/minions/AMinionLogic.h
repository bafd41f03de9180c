// The steps that the minion logics share. A logic serves every minion of its kind, so it acts only through a minion's
// components and the animation queue.
#pragma once

#include "battle/behaviours/UnitTools.h"
#include "battle/model/UnitStrategies.h"
#include "battle/world/Targeting.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"

namespace Tarnwick {

class AMinionLogic : public IMinionLogic {
public:
    explicit AMinionLogic(IConfigurator& world);

    void Run(int32_t entityId, MinionBehaviourComponent& behaviour, PlacementComponent& placement,
             OwnerComponent& owner) final;
    void CustomSetupOnCreate(Entity, const Ref<MinionStats>&) override {}

protected:
    /// One minion, for the length of a step.
    struct Minion {
        Entity entity;
        const MinionStats& stats;
        MinionState& state;
        PlacementComponent& placement;
        Entity owner;

        Vector3 Position() const { return placement.position; }
        /// Its own when the owner is gone.
        Vector3 OwnerPosition() const { return UnitTools::TryGetPosition(owner).value_or(Position()); }
        float DistanceSquaredTo(Vector3 point) const { return Vector3::DistanceSquared(Position(), point); }
    };

    virtual void Think(const Minion& minion) = 0;

    /// Whether the special action takes this step. It is started if it can be.
    bool SpecialActionOverride(const Minion& minion);

    /// The present target, while it can be fought and is within reach of `from`; otherwise it is dropped for None.
    static Entity KeepTarget(const Minion& minion, Vector3 from, float reachSqr);
    /// Makes the enemy the target if it is near enough. None otherwise.
    static Entity AdoptTarget(const Minion& minion, Target nearest, float reachSqr);
    /// The present target or else the nearest in the engagement zone, within the aggro range.
    Entity LookForTarget(const Minion& minion);
    static bool CanBeFought(Entity target);
    /// What is no enemy counts as on the mesh.
    static bool IsTargetOnNavmesh(Entity target);
    /// Past the target, on the line from the minion through it.
    static Vector3 PointBeyond(const Minion& minion, Vector3 target, float distance);

    /// With the attack's timings and damage. What is there already stays.
    static void BeginAttack(const Minion& minion, Entity target, Ref<ProjectileStats> projectile);
    /// Makes the target fight back, if the minion can be fought.
    static void Provoke(const Minion& minion, Entity target);
    void PlayAttack(const Minion& minion);

    /// Keeps to its place by the owner, unless an enemy is near: then it gives up its slot.
    void ProcessFollowing(const Minion& minion);
    void ProcessReturning(const Minion& minion, float breakDistance);
    virtual void FollowPlayer(const Minion& minion, float speed);
    /// Joins the swarm first if need be.
    Vector3 SwarmPosition(const Minion& minion);
    void LeaveSwarm(const Minion& minion);

    /// Moves unless the minion is on its way there already, or has arrived.
    void Steer(const Minion& minion, Vector3 destination, float speed);
    virtual void Move(const Minion& minion, Vector3 destination);
    /// Starts a walk only to a point on the mesh. True when it started one.
    bool MoveOnMesh(const Minion& minion, Vector3 destination);
    virtual void Stop(const Minion& minion);

    IRunContext& runContext;
    ITargeting& targeting;
    IMinionFormationGuide& formationGuide;
    IAnimationStateChangeQueue& animations;

private:
    ComponentList<UnitSpecialActionComponent>& specialActions;
};

void RegisterRoamingMinionLogics(IMinionLogicFactory& factory);
void RegisterFormationMinionLogics(IMinionLogicFactory& factory);
void RegisterLivingBulletLogic(IMinionLogicFactory& factory);

}  // namespace Tarnwick
