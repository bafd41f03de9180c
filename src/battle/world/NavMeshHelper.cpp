/*
 * Picks places in an arena by drawing random candidates and testing them against the navigation
 * mesh, with a fallback when none passes. DetectSpawnPresets has to run first, as the spawn
 * methods choose between the scene's marks it found and random points round the hero. Boss and
 * heist spawns share one list of spots, from which the heist removes what it hands out. Teleports
 * and the search for a free place near a start share one disk sampler, which each resets to its
 * own ring before drawing.
 */
#include "battle/world/NavMeshHelper.h"

#include "battle/model/Components.h"
#include "ecs/IEntityManager.h"
#include "framework/logging/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/Random.h"
#include "runtime/Format.h"

namespace Tarnwick {

void NavMeshHelper::Describe(TypeBuilder<NavMeshHelper> type) {
    type.Base<Component>();
}

namespace {

// Caps the draws of a search, so that an arena with no fitting place ends in a fallback instead of
// an endless loop.
constexpr int32_t Tries = 20;
/// Arenas are laid out for these rounded values.
constexpr double HalfTurn = 3.14;
constexpr float WholeTurn = 6.28f;

template <class T>
Ref<T> FindInScene(std::string_view objectName) {
    // A missing object gives null, which the users of the marks take to mean that this arena has
    // none.
    const auto object = SceneObject::Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

int32_t RandomIndex(const auto& list) {
    // The upper bound is excluded: a list of 3 gives 0, 1 or 2. The list must not be empty.
    return GlobalRandom.Range(0, static_cast<int32_t>(list.size()));
}

/// Lowers `clearance` to the gap between the point and each entity with a T, taken as a disc.
template <class T, class RadiusOf>
void KeepClearOf(IEntityManager& manager, Vector3 point, float& clearance, RadiusOf radiusOf) {
    const auto& obstacles = manager.GetListFor<T>();
    const auto& placements = manager.GetListFor<PlacementComponent>();
    for (const int32_t id : obstacles.EntityIds()) {
        if (const auto* placement = placements.TryGet(id)) {
            // An obstacle 5 away with radius 2 leaves a gap of 3, and a point inside the disc gets
            // a negative one. The value is only ever lowered, so calls for several kinds of
            // obstacle can follow one another on the same clearance.
            clearance = std::min(clearance, Vector3::Distance(placement->position, point) - radiusOf(obstacles[id]));
        }
    }
}

}  // namespace

void NavMeshHelper::DetectSpawnPresets() {
    enemySpawnArea = FindInScene<SpawnPointData>("EnemySpawnPoint");
    minionSpawnArea = FindInScene<SpawnPointData>("MinionSpawnPoint");
    // Emptied first, so that an arena without presets does not keep the spots of the one before.
    // What is stored is a copy: handing out safes leaves the component's own list whole.
    availableSpots.clear();
    if (const auto presets = FindInScene<ISpawnPresets>("SpawnPresets")) availableSpots = presets->AvailableSpots();
}

Vector3 NavMeshHelper::GetNearestNavMeshPosition(Vector3 position) const {
    return Navigation::NearestPoint(position, NAV_MESH_MAX_SEARCH_DISTANCE).value_or(position);
}

Vector3 NavMeshHelper::GetNearestNavMeshPosition(Vector3 position, const NavigationAgent* near) const {
    if (!near) return GetNearestNavMeshPosition(position);
    return Navigation::NearestPoint(position, NAV_MESH_MAX_SEARCH_DISTANCE, *near).value_or(position);
}

bool NavMeshHelper::TryGetNearestNavMeshPosition(Vector3 position, Vector3& found) const {
    return TryGetNearestNavMeshPosition(position, NAV_MESH_MAX_SEARCH_DISTANCE, found);
}

bool NavMeshHelper::TryGetNearestNavMeshPosition(Vector3 position, float maxSearchDistance, Vector3& found) const {
    const auto nearest = Navigation::NearestPoint(position, maxSearchDistance);
    found = nearest.value_or(Vector3::Zero);
    return nearest.has_value();
}

Vector3 NavMeshHelper::GetRaycastValidPosition(Vector3 start, Vector3 end) const {
    const auto hit = Navigation::Raycast(start, end);
    return hit ? hit->Position : end;
}

bool NavMeshHelper::IsAwayFromEdge(Vector3 position, float minEdgeDistance, float& distance) const {
    const auto edge = Navigation::NearestEdge(position);
    // Where no edge is found the distance is 0 and the answer false, so callers see such a point
    // as one without room.
    distance = edge ? edge->Distance : 0;
    return edge && minEdgeDistance <= distance;
}

Vector3 NavMeshHelper::GetRandomPositionInLine(const Ref<SpawnPointData>& area) {
    if (!area) {
        Log::Error("The spawn area is not found in the scene.");
        return Vector3::Zero;
    }
    // With the defaults, 45 degrees become 0.785 and the direction about (0.71, 0, -0.71). A draw
    // of 25 along it ends near (17.7, 0, -17.7) from the mark, and -25 at the opposite end, so the
    // mark is the line's middle.
    const auto angle = static_cast<float>(area->Angle / 180.0 * HalfTurn);
    const float along = GlobalRandom.Range(-area->Distance, area->Distance);
    return area->GetTransform()->GetPosition() + Vector3{std::cos(angle), 0, -std::sin(angle)} * along;
}

Vector3 NavMeshHelper::GetRandomPositionFromPlayer(Vector3 playerPosition, float minDistance, float maxDistance) {
    const float angle = GlobalRandom.Range(0.0f, WholeTurn);
    // Drawing the radius evenly, rather than the area, puts points closer together near the inner
    // circle.
    const float radius = GlobalRandom.Range(minDistance, maxDistance);
    return playerPosition + Vector3{std::cos(angle), 0, std::sin(angle)} * radius;
}

// Draws one candidate and makes no second try, so a caller that needs a place must repeat the
// call, as GetBossSpawnPosition does. An active spawn line takes precedence over the ring, and
// then the two distances play no part in the draw.
bool NavMeshHelper::TryGetEnemySpawnPosition(Vector3 playerPosition, float distance, float minDistance,
                                             bool canSpawnOffNavmesh, Vector3& position) const {
    position = enemySpawnArea && enemySpawnArea->SpawnPointActive
                   ? GetRandomPositionInLine(enemySpawnArea)
                   : GetRandomPositionFromPlayer(playerPosition, minDistance, distance);
    if (canSpawnOffNavmesh) return true;
    // The walk from the hero to the candidate shows whether the mesh is unbroken between them. No
    // hit means the candidate can stand as drawn.
    const auto hit = Navigation::Raycast(playerPosition, position);
    if (!hit) return true;

    if (Navigation::NearestPoint(playerPosition, 1)) {
        position = hit->Position;
        // The candidate was pulled back to where the walk stopped, so the minimum has to be tested
        // again. With a minimum of 10, a wall at 8 fails and a wall at 12 succeeds.
        return minDistance < hit->Distance;
    }
    // From a hero off the mesh no walk gets anywhere.
    const auto nearest = Navigation::NearestPoint(position, 10);
    position = nearest.value_or(position);
    return nearest.has_value();
}

Vector3 NavMeshHelper::GetBossSpawnPosition(Vector3 playerPosition, float minDistance,
                                            std::string_view optionalId) const {
    if (availableSpots.empty()) {
        // An outer radius far beyond the minimum makes a walk likely to stop at the mesh's edge,
        // which then becomes the position.
        constexpr float toTheEdge = 999;
        for (int32_t attempt = 0; attempt < Tries; ++attempt) {
            Vector3 position;
            if (TryGetEnemySpawnPosition(playerPosition, toTheEdge, minDistance, false, position)) return position;
        }
        return Vector3::Zero;
    }

    // One draw among the distant spots, or among all where none is, counted in place: a warlock asks at every blink.
    const auto isDistant = [&](const SpawnSpot& spot) {
        return spot.Id != HEIST_TAG && Vector3::Distance(spot.Position, playerPosition) >= minDistance;
    };
    int32_t distant = 0;
    for (const SpawnSpot& spot : availableSpots) {
        // An id match wins whatever its distance, and the first in the list is taken. The draw has
        // to wait until this loop ends, since the match may be the last spot.
        if (!optionalId.empty() && spot.Id == optionalId) return spot.Position;
        if (isDistant(spot)) ++distant;
    }
    if (distant == 0) return GlobalRandom.Pick(availableSpots).Position;
    int32_t drawn = GlobalRandom.Range(0, distant);
    for (const SpawnSpot& spot : availableSpots) {
        // The countdown moves only on distant spots, because the second test runs only if the
        // first holds. With distant spots at indexes 1, 3 and 4 and a draw of 1, index 1 lowers it
        // to 0 and index 3 is returned.
        if (isDistant(spot) && drawn-- == 0) return spot.Position;
    }
    return Vector3::Zero;  // Not reached: the draw is below the count.
}

Vector3 NavMeshHelper::GetMinionSpawnPosition() const {
    const Vector3 onLine = GetRandomPositionInLine(minionSpawnArea);
    // The height is set to 0 after the snap, whatever the mesh's height there.
    return Navigation::NearestPoint(onLine, 20).value_or(onLine).WithY(0);
}

bool NavMeshHelper::TryGetBossTeleportPosition(Vector3 playerPosition, float minDistance, float maxDistance,
                                               float minNavmeshEdgeDistance, Vector3& position) {
    diskSampler.Reset(playerPosition, minDistance, maxDistance);
    position = Vector3::Zero;
    std::optional<float> best;
    for (int32_t index = 0; index < Tries; ++index) {
        const Vector3 sample = diskSampler.SamplePosition(index);
        // Only a filter: the sample itself is kept, not the mesh point found within 0.1 of it.
        if (!Navigation::NearestPoint(sample, 0.1f)) continue;

        float edgeDistance = 0;
        const bool roomy = IsAwayFromEdge(sample, minNavmeshEdgeDistance, edgeDistance);
        // A roomy sample replaces the best and ends the search. Otherwise the larger edge distance
        // wins, so after distances of 1, 3 and 2 the second sample is kept. If 4 was asked, the
        // warning then reports 75%.
        if (roomy || !best || edgeDistance >= *best) {
            best = edgeDistance;
            position = sample;
        }
        if (roomy) return true;
    }
    // A hero who stands against a wall leaves no room in the ring: the teleport then lands on the sample that came
    // nearest to the distance asked. Only a ring that misses the mesh altogether finds nothing, and sends the teleport
    // to an elite's spot. A crowded ring is the arena's shape, not a fault, so it is only a warning.
    Log::Warning(
        Format("No target teleport position satisfiying min distance from navmesh edge found, returning best found "
               "position: edge distance satisfaction: {0}%",
               best ? *best / minNavmeshEdgeDistance * 100 : 0));
    return best.has_value();
}

Vector3 NavMeshHelper::GetFreePosition(IEntityManager& entityManager, float newObjectRadius) {
    return FindFreePosition(entityManager, newObjectRadius, [this](int32_t) { return navMeshUniformSampler.Sample(); });
}

Vector3 NavMeshHelper::GetNearestFreePosition(Vector3 start, IEntityManager& entityManager, float minDistanceFromStart,
                                              float newObjectRadius) {
    // The ring is one diameter of the new object wide: a minimum of 3 and a radius of 1 search
    // between 3 and 5 from the start.
    diskSampler.Reset(start, minDistanceFromStart, 2 * newObjectRadius + minDistanceFromStart);
    return FindFreePosition(entityManager, newObjectRadius,
                            [this](int32_t index) { return diskSampler.SamplePosition(index); });
}

Vector3 NavMeshHelper::FindFreePosition(IEntityManager& entityManager, float newObjectRadius,
                                        const std::function<Vector3(int32_t)>& candidate) const {
    static constexpr float destructibleRadius = 2;

    Vector3 roomiest;
    std::optional<float> best;
    for (int32_t index = 0; index < Tries; ++index) {
        // Candidates are snapped to the mesh first, so the clearance is measured at the place that
        // would be returned. A snap can carry a point up to 5 away from where it was drawn.
        const auto point = Navigation::NearestPoint(candidate(index), 5);
        if (!point) continue;

        float clearance = 0;
        // Called for the distance alone, which starts the clearance that the obstacles then lower.
        // The yes or no is ignored, since the test below covers edges and obstacles together.
        IsAwayFromEdge(*point, newObjectRadius, clearance);
        KeepClearOf<DestructibleBehaviourComponent>(entityManager, *point, clearance,
                                                    [](const auto&) { return destructibleRadius; });
        KeepClearOf<ObjectiveComponent>(entityManager, *point, clearance,
                                        [](const auto& objective) { return objective.stats->ColliderRadius; });
        if (newObjectRadius <= clearance) return *point;
        if (!best || clearance > *best) {
            best = clearance;
            roomiest = *point;
        }
    }
    Log::Warning(Format("Didn't find free position, returning position with distance {0}", best.value_or(0)));
    return roomiest;
}

bool NavMeshHelper::TryGetObjectiveSpawnPosition(Vector3& position) {
    if (objectiveSpawnPositions.empty()) {
        Log::Error("The map contains no more objective spawns.");
        position = Vector3::Zero;
        return false;
    }
    const auto picked = objectiveSpawnPositions.begin() + RandomIndex(objectiveSpawnPositions);
    // Copied before the erase, which invalidates the iterator.
    position = *picked;
    objectiveSpawnPositions.erase(picked);
    return true;
}

Vector3 NavMeshHelper::GetHeistSpawnPosition() {
    std::vector<std::vector<SpawnSpot>::iterator> safes;
    for (auto spot = availableSpots.begin(); spot != availableSpots.end(); ++spot) {
        // The iterators stay valid because nothing is erased until one has been picked and its
        // position copied. Removing the last spot of the whole list turns later boss spawns to the
        // ring or the spawn line.
        if (spot->Id == HEIST_TAG) safes.push_back(spot);
    }
    if (safes.empty()) {
        Log::Error("The map contains no more heist spawns.");
        return Vector3::Zero;
    }
    const auto picked = GlobalRandom.Pick(safes);
    const Vector3 position = picked->Position;
    availableSpots.erase(picked);
    return position;
}

}  // namespace Tarnwick
