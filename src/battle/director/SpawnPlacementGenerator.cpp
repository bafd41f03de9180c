/*
 * Turns a spawn style into a callback that hands out one placement per group member.
 * GetSpawnPlacement picks the origin, then a per-shape method fixes the centre, the facing and the
 * policy once, and the returned lambda works out a position on each call. Shaped positions end in
 * GetValidSpawnPlacement, which keeps them, moves them onto the navigation mesh or gives them up.
 * The lambdas for shapes capture this, so the generator has to outlive the callbacks it hands out.
 */
#include "battle/director/SpawnPlacementGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/world/NavMeshHelper.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/scene/Random.h"
#include "services/geometry/VectorUtils.h"

namespace Tarnwick {

namespace {

/// Shapes are laid out with these rounded turns, as the arenas were tuned with them.
constexpr float WholeTurn = 6.28f;
constexpr float HalfTurn = std::numbers::pi_v<float>;
// Pi divided by 180: an angle of 90 degrees becomes about 1.571.
constexpr float DegreesToRadians = 0.017453292f;

using VectorUtils::DirectionTo;
using VectorUtils::FlatDirectionTo;

// Unit vector on the ground plane: angle 0 points along +x and a quarter turn along +z. With y at
// 0, scaling it by a distance never changes the height.
Vector3 OnCircle(float angle) {
    return {std::cos(angle), 0, std::sin(angle)};
}

}  // namespace

// The three collaborators are kept as references and must outlive this object. noPlacement is
// built once here and copied out whenever a style has no layout of its own; it never skips a
// member and never names a place.
SpawnPlacementGenerator::SpawnPlacementGenerator(INavMeshLocator& navMeshLocator,
                                                 IBattleConfiguration& battleConfiguration, IPlayerLookup& playerLookup)
    : navMeshLocator(navMeshLocator),
      battleConfiguration(battleConfiguration),
      playerLookup(playerLookup),
      noPlacement([](bool) { return std::pair<bool, std::optional<Placement>>{false, std::nullopt}; }) {}

Vector3 SpawnPlacementGenerator::GetOriginPosition(ShapeSpawnOrigin origin, Vector3 defaultPosition) const {
    const Vector3 player = playerLookup.Position();
    // Enemies is dereferenced before the switch, so it has to be set even for origins that read no
    // distance from it.
    const IStageEnemiesDefinition& enemies = *battleConfiguration.Enemies;
    switch (origin) {
        case ShapeSpawnOrigin::Default: return defaultPosition;
        case ShapeSpawnOrigin::ElitePosition:
            return navMeshLocator.GetEliteSpawnPosition(player, enemies.MinSpawnDistance);
        case ShapeSpawnOrigin::RandomPosition: {
            Vector3 found;
            if (navMeshLocator.TryGetEnemySpawnPosition(player, enemies.SpawnDistance, enemies.MinSpawnDistance, false,
                                                        found)) {
                return found;
            }
            // When no random spot is found, the group is laid out around the hero, the same origin
            // as in the default case.
            return player;
        }
        default: return player;
    }
}

std::pair<bool, std::optional<Placement>> SpawnPlacementGenerator::GetValidSpawnPlacement(
    Placement placement, SpawnFailPolicy policy, bool canMoveOffNavmesh) const {
    // A member that may leave the mesh keeps its place exactly as computed, without any mesh
    // lookup.
    if (canMoveOffNavmesh) return {false, placement};
    Vector3 onMesh;
    if (navMeshLocator.TryGetNearestNavMeshPosition(placement.position, MAX_SNAP_DISTANCE, onMesh)) {
        return {false, Placement{onMesh, placement.orientation}};
    }
    // With no mesh within MAX_SNAP_DISTANCE, Skip drops the member. Any other policy keeps it but
    // returns no placement, so its place is chosen elsewhere.
    if (policy == SpawnFailPolicy::Skip) return {true, std::nullopt};
    return {false, std::nullopt};
}

Vector3 SpawnPlacementGenerator::SnapIf(bool snap, Vector3 position) const {
    Vector3 onMesh;
    // This overload takes no distance limit from here, unlike the search for single members. If it
    // finds nothing, the centre stays where it was.
    if (snap && navMeshLocator.TryGetNearestNavMeshPosition(position, onMesh)) return onMesh;
    return position;
}

SpawnPlacementSource SpawnPlacementGenerator::GetSpawnPlacement(const Ref<IEliteSpawnStyle>& spawnStyle,
                                                                int32_t enemiesCount, bool anyNavmeshOnlyEnemy,
                                                                Vector3 defaultPosition) {
    if (const auto preset = As<SpawnStyleUsePreset>(spawnStyle)) {
        const Vector3 spot = navMeshLocator.GetEliteSpawnPosition(
            playerLookup.Position(), battleConfiguration.Enemies->MinSpawnDistance, preset->OptionalPresetSpotId);
        // The spot is looked up once and captured by value, so each member gets the same position
        // and facing, and the canMoveOffNavmesh flag plays no part.
        return [spot](bool) {
            return std::pair<bool, std::optional<Placement>>{false, Placement{spot, Vector3::Forward}};
        };
    }
    const auto shaped = As<AShapedSpawnStyle>(spawnStyle);
    // A style that is neither a preset nor a shape, like a shape without a branch below, leaves
    // the choice of place to the spawn queue.
    if (!shaped) return noPlacement;
    const Vector3 origin = GetOriginPosition(shaped->Origin, defaultPosition);
    if (const auto line = As<SpawnStyleLine>(shaped)) {
        return LineSource(*line, enemiesCount, anyNavmeshOnlyEnemy, origin);
    }
    if (const auto arc = As<SpawnStyleCircleArc>(shaped)) return ArcSource(*arc, enemiesCount, origin);
    if (const auto disk = As<SpawnStyleDisk>(shaped)) return DiskSource(*disk, anyNavmeshOnlyEnemy, origin);
    if (const auto disk = As<SpawnStyleDiskNoOverlap>(shaped)) {
        return DiskNoOverlapSource(*disk, anyNavmeshOnlyEnemy, origin);
    }
    if (const auto box = As<SpawnStyleRandomBox>(shaped)) return BoxSource(*box, anyNavmeshOnlyEnemy, origin);
    return noPlacement;
}

SpawnPlacementSource SpawnPlacementGenerator::LineSource(const SpawnStyleLine& style, int32_t enemiesCount, bool snap,
                                                         Vector3 origin) {
    const Vector3 center = SnapIf(snap, origin + OnCircle(GlobalRandom.Value() * WholeTurn) * style.Distance);
    const Vector3 forward = FlatDirectionTo(center, playerLookup.Position(), Vector3::Forward);
    // A quarter turn of forward on the ground, so the line lies square to the hero's direction:
    // forward (0, 0, 1) gives across (1, 0, 0).
    const Vector3 across(forward.z, 0, -forward.x);
    const Vector3 lineStart = center + across * (style.Length / 2);
    const Vector3 lineEnd = center - across * (style.Length / 2);
    const SpawnFailPolicy policy = style.SpawnFailPolicy;
    // At least 1, since the callback divides by it and takes a remainder with it.
    const int32_t count = std::max(1, enemiesCount);
    // The counter lives inside the lambda, so a copy of the callback counts on by itself from the
    // value it was copied with.
    return [this, i = 0, count, lineStart, lineEnd, forward, policy](bool canMoveOffNavmesh) mutable {
        const int32_t k = i;
        i = (k + 1) % count;
        // Four members stand at 0, 0.25, 0.5 and 0.75 of the way from lineStart to lineEnd; a
        // fifth call wraps round to 0.
        const float t = std::clamp(static_cast<float>(k) / static_cast<float>(count), 0.0f, 1.0f);
        return GetValidSpawnPlacement({lineStart + (lineEnd - lineStart) * t, forward}, policy, canMoveOffNavmesh);
    };
}

SpawnPlacementSource SpawnPlacementGenerator::ArcSource(const SpawnStyleCircleArc& style, int32_t enemiesCount,
                                                        Vector3 origin) {
    const Vector3 offset = OnCircle(GlobalRandom.Value() * WholeTurn);
    const Vector3 circleCenter = origin + offset * style.CenterDistance;
    const Vector3 towardsPlayer = FlatDirectionTo(circleCenter, playerLookup.Position(), Vector3::Forward);
    const float arcRad = style.Angle * DegreesToRadians;
    // Starts half the arc before the hero's direction, so the arc opens around it. With Angle 90
    // and three members, they stand at -45, -15 and +15 degrees from that direction.
    const float startTheta = std::atan2(towardsPlayer.z, towardsPlayer.x) - arcRad / 2;
    const float radius = style.Radius;
    const SpawnFailPolicy policy = style.SpawnFailPolicy;
    const int32_t count = std::max(1, enemiesCount);
    return
        [this, i = 0, count, startTheta, arcRad, circleCenter, offset, radius, policy](bool canMoveOffNavmesh) mutable {
            const int32_t k = i;
            i = (k + 1) % count;
            const float theta = startTheta + static_cast<float>(k) / static_cast<float>(count) * arcRad;
            const Vector3 position = circleCenter + OnCircle(theta) * radius;
            // The hero's position is read anew on each call, so members placed later face where
            // the hero is by then, while the arc itself stays put.
            Vector3 facing = DirectionTo(position, playerLookup.Position()).WithY(0);
            // A member practically on top of the hero has no usable direction; it then faces from
            // the circle's centre back towards the origin.
            if (facing.LengthSquared() < 1e-4f) facing = -offset;
            return GetValidSpawnPlacement({position, facing}, policy, canMoveOffNavmesh);
        };
}

SpawnPlacementSource SpawnPlacementGenerator::DiskSource(const SpawnStyleDisk& style, bool snap, Vector3 origin) {
    const Vector3 diskCenter = SnapIf(snap, origin + OnCircle(GlobalRandom.Value() * HalfTurn) * style.CenterDistance);
    const Vector3 forward =
        FlatDirectionTo(diskCenter, playerLookup.Position(), FlatDirectionTo(diskCenter, origin, Vector3::Forward));
    const float radius = style.Radius;
    const SpawnFailPolicy policy = style.SpawnFailPolicy;
    return [this, diskCenter, forward, radius, policy](bool canMoveOffNavmesh) {
        const float angle = GlobalRandom.Value() * HalfTurn;
        // The square root evens out the density, as area grows with the square of the radius: a
        // draw of 0.25 gives half the radius, and that inner part holds a quarter of the area.
        const float distance = radius * std::sqrt(GlobalRandom.Value());
        return GetValidSpawnPlacement({diskCenter + OnCircle(angle) * distance, forward}, policy, canMoveOffNavmesh);
    };
}

SpawnPlacementSource SpawnPlacementGenerator::DiskNoOverlapSource(const SpawnStyleDiskNoOverlap& style, bool snap,
                                                                  Vector3 origin) {
    const float angle = GlobalRandom.Value() * HalfTurn;
    const Vector3 center = SnapIf(snap, origin + OnCircle(angle) * style.CenterDistance);
    // The angle is kept in a local because the fallback facing needs it too: it points from the
    // centre back towards the origin.
    const Vector3 forward = FlatDirectionTo(center, playerLookup.Position(), -OnCircle(angle));
    circlesInDiskPositionsSampler.Reset(center, style.OffsetRadius);
    const SpawnFailPolicy policy = style.SpawnFailPolicy;
    return [this, forward, policy](bool canMoveOffNavmesh) {
        // The position comes from the shared sampler and not from captured values, so the callback
        // follows whichever centre and radius the last Reset gave.
        const Vector3 position = circlesInDiskPositionsSampler.SampleNext();
        return GetValidSpawnPlacement({position, forward}, policy, canMoveOffNavmesh);
    };
}

SpawnPlacementSource SpawnPlacementGenerator::BoxSource(const SpawnStyleRandomBox& style, bool snap, Vector3 origin) {
    const Vector3 lineCenter = SnapIf(snap, origin + OnCircle(GlobalRandom.Value() * WholeTurn) * style.Distance);
    const Vector3 forward = FlatDirectionTo(lineCenter, playerLookup.Position(), Vector3::Forward);
    const Vector3 perpendicular(forward.z, 0, -forward.x);
    const float length = style.Length;
    const float thickness = style.Thickness;
    const SpawnFailPolicy policy = style.SpawnFailPolicy;
    return [this, lineCenter, forward, perpendicular, length, thickness, policy](bool canMoveOffNavmesh) {
        // Both draws are centred on zero: with Length 10 and Thickness 2, a member stands up to 5
        // to either side of the centre and up to 1 before or behind it.
        const float u = GlobalRandom.Range(-0.5f, 0.5f);
        const float v = GlobalRandom.Range(-0.5f, 0.5f);
        const Vector3 position = lineCenter + perpendicular * (u * length) + forward * (v * thickness);
        return GetValidSpawnPlacement({position, forward}, policy, canMoveOffNavmesh);
    };
}

}  // namespace Tarnwick
