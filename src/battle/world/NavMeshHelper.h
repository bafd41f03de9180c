// Answers every question about places in the arena: where to spawn, where to teleport, what is free. It is a component
// of the battle view, whose controller registers it with the world.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "battle/world/Fwd.h"
#include "battle/world/SpawnPresets.h"
#include "ecs/IECSService.h"
#include "platform/navigation/Navigation.h"
#include "services/geometry/PositionSamplers.h"

namespace Tarnwick {

class NavMeshHelper final : public Component, public virtual IECSService {
public:
    static void Describe(TypeBuilder<NavMeshHelper> type);

    static constexpr float NAV_MESH_MAX_SEARCH_DISTANCE = 50;
    static constexpr std::string_view HEIST_TAG = "safe";

    // Call both once the arena is loaded.
    void DetectSpawnPresets();
    void InitializeNavmeshSampler() { navMeshUniformSampler.RebuildLookup(); }
    void SetObjectiveSpawnPresets(std::vector<Vector3> positions) { objectiveSpawnPositions = std::move(positions); }

    /// The position itself when there is no mesh near it.
    Vector3 GetNearestNavMeshPosition(Vector3 position) const;
    /// The same, for a position at or about where the agent stands, as a unit's own spot: its ground is looked at
    /// first. With no agent, as above.
    Vector3 GetNearestNavMeshPosition(Vector3 position, const NavigationAgent* near) const;
    /// On failure `found` is zero.
    bool TryGetNearestNavMeshPosition(Vector3 position, Vector3& found) const;
    bool TryGetNearestNavMeshPosition(Vector3 position, float maxSearchDistance, Vector3& found) const;
    /// How far a straight walk gets.
    Vector3 GetRaycastValidPosition(Vector3 start, Vector3 end) const;
    bool IsAwayFromEdge(Vector3 position, float minEdgeDistance, float& distance) const;

    /// In a ring round the hero, or on the scene's spawn line. `position` is written on failure too.
    bool TryGetEnemySpawnPosition(Vector3 playerPosition, float distance, float minDistance, bool canSpawnOffNavmesh,
                                  Vector3& position) const;
    /// The spot of that id, else one far enough from the hero.
    Vector3 GetBossSpawnPosition(Vector3 playerPosition, float minDistance, std::string_view optionalId = {}) const;
    Vector3 GetEliteSpawnPosition(Vector3 playerPosition, float minDistance, std::string_view optionalId = {}) const {
        return GetBossSpawnPosition(playerPosition, minDistance, optionalId);
    }
    Vector3 GetMinionSpawnPosition() const;
    /// A sample of the ring at least `minNavmeshEdgeDistance` from the mesh's edge; when there is none, the sample on
    /// the mesh that was farthest from the edge. Fails, with zero, only when the ring misses the mesh.
    bool TryGetBossTeleportPosition(Vector3 playerPosition, float minDistance, float maxDistance,
                                    float minNavmeshEdgeDistance, Vector3& position);

    // Clear of the edges, destructibles and objectives, or else the roomiest place that was tried.
    Vector3 GetFreePosition(IEntityManager& entityManager, float newObjectRadius);
    Vector3 GetNearestFreePosition(Vector3 start, IEntityManager& entityManager, float minDistanceFromStart,
                                   float newObjectRadius);

    // Each spot is handed out once. When none is left, that is logged and the position is zero.
    bool TryGetObjectiveSpawnPosition(Vector3& position);
    Vector3 GetHeistSpawnPosition();

private:
    static Vector3 GetRandomPositionInLine(const Ref<SpawnPointData>& area);
    static Vector3 GetRandomPositionFromPlayer(Vector3 playerPosition, float minDistance, float maxDistance);
    Vector3 FindFreePosition(IEntityManager& entityManager, float newObjectRadius,
                             const std::function<Vector3(int32_t)>& candidate) const;

    Ref<SpawnPointData> enemySpawnArea;
    Ref<SpawnPointData> minionSpawnArea;
    std::vector<SpawnSpot> availableSpots;
    std::vector<Vector3> objectiveSpawnPositions;
    StratifiedDiskSampler diskSampler{2, 10, 1};
    NavMeshUniformSampler navMeshUniformSampler;
};

}  // namespace Tarnwick
