// Lays out a group of enemies in the shape that its spawn style asks for: at a preset spot, along a line, on an arc,
// in a disk, in a disk without overlap or in a box. The shape is laid out once per group; the callback then gives
// each member its place, facing the hero. The director makes one for the battle, and so do the objective actions.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "battle/model/Placement.h"
#include "battle/world/Fwd.h"
#include "ecs/IECSService.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "services/geometry/PositionSamplers.h"

namespace Tarnwick {

/// For a member that may (true) or may not stand off the navigation mesh: whether to leave it out, and else its
/// placement, or none to let the spawn queue choose.
using SpawnPlacementSource = std::function<std::pair<bool, std::optional<Placement>>(bool canMoveOffNavmesh)>;

class SpawnPlacementGenerator final : public Object {
public:
    /// Members that cannot leave the mesh are moved onto it when it lies this close, in world units.
    static constexpr float MAX_SNAP_DISTANCE = 5;

    SpawnPlacementGenerator(INavMeshLocator& navMeshLocator, IBattleConfiguration& battleConfiguration,
                            IPlayerLookup& playerLookup);

    /// `anyNavmeshOnlyEnemy` is set when some member may leave the mesh: the shape's centre is then moved onto it.
    SpawnPlacementSource GetSpawnPlacement(const Ref<IEliteSpawnStyle>& spawnStyle, int32_t enemiesCount,
                                           bool anyNavmeshOnlyEnemy, Vector3 defaultPosition);
    Vector3 GetOriginPosition(ShapeSpawnOrigin origin, Vector3 defaultPosition) const;
    std::pair<bool, std::optional<Placement>> GetValidSpawnPlacement(Placement placement, SpawnFailPolicy policy,
                                                                     bool canMoveOffNavmesh) const;

private:
    Vector3 SnapIf(bool snap, Vector3 position) const;
    SpawnPlacementSource LineSource(const SpawnStyleLine& style, int32_t enemiesCount, bool snap, Vector3 origin);
    SpawnPlacementSource ArcSource(const SpawnStyleCircleArc& style, int32_t enemiesCount, Vector3 origin);
    SpawnPlacementSource DiskSource(const SpawnStyleDisk& style, bool snap, Vector3 origin);
    SpawnPlacementSource DiskNoOverlapSource(const SpawnStyleDiskNoOverlap& style, bool snap, Vector3 origin);
    SpawnPlacementSource BoxSource(const SpawnStyleRandomBox& style, bool snap, Vector3 origin);

    INavMeshLocator& navMeshLocator;
    IBattleConfiguration& battleConfiguration;
    IPlayerLookup& playerLookup;
    /// Shared by every disk-without-overlap group: a later group restarts it.
    CirclesInDiskPositionsSampler circlesInDiskPositionsSampler{0.1f};
    SpawnPlacementSource noPlacement;
};

}  // namespace Tarnwick
