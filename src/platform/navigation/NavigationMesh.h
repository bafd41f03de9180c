// A baked navigation mesh and the queries on it. Private to this module; the crowd owns the current one.
#pragma once

#include <DetourNavMeshQuery.h>

#include <array>
#include <memory>
#include <span>

#include "platform/navigation/Navigation.h"

namespace Quorvel {

/// Detour takes a point as three floats.
inline float* Floats(Vector3& point) {
    return &point.x;
}
inline const float* Floats(const Vector3& point) {
    return &point.x;
}
inline Vector3 ToVector(const float* point) {
    return {point[0], point[1], point[2]};
}

class NavigationMesh {
public:
    using Polygon = std::vector<Vector2>;

    struct Location {
        dtPolyRef Polygon = 0;
        Vector3 Position;
    };

    /// A point asked about, within a distance, and what was found.
    struct Located {
        Vector3 Point;
        float MaxDistance = -1;
        std::optional<Location> Found;
    };

    /// Throws InvalidOperationException when no ground is left to walk on.
    NavigationMesh(const Polygon& outline, const std::vector<Polygon>& holes, float groundHeight, float clearance);

    /// The nearest point of the mesh within `maxDistance`, on the ground's height. The last two answers are kept: a
    /// wave's spawns each look from the hero's one position, and so do most queries of one frame. A polygon that the
    /// point is `known` to lie near, such as the one that the goal of an agent's last path lay in, is looked at before
    /// the mesh is searched; the answer is the same either way. So it is with `searched`, the caller's own record of
    /// the last search of the mesh that its lookups made: what a search finds depends on the point and the distance
    /// alone, so a lookup of that point again, which the shortcuts leave to the search, takes its answer from it.
    std::optional<Location> Locate(Vector3 point, float maxDistance, dtPolyRef known = 0,
                                   Located* searched = nullptr) const;
    /// Fills `path` with the polygons on the way and answers their number. Moves `goal` to the nearest point that can
    /// be reached. A goal in the start's own polygon needs no search: the way is that polygon alone.
    int FindPath(const Location& start, Location& goal, std::span<dtPolyRef> path) const;
    /// FindPath with every search made: the answer that FindPath must give.
    int SearchPath(const Location& start, Location& goal, std::span<dtPolyRef> path) const;
    /// The way of polygons that Detour's search finds from the start to the goal, bit for bit: the same costs between
    /// the middles of the edges crossed, the same heap, so the same order among equal costs, and the way to the polygon
    /// nearest the goal where the goal cannot be reached, cut as Detour cuts it where `path` has too little room. Read
    /// from the shapes of the polygons, where Detour looks each polygon, link and node up apart, and over nodes kept
    /// from search to search. Answers the polygons written; 0 from or to no polygon of the mesh.
    int SearchWay(const Location& start, const Location& goal, std::span<dtPolyRef> path) const;
    /// The next corners of the straight way from `position` along the polygons of `path` to `target`, as many as
    /// `corners` holds at most and none within a centimetre of the position: the corners that a Detour corridor finds,
    /// bit for bit, read from the shapes of the polygons, where Detour looks each polygon and its links up in the mesh.
    /// Answers their number; 0 for a path that does not begin in a polygon of the mesh.
    int FindCorners(Vector3 position, Vector3 target, std::span<const dtPolyRef> path,
                    std::span<Vector3> corners) const;

    std::optional<NavigationHit> Raycast(Vector3 from, Vector3 to) const;

    /// How far a straight walk over the mesh gets, and the polygons that it crosses, in order.
    struct Walk {
        /// As a part of the way from its start to its end: above 1 when the end lies in the last polygon crossed, and
        /// below it, or exactly 1, where a wall stops it. 0 when it does not begin in the polygon given.
        float Reached = 0;
        int Polygons = 0;
        /// Whether it crossed more polygons than the list had room for; those beyond are left out.
        bool Overflowed = false;
    };
    /// The walk that Detour's ray makes, bit for bit, over the shapes of the polygons, where Detour looks each polygon
    /// and its links up in the mesh.
    Walk CastRay(dtPolyRef start, Vector3 from, Vector3 to, std::span<dtPolyRef> crossed) const;
    std::optional<NavigationHit> NearestEdge(Vector3 point) const;
    NavigationTriangles Triangulate() const;

    float GroundHeight() const { return groundHeight; }
    /// Whether the point, in world x and z, lies in the polygon, as Detour's own moves and paths tell it.
    bool Contains(dtPolyRef polygon, Vector2 point) const;
    /// The height of the polygon's surface at the point, as Detour's moves tell it; `height` is left as it stands for
    /// a point that the polygon does not hold, as Detour leaves it.
    void HeightAt(dtPolyRef polygon, Vector3 point, float& height) const;
    dtNavMesh* Polygons() const { return mesh.get(); }
    dtNavMeshQuery* Query() const { return query.get(); }
    const dtQueryFilter* Filter() const { return &filter; }

private:
    std::optional<Location> Search(Vector3 point, float maxDistance, dtPolyRef known, Located* searched) const;
    std::optional<Location> SearchMesh(Vector3 point, float maxDistance) const;
    /// Contains, for a point that also lies clear of the polygon's edges.
    bool IsWellInside(dtPolyRef polygon, Vector2 point) const;

    /// Room for the edges of a polygon, in two groups of four.
    static constexpr int EdgeLanes = 8;
    static_assert(DT_VERTS_PER_POLYGON <= EdgeLanes);
    /// A polygon's corners, copied together: Detour keeps them apart from the polygon, each among all the corners of
    /// the mesh, and a test of the polygon that every agent's step and plan makes would wait on each in turn.
    struct Shape {
        dtPolyRef Polygon = 0;
        uint32_t Corners = 0;
        std::array<float, 3 * DT_VERTS_PER_POLYGON> Points;
        /// Whether its surface lies level, its corners and those of its detail all at `Height`: wherever it holds a
        /// point, the surface is then at that height, and Detour's search of its detail for the height finds just that.
        bool IsLevel = false;
        float Height = 0;
        /// The polygons across its edges, as many as it has, in the order of the mesh's links; a point that left a
        /// polygon mostly lies in one of them. The edge to each is the one from its corner of the same index in
        /// `NeighbourEdges` to the next corner.
        uint32_t NeighbourCount = 0;
        std::array<dtPolyRef, DT_VERTS_PER_POLYGON> Neighbours;
        std::array<uint8_t, DT_VERTS_PER_POLYGON> NeighbourEdges;
        /// Of each edge, the line along it, by the unit normal into the polygon and the normal's product with the edge:
        /// a point's distance inside the edge, in x and z, is `NormalX * x + NormalZ * z - Offset`. Past the last
        /// edge, and for an edge of no length, the distance is 1 everywhere.
        std::array<float, EdgeLanes> NormalX{};
        std::array<float, EdgeLanes> NormalZ{};
        std::array<float, EdgeLanes> Offset{};
        /// Detour's area and flags of the polygon, which its search's filter reads.
        uint8_t Area = 0;
        uint16_t Flags = 0;
    };
    /// Null for a reference that names no polygon of the mesh.
    const Shape* ShapeOf(dtPolyRef polygon) const;
    /// The point itself when the polygon holds it, else the nearest point of its edges; false for no polygon.
    bool ClosestOnBoundary(dtPolyRef polygon, Vector3 point, Vector3& closest) const;
    /// The ends of the edge from one polygon into the next, left and right as one walks across it; false when the
    /// polygons do not meet.
    bool Portal(dtPolyRef from, dtPolyRef to, Vector3& left, Vector3& right) const;
    /// The point's least distance inside the lines of the shape's edges, negative beyond one of them.
    static float NearestEdgeLine(const Shape& shape, Vector2 point);

    /// What the search knows of a polygon, by its index in the tile; `Mark` tells the nodes of the current search, so
    /// that a search clears nothing before it starts.
    struct SearchNode {
        float Cost = 0;
        float Total = 0;
        Vector3 Position;
        int32_t Parent = -1;
        uint32_t Mark = 0;
        uint8_t State = 0;
    };
    /// Pushes a node onto the open heap, or moves it up where it is, exactly as Detour's queue does.
    void RaiseInHeap(int32_t at, int32_t node) const;
    int32_t PopFromHeap() const;

    /// The mesh never changes: a new one is made instead.
    mutable std::array<Located, 2> located;
    mutable size_t nextLocated = 0;
    /// The polygon of the last point found by a search: most points asked about in a frame lie about the hero, and so
    /// most in the polygon of the one before.
    mutable dtPolyRef lastPolygon = 0;
    /// The polygon that the last ray started in: most rays start from the hero, a wave's spawns each with one, and
    /// the searches of their spots in between move the last polygon away.
    mutable dtPolyRef lastRayStart = 0;
    std::unique_ptr<dtNavMesh> mesh = std::make_unique<dtNavMesh>();
    /// By the polygon's index in the mesh's one tile.
    std::vector<Shape> shapes;
    mutable std::vector<SearchNode> searchNodes;
    mutable std::vector<int32_t> openHeap;
    mutable uint32_t searchMark = 0;
    /// Whether the mesh has no more polygons than Detour's query has nodes for a search, which then never runs out of
    /// them: a search of a larger mesh is left to Detour, whose answer then depends on the nodes it had.
    bool searchFitsPool = false;
    std::unique_ptr<dtNavMeshQuery> query = std::make_unique<dtNavMeshQuery>();
    dtQueryFilter filter;
    float groundHeight;
};

}  // namespace Quorvel
