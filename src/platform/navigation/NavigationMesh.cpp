#include "platform/navigation/NavigationMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "runtime/Errors.h"

namespace Quorvel {
namespace {

constexpr float FinestCell = 0.2f;
constexpr float MaxCellsAcross = 800;
constexpr float CellHeight = 0.1f;
constexpr int HeadroomCells = 20;
constexpr float OffMeshTolerance = 1;
constexpr unsigned char OutsideArea = 1;
/// The polygons a ray may cross and still tell the one it ends in; a ray across the 80 m arena crosses a few dozen.
constexpr size_t MaxRayPolygons = 256;
/// The edges of a way that the search for its corners keeps for its returns to the funnel's apex: the few corners
/// looked for lie within the first few dozen.
constexpr int KeptEdges = 64;
/// Far beyond the error of the tests for which side of an edge a point lies on.
constexpr float EdgeClearance = 1e-3f;

bool IsFinite(Vector3 point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

void Require(bool succeeded, const char* step) {
    if (!succeeded) throw InvalidOperationException(std::string("The navigation mesh could not be baked: ") + step);
}

template <class T>
auto Owned(T* allocated, void (*free)(T*)) {
    return std::unique_ptr<T, void (*)(T*)>(allocated, free);
}

/// Turns flat ground into polygons. The ground's top lies at the surface's height.
class Baker {
public:
    Baker(const NavigationMesh::Polygon& outline, float groundHeight) {
        Require(outline.size() >= 3, "its outline has fewer than three corners");
        low = high = Vector3::FromXZ(outline.front());
        for (const Vector2 corner : outline) {
            low = Vector3::Min(low, Vector3::FromXZ(corner));
            high = Vector3::Max(high, Vector3::FromXZ(corner));
        }
        low.y = groundHeight - CellHeight;
        high.y = groundHeight + 1;
        cell = std::max(FinestCell, std::max(high.x - low.x, high.z - low.z) / MaxCellsAcross);

        LayGround();
        Mark(outline, RC_WALKABLE_AREA);
        std::replace(ground->areas, ground->areas + ground->spanCount, OutsideArea, RC_NULL_AREA);
    }

    void Mark(const NavigationMesh::Polygon& polygon, unsigned char area) {
        std::vector<Vector3> corners;
        for (const Vector2 corner : polygon) corners.push_back(Vector3::FromXZ(corner));
        // Despite its name this tests each cell by crossings, which suits concave polygons too.
        rcMarkConvexPolyArea(&context, Floats(corners.front()), static_cast<int>(corners.size()), low.y, high.y, area,
                             *ground);
    }

    void BuildInto(dtNavMesh& mesh, float clearance) {
        constexpr int SmallestIslandCells = 64;
        constexpr int MergedRegionCells = 400;
        constexpr float EdgeErrorCells = 1.3f;

        const auto contours = Owned(rcAllocContourSet(), rcFreeContourSet);
        const auto polygons = Owned(rcAllocPolyMesh(), rcFreePolyMesh);
        Require(rcErodeWalkableArea(&context, Math::CeilToInt(clearance / cell), *ground), "erosion");
        Require(rcBuildDistanceField(&context, *ground), "distances");
        Require(rcBuildRegions(&context, *ground, 0, SmallestIslandCells, MergedRegionCells), "regions");
        Require(rcBuildContours(&context, *ground, EdgeErrorCells, 0, *contours), "contours");
        Require(contours->nconts > 0, "no ground is left to walk on");
        Require(rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *polygons), "polygons");
        std::fill_n(polygons->flags, polygons->npolys, 1);
        Pack(*polygons, mesh);
    }

private:
    void LayGround() {
        int width = 0;
        int depth = 0;
        rcCalcGridSize(Floats(low), Floats(high), cell, &width, &depth);
        rcHeightfield field;
        Require(rcCreateHeightfield(&context, field, width, depth, Floats(low), Floats(high), cell, CellHeight),
                "grid");
        for (int z = 0; z < depth; ++z) {
            for (int x = 0; x < width; ++x) rcAddSpan(&context, field, x, z, 0, 1, OutsideArea, 1);
        }
        Require(rcBuildCompactHeightfield(&context, HeadroomCells, 1, field, *ground), "ground");
    }

    void Pack(const rcPolyMesh& polygons, dtNavMesh& mesh) const {
        dtNavMeshCreateParams params{};
        params.verts = polygons.verts;
        params.vertCount = polygons.nverts;
        params.polys = polygons.polys;
        params.polyAreas = polygons.areas;
        params.polyFlags = polygons.flags;
        params.polyCount = polygons.npolys;
        params.nvp = polygons.nvp;
        params.walkableHeight = HeadroomCells * CellHeight;
        params.walkableClimb = CellHeight;
        params.cs = cell;
        params.ch = CellHeight;
        params.buildBvTree = true;
        rcVcopy(params.bmin, polygons.bmin);
        rcVcopy(params.bmax, polygons.bmax);

        unsigned char* data = nullptr;
        int size = 0;
        Require(dtCreateNavMeshData(&params, &data, &size), "packing");
        Require(dtStatusSucceed(mesh.init(data, size, DT_TILE_FREE_DATA)), "loading");
    }

    rcContext context{false};
    std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> ground =
        Owned(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    Vector3 low;
    Vector3 high;
    float cell = FinestCell;
};

}  // namespace

NavigationMesh::NavigationMesh(const Polygon& outline, const std::vector<Polygon>& holes, float groundHeight,
                               float clearance)
    : groundHeight(groundHeight) {
    constexpr int SearchNodes = 4096;

    Baker baker(outline, groundHeight);
    for (const Polygon& hole : holes) baker.Mark(hole, RC_NULL_AREA);
    baker.BuildInto(*mesh, clearance);
    Require(dtStatusSucceed(query->init(mesh.get(), SearchNodes)), "queries");

    const dtMeshTile& tile = *std::as_const(*mesh).getTile(0);
    const dtPolyRef base = mesh->getPolyRefBase(&tile);
    shapes.resize(static_cast<size_t>(tile.header->polyCount));
    for (size_t index = 0; index < shapes.size(); ++index) {
        const dtPoly& polygon = tile.polys[index];
        Shape& shape = shapes[index];
        shape.Polygon = base | static_cast<dtPolyRef>(index);
        shape.Corners = polygon.vertCount;
        shape.Area = polygon.getArea();
        shape.Flags = polygon.flags;
        for (int i = 0; i < polygon.vertCount; ++i) dtVcopy(&shape.Points[3 * i], &tile.verts[3 * polygon.verts[i]]);
        shape.Height = shape.Points[1];
        shape.IsLevel = true;
        for (int i = 0; i < polygon.vertCount; ++i) shape.IsLevel &= shape.Points[3 * i + 1] == shape.Height;
        const dtPolyDetail& detail = tile.detailMeshes[index];
        for (unsigned int i = 0; i < detail.vertCount; ++i) {
            shape.IsLevel &= tile.detailVerts[3 * (detail.vertBase + i) + 1] == shape.Height;
        }
        // The polygon is convex: a normal that points away from its centre is turned round.
        Vector2 centre;
        for (int i = 0; i < polygon.vertCount; ++i) centre += Vector2{shape.Points[3 * i], shape.Points[3 * i + 2]};
        centre /= static_cast<float>(std::max<int>(polygon.vertCount, 1));
        shape.Offset.fill(-1);
        int edges = 0;
        for (int i = 0; i < polygon.vertCount; ++i) {
            const int next = (i + 1) % polygon.vertCount;
            const Vector2 from{shape.Points[3 * i], shape.Points[3 * i + 2]};
            const Vector2 edge = Vector2{shape.Points[3 * next], shape.Points[3 * next + 2]} - from;
            if (edge.Length() < EdgeClearance) continue;
            Vector2 normal = Vector2{edge.y, -edge.x}.Normalized();
            if (Vector2::Dot(normal, centre - from) < 0) normal = -normal;
            shape.NormalX[i] = normal.x;
            shape.NormalZ[i] = normal.y;
            shape.Offset[i] = Vector2::Dot(normal, from);
            ++edges;
        }
        // A polygon of no area is left to the crossing test: every point lies on its first line.
        if (edges < 3) shape.NormalX[0] = shape.NormalZ[0] = shape.Offset[0] = 0;
        // In the order in which Detour's own walks along a path meet them.
        for (unsigned int link = polygon.firstLink; link != DT_NULL_LINK; link = tile.links[link].next) {
            if (shape.NeighbourCount == shape.Neighbours.size()) break;
            shape.NeighbourEdges[shape.NeighbourCount] = tile.links[link].edge;
            shape.Neighbours[shape.NeighbourCount++] = tile.links[link].ref;
        }
    }
    searchNodes.resize(shapes.size());
    openHeap.reserve(shapes.size());
    searchFitsPool = shapes.size() <= static_cast<size_t>(SearchNodes);
}

const NavigationMesh::Shape* NavigationMesh::ShapeOf(dtPolyRef polygon) const {
    const size_t index = mesh->decodePolyIdPoly(polygon);
    return index < shapes.size() && shapes[index].Polygon == polygon ? &shapes[index] : nullptr;
}

std::optional<NavigationMesh::Location> NavigationMesh::Locate(Vector3 point, float maxDistance, dtPolyRef known,
                                                               Located* searched) const {
    if (!std::isfinite(point.x + point.z)) return {};
    point.y = groundHeight;
    for (const Located& kept : located) {
        if (kept.MaxDistance == maxDistance && kept.Point == point) return kept.Found;
    }
    Located& answer = located[std::exchange(nextLocated, (nextLocated + 1) % located.size())];
    answer = {point, maxDistance, Search(point, maxDistance, known, searched)};
    return answer.Found;
}

std::optional<NavigationMesh::Location> NavigationMesh::Search(Vector3 point, float maxDistance, dtPolyRef known,
                                                               Located* searched) const {
    // A point inside a polygon is itself the nearest point of the mesh, and that polygon the only one under it. On an
    // edge or a corner it lies in the polygons beyond too, and which of them is answered depends on the searches made
    // before: only for a point clear of the edges is the known polygon the one that they find.
    if (maxDistance >= 0 && known && IsWellInside(known, point.XZ())) {
        lastPolygon = known;
        return Location{known, point};
    }
    if (maxDistance >= 0 && lastPolygon && Contains(lastPolygon, point.XZ())) return Location{lastPolygon, point};
    // A point that left the known polygon mostly went over into one beside it; clear of that one's edges it is the
    // polygon that the search below would find, at the point itself, at no distance.
    if (const Shape* around = maxDistance >= 0 && known ? ShapeOf(known) : nullptr) {
        for (uint32_t i = 0; i < around->NeighbourCount; ++i) {
            const dtPolyRef beside = around->Neighbours[i];
            if (IsWellInside(beside, point.XZ())) {
                lastPolygon = beside;
                return Location{beside, point};
            }
        }
    }
    if (!searched) return SearchMesh(point, maxDistance);
    if (searched->Point != point || searched->MaxDistance != maxDistance) {
        *searched = {point, maxDistance, SearchMesh(point, maxDistance)};
    } else if (searched->Found) {
        lastPolygon = searched->Found->Polygon;
    }
    return searched->Found;
}

std::optional<NavigationMesh::Location> NavigationMesh::SearchMesh(Vector3 point, float maxDistance) const {
    // Most points lie on the mesh or close to it, and a small box holds few polygons.
    for (float reach = 0.25f;; reach *= 8) {
        reach = std::min(reach, maxDistance);
        Location found;
        query->findNearestPoly(Floats(point), Floats(Vector3{reach, 1, reach}), &filter, &found.Polygon,
                               Floats(found.Position));
        found.Position.y = groundHeight;
        if (found.Polygon && Vector3::Distance(point, found.Position) <= reach + 1e-4f) {
            lastPolygon = found.Polygon;
            return found;
        }
        if (!(reach < maxDistance)) return {};
    }
}

float NavigationMesh::NearestEdgeLine(const Shape& shape, Vector2 point) {
    using Lanes = float __attribute__((ext_vector_type(4)));
    const auto lanes = [](const std::array<float, EdgeLanes>& values, int first) {
        Lanes loaded;
        __builtin_memcpy(&loaded, values.data() + first, sizeof(loaded));
        return loaded;
    };
    const auto inside = [&](int first) {
        return lanes(shape.NormalX, first) * point.x + lanes(shape.NormalZ, first) * point.y -
               lanes(shape.Offset, first);
    };
    const Lanes distances = __builtin_elementwise_min(inside(0), inside(4));
    return std::min(std::min(distances[0], distances[1]), std::min(distances[2], distances[3]));
}

bool NavigationMesh::Contains(dtPolyRef polygon, Vector2 point) const {
    const Shape* shape = ShapeOf(polygon);
    if (!shape) return false;
    // A point well inside every edge, or well outside one, is answered by its distances from the edges' lines, as
    // Detour's crossing test would answer it: its rounding is far finer than the clearance. Only a point near an edge
    // is left to the test itself, whose divisions every agent's step would otherwise wait on.
    const float nearest = NearestEdgeLine(*shape, point);
    if (nearest > EdgeClearance) return true;
    if (nearest < -EdgeClearance) return false;
    const Vector3 at = Vector3::FromXZ(point, groundHeight);
    return dtPointInPolygon(Floats(at), shape->Points.data(), static_cast<int>(shape->Corners));
}

void NavigationMesh::HeightAt(dtPolyRef polygon, Vector3 point, float& height) const {
    const Shape* shape = ShapeOf(polygon);
    if (shape && shape->IsLevel) {
        if (Contains(polygon, point.XZ())) height = shape->Height;
        return;
    }
    query->getPolyHeight(polygon, Floats(point), &height);
}

bool NavigationMesh::IsWellInside(dtPolyRef polygon, Vector2 point) const {
    // No edge is nearer a point than the edge's line, and edges too short to have a line of their own lie within a
    // few of their length of the ends of those that have: a point this far inside every line is inside and clear of
    // every edge, and one beyond a line is outside, as the test by the edges below answers.
    constexpr float ClearOfEveryEdge = 10 * EdgeClearance;
    const Shape* shape = ShapeOf(polygon);
    if (!shape) return false;
    const float nearest = NearestEdgeLine(*shape, point);
    if (nearest > ClearOfEveryEdge) return true;
    if (nearest < -EdgeClearance) return false;
    std::array<float, DT_VERTS_PER_POLYGON> edgeDistances;
    std::array<float, DT_VERTS_PER_POLYGON> alongEdges;
    const Vector3 at = Vector3::FromXZ(point, groundHeight);
    const auto corners = static_cast<int>(shape->Corners);
    if (!dtDistancePtPolyEdgesSqr(Floats(at), shape->Points.data(), corners, edgeDistances.data(), alongEdges.data())) {
        return false;
    }
    return std::all_of(edgeDistances.begin(), edgeDistances.begin() + corners,
                       [](float distanceSqr) { return distanceSqr > EdgeClearance * EdgeClearance; });
}

int NavigationMesh::FindPath(const Location& start, Location& goal, std::span<dtPolyRef> path) const {
    // The search below finds this too, by the ray or by its own first step, which ends where the start's polygon is
    // the goal's; and the goal, in that polygon, is reached as it stands.
    if (start.Polygon && start.Polygon == goal.Polygon && !path.empty()) {
        path[0] = start.Polygon;
        return 1;
    }
    return SearchPath(start, goal, path);
}

int NavigationMesh::SearchPath(const Location& start, Location& goal, std::span<dtPolyRef> path) const {
    const auto capacity = static_cast<int>(path.size());
    int length = 0;

    // A search measures between the middles of edges, and would bend a way that is straight.
    const Walk straight = CastRay(start.Polygon, start.Position, goal.Position, path);
    length = straight.Polygons;
    if (straight.Reached >= 1 && length > 0 && path[length - 1] == goal.Polygon) return length;

    if (searchFitsPool) {
        length = SearchWay(start, goal, path);
    } else {
        query->findPath(start.Polygon, goal.Polygon, Floats(start.Position), Floats(goal.Position), &filter,
                        path.data(), &length, capacity);
    }
    if (length > 0 && path[length - 1] != goal.Polygon) {
        const Vector3 wanted = goal.Position;
        goal.Polygon = path[length - 1];
        query->closestPointOnPoly(goal.Polygon, Floats(wanted), Floats(goal.Position), nullptr);
    }
    return length;
}

int NavigationMesh::SearchWay(const Location& start, const Location& goal, std::span<dtPolyRef> path) const {
    // Detour's search weighs the way left a little short of its length.
    constexpr float HeuristicScale = 0.999f;
    constexpr uint8_t Open = 1;
    constexpr uint8_t Closed = 2;

    const Shape* first = ShapeOf(start.Polygon);
    if (!first || !ShapeOf(goal.Polygon) || !IsFinite(start.Position) || !IsFinite(goal.Position) || path.empty()) {
        return 0;
    }
    if (start.Polygon == goal.Polygon) {
        path[0] = start.Polygon;
        return 1;
    }
    if (++searchMark == 0) {
        for (SearchNode& node : searchNodes) node.Mark = 0;
        searchMark = 1;
    }
    const auto indexOf = [this](dtPolyRef polygon) { return static_cast<int32_t>(mesh->decodePolyIdPoly(polygon)); };
    const auto cost = [this](const Vector3& from, const Vector3& to, const Shape& across) {
        return dtVdist(Floats(from), Floats(to)) * filter.getAreaCost(across.Area);
    };
    const float* goalPoint = Floats(goal.Position);
    const int32_t goalIndex = indexOf(goal.Polygon);

    openHeap.clear();
    const int32_t startIndex = indexOf(start.Polygon);
    SearchNode& startNode = searchNodes[static_cast<size_t>(startIndex)];
    startNode = {0, dtVdist(Floats(start.Position), goalPoint) * HeuristicScale, start.Position, -1, searchMark, Open};
    openHeap.push_back(startIndex);
    int32_t nearest = startIndex;
    float nearestLeft = startNode.Total;

    while (!openHeap.empty()) {
        const int32_t best = PopFromHeap();
        SearchNode& bestNode = searchNodes[static_cast<size_t>(best)];
        bestNode.State = static_cast<uint8_t>((bestNode.State & ~Open) | Closed);
        if (best == goalIndex) {
            nearest = best;
            break;
        }
        const Shape& shape = shapes[static_cast<size_t>(best)];
        const dtPolyRef parent = bestNode.Parent >= 0 ? shapes[static_cast<size_t>(bestNode.Parent)].Polygon : 0;
        for (uint32_t i = 0; i < shape.NeighbourCount; ++i) {
            const dtPolyRef neighbour = shape.Neighbours[i];
            if (!neighbour || neighbour == parent) continue;
            const int32_t next = indexOf(neighbour);
            const Shape& beyond = shapes[static_cast<size_t>(next)];
            if (!(beyond.Flags & filter.getIncludeFlags()) || (beyond.Flags & filter.getExcludeFlags())) continue;

            SearchNode& node = searchNodes[static_cast<size_t>(next)];
            if (node.Mark != searchMark) node = {.Mark = searchMark};
            // First met, a polygon stands at the middle of the edge crossed into it, by the first link to it.
            if (node.State == 0) {
                Vector3 left;
                Vector3 right;
                if (Portal(shape.Polygon, neighbour, left, right)) {
                    node.Position = {(left.x + right.x) * 0.5f, (left.y + right.y) * 0.5f, (left.z + right.z) * 0.5f};
                }
            }
            const float step = cost(bestNode.Position, node.Position, shape);
            float total = 0;
            float left = 0;
            float reached = 0;
            if (next == goalIndex) {
                reached = bestNode.Cost + step + cost(node.Position, goal.Position, beyond);
                total = reached;
            } else {
                reached = bestNode.Cost + step;
                left = dtVdist(Floats(node.Position), goalPoint) * HeuristicScale;
                total = reached + left;
            }
            if ((node.State & (Open | Closed)) && total >= node.Total) continue;

            node.Parent = best;
            node.State = static_cast<uint8_t>(node.State & ~Closed);
            node.Cost = reached;
            node.Total = total;
            if (node.State & Open) {
                const auto at = std::find(openHeap.begin(), openHeap.end(), next);
                RaiseInHeap(static_cast<int32_t>(at - openHeap.begin()), next);
            } else {
                node.State |= Open;
                openHeap.push_back(next);
                RaiseInHeap(static_cast<int32_t>(openHeap.size()) - 1, next);
            }
            if (left < nearestLeft) {
                nearestLeft = left;
                nearest = next;
            }
        }
    }

    // The way back from the polygon reached, cut to the room there is from its start.
    int length = 0;
    for (int32_t node = nearest; node >= 0; node = searchNodes[static_cast<size_t>(node)].Parent) ++length;
    int32_t node = nearest;
    const auto capacity = static_cast<int>(path.size());
    for (int skipped = length; skipped > capacity; --skipped) node = searchNodes[static_cast<size_t>(node)].Parent;
    const int written = std::min(length, capacity);
    for (int i = written - 1; i >= 0; --i) {
        path[static_cast<size_t>(i)] = shapes[static_cast<size_t>(node)].Polygon;
        node = searchNodes[static_cast<size_t>(node)].Parent;
    }
    return written;
}

void NavigationMesh::RaiseInHeap(int32_t at, int32_t node) const {
    const float total = searchNodes[static_cast<size_t>(node)].Total;
    while (at > 0) {
        const int32_t parent = (at - 1) / 2;
        const int32_t above = openHeap[static_cast<size_t>(parent)];
        if (!(searchNodes[static_cast<size_t>(above)].Total > total)) break;
        openHeap[static_cast<size_t>(at)] = above;
        at = parent;
    }
    openHeap[static_cast<size_t>(at)] = node;
}

int32_t NavigationMesh::PopFromHeap() const {
    // The last node fills the hole that the top leaves, sunk down the path of the smaller children to the bottom and
    // raised from there.
    const int32_t top = openHeap.front();
    const int32_t last = openHeap.back();
    openHeap.pop_back();
    const auto size = static_cast<int32_t>(openHeap.size());
    if (size == 0) return top;
    int32_t at = 0;
    for (int32_t child = 1; child < size; child = 2 * at + 1) {
        if (child + 1 < size && searchNodes[static_cast<size_t>(openHeap[static_cast<size_t>(child)])].Total >
                                    searchNodes[static_cast<size_t>(openHeap[static_cast<size_t>(child + 1)])].Total) {
            ++child;
        }
        openHeap[static_cast<size_t>(at)] = openHeap[static_cast<size_t>(child)];
        at = child;
    }
    RaiseInHeap(at, last);
    return top;
}

NavigationMesh::Walk NavigationMesh::CastRay(dtPolyRef start, Vector3 from, Vector3 to,
                                             std::span<dtPolyRef> crossed) const {
    Walk walk;
    const Shape* shape = ShapeOf(start);
    if (!shape || !IsFinite(from) || !IsFinite(to)) return walk;
    while (shape) {
        float enters = 0;
        float leaves = 0;
        int enteredBy = 0;
        int leftBy = 0;
        if (!dtIntersectSegmentPoly2D(Floats(from), Floats(to), shape->Points.data(), static_cast<int>(shape->Corners),
                                      enters, leaves, enteredBy, leftBy)) {
            return walk;
        }
        if (leaves > walk.Reached) walk.Reached = leaves;
        if (walk.Polygons < static_cast<int>(crossed.size())) {
            crossed[static_cast<size_t>(walk.Polygons++)] = shape->Polygon;
        } else {
            walk.Overflowed = true;
        }
        // It ends in this polygon.
        if (leftBy < 0) {
            walk.Reached = std::numeric_limits<float>::max();
            return walk;
        }
        // Across the edge that it leaves by, or into the wall there.
        const Shape* next = nullptr;
        for (uint32_t i = 0; i < shape->NeighbourCount && !next; ++i) {
            if (shape->NeighbourEdges[i] == leftBy) next = ShapeOf(shape->Neighbours[i]);
        }
        shape = next;
    }
    return walk;
}

bool NavigationMesh::ClosestOnBoundary(dtPolyRef polygon, Vector3 point, Vector3& closest) const {
    if (!ShapeOf(polygon)) return false;
    if (Contains(polygon, point.XZ())) {
        closest = point;
        return true;
    }
    return dtStatusSucceed(query->closestPointOnPolyBoundary(polygon, Floats(point), Floats(closest)));
}

bool NavigationMesh::Portal(dtPolyRef from, dtPolyRef to, Vector3& left, Vector3& right) const {
    const Shape* shape = ShapeOf(from);
    if (!shape || !ShapeOf(to)) return false;
    for (uint32_t i = 0; i < shape->NeighbourCount; ++i) {
        if (shape->Neighbours[i] != to) continue;
        const uint32_t edge = shape->NeighbourEdges[i];
        left = ToVector(&shape->Points[3 * edge]);
        right = ToVector(&shape->Points[3 * ((edge + 1) % shape->Corners)]);
        return true;
    }
    return false;
}

int NavigationMesh::FindCorners(Vector3 position, Vector3 target, std::span<const dtPolyRef> path,
                                std::span<Vector3> corners) const {
    // Nearer to the position than this, a corner is passed.
    constexpr float PassedCorner = 0.01f;
    // Nearer to the first edge than this, the start is taken to be on it.
    constexpr float OnFirstEdge = 0.001f;

    if (path.empty() || corners.empty() || !path.front() || !IsFinite(position) || !IsFinite(target)) return 0;
    Vector3 start;
    Vector3 end;
    if (!ClosestOnBoundary(path.front(), position, start) || !ClosestOnBoundary(path.back(), target, end)) return 0;

    // The funnel: the way is pulled straight from its apex through the edges between the polygons, a corner made
    // wherever one side of the funnel crosses the other. A point on the last one counts once; the way ends once the
    // list is full or the target reached.
    int count = 0;
    const auto append = [&](Vector3 point, bool isEnd) {
        if (count > 0 && dtVequal(Floats(corners[count - 1]), Floats(point))) return true;
        corners[count++] = point;
        return count < static_cast<int>(corners.size()) && !isEnd;
    };
    const auto size = static_cast<int>(path.size());
    const auto finish = [&] {
        int passed = 0;
        while (passed < count &&
               dtVdist2DSqr(Floats(corners[passed]), Floats(position)) <= PassedCorner * PassedCorner) {
            ++passed;
        }
        std::copy(corners.begin() + passed, corners.begin() + count, corners.begin());
        return count - passed;
    };
    if (!append(start, false)) return finish();

    Vector3 apex = start;
    Vector3 funnelLeft = apex;
    Vector3 funnelRight = apex;
    int apexIndex = 0;
    int leftIndex = 0;
    int rightIndex = 0;
    // Null where that side of the funnel rests on the target.
    dtPolyRef leftPolygon = path.front();
    dtPolyRef rightPolygon = path.front();
    // The first edges between the polygons, left and right, as far as the funnel has been.
    struct Edge {
        std::array<float, 3> Left;
        std::array<float, 3> Right;
    };
    std::array<Edge, KeptEdges> portals;
    int portalsKnown = 0;
    for (int i = 0; i < size && size > 1; ++i) {
        Vector3 left;
        Vector3 right;
        if (i + 1 < size) {
            // The funnel goes back to its apex at every corner, and so over the same edges again.
            if (i < portalsKnown) {
                left = ToVector(portals[static_cast<size_t>(i)].Left.data());
                right = ToVector(portals[static_cast<size_t>(i)].Right.data());
            } else if (Portal(path[i], path[i + 1], left, right)) {
                if (i < KeptEdges) {
                    portals[static_cast<size_t>(portalsKnown++)] = {{left.x, left.y, left.z},
                                                                    {right.x, right.y, right.z}};
                }
            } else {
                // The path breaks off: it ends at the nearest point to the target of the polygon reached.
                if (ClosestOnBoundary(path[i], target, end)) append(end, false);
                return finish();
            }
            float along = 0;
            if (i == 0 &&
                dtDistancePtSegSqr2D(Floats(apex), Floats(left), Floats(right), along) < OnFirstEdge * OnFirstEdge) {
                continue;
            }
        } else {
            left = right = end;
        }
        const dtPolyRef beyond = i + 1 < size ? path[i + 1] : 0;
        // Each side of the funnel in turn, the right and then the left, whose turns are the right's mirrored (the sign
        // of the areas, exactly negated, flips which way a turn counts as inward).
        enum class Step { On, Turned, Full };
        const auto narrow = [&](float sign, const Vector3& edge, Vector3& side, dtPolyRef& sidePolygon, int& sideIndex,
                                const Vector3& other, dtPolyRef otherPolygon, int otherIndex) {
            if (!(sign * dtTriArea2D(Floats(apex), Floats(side), Floats(edge)) <= 0)) return Step::On;
            if (dtVequal(Floats(apex), Floats(side)) ||
                sign * dtTriArea2D(Floats(apex), Floats(other), Floats(edge)) > 0) {
                side = edge;
                sidePolygon = beyond;
                sideIndex = i;
                return Step::On;
            }
            // This side crossed the other: the other's end is a corner, the funnel's new apex.
            apex = other;
            apexIndex = otherIndex;
            if (!append(apex, !otherPolygon)) return Step::Full;
            funnelLeft = funnelRight = apex;
            leftIndex = rightIndex = apexIndex;
            i = apexIndex;
            return Step::Turned;
        };
        Step step = narrow(1, right, funnelRight, rightPolygon, rightIndex, funnelLeft, leftPolygon, leftIndex);
        if (step == Step::On) {
            step = narrow(-1, left, funnelLeft, leftPolygon, leftIndex, funnelRight, rightPolygon, rightIndex);
        }
        if (step == Step::Full) return finish();
    }
    append(end, true);
    return finish();
}

std::optional<NavigationHit> NavigationMesh::Raycast(Vector3 from, Vector3 to) const {
    const auto start = Locate(from, OffMeshTolerance, lastRayStart);
    if (!start) return NavigationHit{from, 0};
    lastRayStart = start->Polygon;

    const Vector3 end = to.WithY(groundHeight);
    std::array<dtPolyRef, MaxRayPolygons> crossed;
    const Walk walk = CastRay(start->Polygon, start->Position, end, crossed);
    if (walk.Reached >= 1) {
        // The last polygon crossed holds the end, unless the list ran out of room on the way, and the next search
        // looks there first: a wave tries each demon's spot with a ray from the hero, then places the demon on it.
        if (!walk.Overflowed && walk.Polygons > 0) lastPolygon = crossed[static_cast<size_t>(walk.Polygons) - 1];
        return {};
    }

    const Vector3 stop = Vector3::Lerp(start->Position, end, walk.Reached);
    return NavigationHit{stop, Vector2::Distance(from.XZ(), stop.XZ())};
}

std::optional<NavigationHit> NavigationMesh::NearestEdge(Vector3 point) const {
    constexpr float Anywhere = 1000;

    const auto start = Locate(point, OffMeshTolerance);
    if (!start) return {};

    NavigationHit edge;
    Vector3 normal;
    query->findDistanceToWall(start->Polygon, Floats(start->Position), Anywhere, &filter, &edge.Distance,
                              Floats(edge.Position), Floats(normal));
    return edge;
}

NavigationTriangles NavigationMesh::Triangulate() const {
    const dtMeshTile& tile = *std::as_const(*mesh).getTile(0);
    NavigationTriangles triangles;
    for (int i = 0; i < tile.header->vertCount; ++i) triangles.Vertices.push_back(ToVector(tile.verts + 3 * i));
    for (const dtPoly& polygon : std::span(tile.polys, tile.header->polyCount)) {
        for (int corner = 2; corner < polygon.vertCount; ++corner) {
            triangles.Indices.insert(triangles.Indices.end(),
                                     {polygon.verts[0], polygon.verts[corner - 1], polygon.verts[corner]});
        }
    }
    return triangles;
}

}  // namespace Quorvel
