// Hands out the places that minions hold round their owner, and moves those places with it. A swarming minion walks to
// its place by its own logic; circling ones and familiars are steered from here. The battle owns it, and registers it
// as the formation guide.
#pragma once

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class MinionFormationSystem final : public AEntitySystem, public virtual IECSService {
public:
    MinionFormationSystem(IRunContext& context, IPlayerLookup& playerLookup);

    bool IsInFormation(Entity minion) const { return slots.Contains(minion); }

    // The place lies in the minion's direction from its owner. Test IsInFormation first.
    void JoinSwarmFormation(Entity minion);
    /// Gives the place.
    Vector3 JoinSwarmFormationOptimized(Entity minion, float keepDistanceFromOwner, Vector3 minionPosition,
                                        Vector3 ownerPosition);
    /// Leaves a formation of any kind.
    void LeaveSwarmFormation(Entity minion) { slots.Remove(minion); }

    // These places are taken for good: the spacing follows the number of the kind that ever joined.
    void JoinCirclingFormation(Entity minion, const Ref<MinionStats>& stats, bool oppositeDirection);
    void JoinFamiliarFormation(Entity minion, const Ref<MinionStats>& stats);

    void Run() override;

private:
    /// The hero, for a minion without one.
    Entity OwnerOf(int32_t minionId) const;
    bool RefusesSecondJoin(Entity minion) const;
    /// With an owner that is not None, only its own count.
    int32_t CountInFormation(MinionFormationGroup group, const Ref<MinionStats>& stats, Entity owner) const;
    /// 0 when the owner keeps no count of the kind.
    int32_t FormationSize(Entity owner, const Ref<MinionStats>& stats) const;
    void RunSwarmSlotUpdateMethod(int32_t minionId, MinionFormationSlotComponent& slot, PlacementComponent& placement,
                                  const Ref<MinionStats>& stats);
    void Circle(int32_t minionId, Entity owner, Vector3 ownerPosition, MinionFormationSlotComponent& slot,
                PlacementComponent& placement, const Ref<MinionStats>& stats);
    void Accompany(int32_t minionId, Entity owner, const PlacementComponent& ownerPlacement,
                   MinionFormationSlotComponent& slot, Vector3 position, const Ref<MinionStats>& stats);
    void TellVisual(int32_t minionId, Vector3 ownerPosition, float distance, int32_t order) const;

    IPlayerLookup& playerLookup;
    ComponentList<MinionFormationSlotComponent>& slots;
    ComponentList<MinionFormationComponent>& formations;
    ComponentList<OwnerComponent>& owners;
    ComponentList<PlacementComponent>& placements;
    ComponentList<MovementComponent>& movements;
    ComponentList<HealthComponent>& healths;
    ComponentList<AVisualComponent>& visuals;
    QueryView<MinionFormationSlotComponent, PlacementComponent, MinionBehaviourComponent> members;
};

}  // namespace Tarnwick
