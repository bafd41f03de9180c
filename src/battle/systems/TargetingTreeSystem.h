// Refills the trees of the targeting matrix with where the units and the drops stand, once a frame and right after the
// director, so that every later search of the frame sees this frame's positions. The battle owns it.
#pragma once

#include <string_view>

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "battle/world/kd_tree/KDTree.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class TargetingTreeSystem final : public AEntitySystem {
public:
    TargetingTreeSystem(IRunContext& context, TargetingMatrix& targetingMatrix, IPlayerLookup& playerLookup,
                        IBattleConfiguration& battleConfiguration);

    /// Does nothing while there is no hero: the searches then answer from what was there before.
    void Run() override;

private:
    void TrackEnemies(int32_t entityId, const PlacementComponent& placement, const EnemyBehaviourComponent& enemy);
    /// Only those of the enemies' side, which share the room of the enemies on the mesh.
    void TrackEnemyDummies(int32_t entityId, const PlacementComponent& placement);
    /// The hero is always the first friend; a minion that cannot be targeted is left out.
    void TrackFriends(int32_t entityId, const PlacementComponent& placement, const MinionBehaviourComponent& minion);
    void TrackDrops(int32_t entityId, const PlacementComponent& placement);
    /// Writes the target into slot `count` of its group, which has room, and counts it; sets `moved` when the slot
    /// held another position.
    static void Append(std::vector<Vector3>& positions, std::vector<Entity>& entities, int32_t& count, Entity entity,
                       Vector3 position, bool& moved);
    /// A tree depends on its positions and their count alone: while neither changed, as when the whole horde stands
    /// stunned, the tree built last is the one that a rebuild would make again, and it is kept.
    static void Rebuild(KDTree& tree, int32_t count, bool moved);

    /// Of a group that had more than its room: those left out of this frame's refill, and whether the battle has
    /// been told. A group that stays full does so every frame, and a warning each time, with its call stack, came
    /// faster than the log writes them out, which held them all until the memory ran out.
    struct Overflow {
        int32_t leftOut = 0;
        bool warned = false;
    };
    /// Warns of the first frame of the battle that left any of the group out, and clears the frame's count.
    void Warn(Overflow& overflow, std::string_view text, int32_t capacity);

    TargetingMatrix& targetingMatrix;
    IPlayerLookup& playerLookup;
    IBattleConfiguration& battleConfiguration;
    ComponentList<SideComponent>& sides;
    QueryView<PlacementComponent, EnemyBehaviourComponent, HealthComponent> enemies;
    QueryView<PlacementComponent, MinionBehaviourComponent, HealthComponent> minions;
    QueryView<PlacementComponent, LyingDropComponent> drops;
    QueryView<PlacementComponent, DestructibleBehaviourComponent, HealthComponent> destructibles;
    // Those tracked so far in this frame.
    int32_t onNavmeshEnemiesCount = 0;
    int32_t offNavmeshEnemiesCount = 0;
    int32_t minionsCount = 0;
    int32_t dropsCount = 0;
    // Whether a position of the group changed in this frame's refill.
    bool onNavmeshEnemiesMoved = false;
    bool offNavmeshEnemiesMoved = false;
    bool minionsMoved = false;
    bool dropsMoved = false;
    // Destructibles share the room of the enemies on the mesh.
    Overflow onNavmeshOverflow;
    Overflow offNavmeshOverflow;
    Overflow minionOverflow;
    Overflow dropOverflow;
};

}  // namespace Tarnwick
