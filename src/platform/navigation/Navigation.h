// Questions about the walkable ground of the active NavigationSurface. With no surface, nothing is found and nothing
// blocks. Distances are in metres.
#pragma once

#include <optional>
#include <vector>

#include "platform/math/Vector.h"

namespace Quorvel {

class NavigationAgent;

struct NavigationHit {
    Vector3 Position;
    /// Along the ground, from the point that was asked about.
    float Distance = 0;
};

struct NavigationTriangles {
    std::vector<Vector3> Vertices;
    /// Three for each triangle.
    std::vector<int32_t> Indices;
};

namespace Navigation {

bool HasMesh();
/// The nearest point of the mesh, if one lies within `maxDistance` along the ground. Height plays no part.
std::optional<Vector3> NearestPoint(Vector3 point, float maxDistance);
/// The same answer, for a point at or about where the agent stands: the ground under it is looked at before the mesh
/// is searched.
std::optional<Vector3> NearestPoint(Vector3 point, float maxDistance, const NavigationAgent& near);
/// Where a straight walk is stopped by the edge of the mesh; none when it arrives. A walk that starts more than a
/// metre off the mesh is stopped at its start.
std::optional<NavigationHit> Raycast(Vector3 from, Vector3 to);
/// The nearest point on an edge of the mesh; none for a point more than a metre off it.
std::optional<NavigationHit> NearestEdge(Vector3 point);
NavigationTriangles Triangulate();

}  // namespace Navigation
}  // namespace Quorvel
