#include <DetourCommon.h>
#include <DetourPathCorridor.h>
#include <gtest/gtest.h>

#include "platform/navigation/NavigationMesh.h"
#include "platform/scene/Random.h"

namespace Quorvel {
namespace {

constexpr float SnapDistance = 200;

/// A walled yard with a maze of pillars: many polygons, narrow gaps and ways that bend. With `cutInTwo`, a wall from
/// side to side leaves two yards that no way joins.
NavigationMesh Maze(bool cutInTwo = false) {
    std::vector<NavigationMesh::Polygon> pillars;
    RandomStream random;
    random.Seed(11);
    for (int i = 0; i < 24; ++i) {
        const Vector2 centre{random.Range(-17.0f, 17.0f), random.Range(-17.0f, 17.0f)};
        const Vector2 half{random.Range(0.3f, 2.5f), random.Range(0.3f, 2.5f)};
        pillars.push_back({centre - half,
                           {centre.x + half.x, centre.y - half.y},
                           centre + half,
                           {centre.x - half.x, centre.y + half.y}});
    }
    if (cutInTwo) pillars.push_back({{-25, 4}, {25, 4}, {25, 6}, {-25, 6}});
    return NavigationMesh({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, pillars, 1, 0.4f);
}

struct Plan {
    std::optional<NavigationMesh::Location> Goal;
    std::vector<dtPolyRef> Path;
};

bool operator==(const Plan& left, const Plan& right) {
    if (left.Goal.has_value() != right.Goal.has_value() || left.Path != right.Path) return false;
    return !left.Goal || (left.Goal->Polygon == right.Goal->Polygon && left.Goal->Position == right.Goal->Position);
}

std::ostream& operator<<(std::ostream& out, const Plan& plan) {
    if (!plan.Goal) return out << "no goal";
    out << "goal " << plan.Goal->Polygon << " at " << plan.Goal->Position.x << ", " << plan.Goal->Position.z << ":";
    for (const dtPolyRef polygon : plan.Path) out << ' ' << polygon;
    return out;
}

Plan Finish(const NavigationMesh& mesh, const NavigationMesh::Location& start,
            std::optional<NavigationMesh::Location> goal, bool searched) {
    Plan plan{goal, {}};
    if (!goal) return plan;
    std::array<dtPolyRef, 256> path;
    const int length = searched ? mesh.SearchPath(start, *plan.Goal, path) : mesh.FindPath(start, *plan.Goal, path);
    plan.Path.assign(path.begin(), path.begin() + length);
    return plan;
}

/// The points that the tests draw over a maze: anywhere in a square about it, or on an edge of one of its triangles.
struct Draws {
    Draws(const NavigationMesh& mesh, uint64_t seed, float reach = 21) : triangles(mesh.Triangulate()), reach(reach) {
        random.Seed(seed);
    }

    Vector3 Anywhere() { return {random.Range(-reach, reach), 1, random.Range(-reach, reach)}; }

    /// A point on an edge at random, or now and then (with `orACorner`) one of its corners: where two or more polygons
    /// meet.
    Vector3 OnAnEdge(bool orACorner) {
        const auto triangle = static_cast<size_t>(random.Range(0, static_cast<int32_t>(triangles.Indices.size() / 3)));
        const Vector3 from = triangles.Vertices[triangles.Indices[3 * triangle]];
        const Vector3 to = triangles.Vertices[triangles.Indices[3 * triangle + 1 + random.Range(0, 2)]];
        if (orACorner && random.Range(0, 3) == 0) return from;
        return Vector3::Lerp(from, to, random.Range(0.0f, 1.0f));
    }

    const NavigationTriangles triangles;
    RandomStream random;
    const float reach;
};

TEST(Paths, AKnownPolygonItsNeighboursAndAWayWithinOnePolygonAnswerAsTheFullSearchDoes) {
    // Two meshes alike, one asked as a plan asks and one searched in full.
    const NavigationMesh planned = Maze();
    const NavigationMesh searched = Maze();
    Draws draw(planned, 5);
    RandomStream& random = draw.random;
    const auto anywhere = [&] { return draw.Anywhere(); };
    // The corners and edges of the polygons, where two or more of them meet.
    const auto onAnEdge = [&] { return draw.OnAnEdge(true); };

    int sharedPolygons = 0;
    int knownGoals = 0;
    // Goals that stepped out of the known polygon, mostly into one beside it.
    int leftKnown = 0;
    dtPolyRef lastGoal = 0;
    Vector3 goalPoint = anywhere();
    for (int trial = 0; trial < 20000; ++trial) {
        // Asked of both, as the game asks between its plans: the answers that a mesh keeps must stay alike too.
        const Vector3 startPoint = trial % 4 == 0 ? onAnEdge() : anywhere();
        const auto start = planned.Locate(startPoint, SnapDistance);
        const auto searchedStart = searched.Locate(startPoint, SnapDistance);
        ASSERT_TRUE(start && searchedStart);
        ASSERT_EQ(start->Polygon, searchedStart->Polygon) << "trial " << trial;
        // A goal that moves a little at a time, as a minion's does, with leaps, off the mesh and onto edges.
        const int kind = random.Range(0, 10);
        goalPoint = kind == 0   ? anywhere()
                    : kind == 1 ? onAnEdge()
                    : kind == 2 ? Vector3{random.Range(-30.0f, 30.0f), 4, 25}
                    : kind == 3 ? start->Position + Vector3{random.Range(-0.5f, 0.5f), 0, random.Range(-0.5f, 0.5f)}
                                : goalPoint + Vector3{random.Range(-0.3f, 0.3f), 0, random.Range(-0.3f, 0.3f)};
        // What an agent's corridor ends in: its last goal's polygon, or with no path the polygon underfoot.
        const dtPolyRef known = kind == 4 ? start->Polygon : lastGoal;

        const Plan plan = Finish(planned, *start, planned.Locate(goalPoint, SnapDistance, known), false);
        const Plan search = Finish(searched, *start, searched.Locate(goalPoint, SnapDistance), true);
        ASSERT_EQ(plan, search) << "trial " << trial << " from " << start->Position.x << ", " << start->Position.z
                                << " to " << goalPoint.x << ", " << goalPoint.z;
        if (plan.Goal) {
            knownGoals += plan.Goal->Polygon == known;
            leftKnown += kind >= 4 && known && plan.Goal->Polygon != known;
            sharedPolygons += plan.Goal->Polygon == start->Polygon;
            lastGoal = plan.Goal->Polygon;
        }
    }
    // Both shortcuts were taken often, and most plans still searched.
    EXPECT_GT(knownGoals, 2000);
    EXPECT_GT(leftKnown, 1000);
    EXPECT_GT(sharedPolygons, 2000);
    EXPECT_LT(sharedPolygons, 10000);
}

TEST(Paths, APointAskedAgainWithItsOwnRecordOfTheSearchAnswersAsAskingAfreshDoes) {
    // Two meshes alike, one asked as the crowd asks, each agent with its record of its last search, and one without.
    const NavigationMesh recorded = Maze();
    const NavigationMesh fresh = Maze();
    Draws draw(recorded, 7, 24);
    RandomStream& random = draw.random;
    // Spawns lie on the rim of the mesh, on the edges between polygons and beyond the mesh, where the answer is the
    // search's and the shortcuts before it depend on what was asked before.
    const auto onAnEdge = [&] { return draw.OnAnEdge(false); };
    const auto anywhere = [&] { return draw.Anywhere(); };

    constexpr int Agents = 40;
    std::array<NavigationMesh::Located, Agents> records;
    std::array<Vector3, Agents> places;
    for (Vector3& place : places) place = onAnEdge();
    const auto expectAlike = [](const auto& answer, const auto& expected, int trial) {
        ASSERT_EQ(answer.has_value(), expected.has_value()) << "trial " << trial;
        if (!answer) return;
        EXPECT_EQ(answer->Polygon, expected->Polygon) << "trial " << trial;
        EXPECT_EQ(answer->Position, expected->Position) << "trial " << trial;
    };
    int askedAgain = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const auto agent = static_cast<size_t>(random.Range(0, Agents));
        const int kind = random.Range(0, 6);
        // Moved by code to a new spot, or put back where it stood, as a spawn is; and asked within a shorter reach.
        if (kind == 0) places[agent] = random.Range(0, 2) == 0 ? onAnEdge() : anywhere();
        const float reach = kind == 1 ? 0.5f : SnapDistance;
        askedAgain += records[agent].Point == places[agent].WithY(1) && records[agent].MaxDistance == reach;
        expectAlike(recorded.Locate(places[agent], reach, 0, &records[agent]), fresh.Locate(places[agent], reach),
                    trial);
        // Lookups of others in between: the answers that follow must stay alike too.
        const Vector3 other = kind == 2 ? anywhere() : onAnEdge();
        expectAlike(recorded.Locate(other, SnapDistance), fresh.Locate(other, SnapDistance), trial);
    }
    EXPECT_GT(askedAgain, 5000);
}

TEST(Paths, TheCornersOfAWayAreThoseThatDetoursCorridorFindsBitForBit) {
    const NavigationMesh mesh = Maze();
    Draws draw(mesh, 13);
    RandomStream& random = draw.random;
    const auto anywhere = [&] { return draw.Anywhere(); };
    dtPathCorridor corridor;
    corridor.init(256);
    std::array<dtPolyRef, 256> path;

    int bends = 0;
    int broken = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        // Starts inside polygons, on their edges and corners, and where a corridor that walked left them.
        const int kind = random.Range(0, 8);
        const auto start = mesh.Locate(kind == 0 ? draw.OnAnEdge(true) : anywhere(), SnapDistance);
        auto goal = mesh.Locate(kind == 1 ? draw.OnAnEdge(true) : anywhere(), SnapDistance);
        ASSERT_TRUE(start && goal);
        int length = mesh.SearchPath(*start, *goal, path);
        ASSERT_GT(length, 0);
        if (kind == 2 && length > 2) {
            // A way that breaks off where two polygons that do not meet follow each other.
            std::swap(path[1], path[length - 1]);
            ++broken;
        }
        corridor.reset(start->Polygon, Floats(start->Position));
        corridor.setCorridor(Floats(goal->Position), path.data(), length);
        if (kind >= 5) {
            // Walked some way along it, or up to the first edge that it crosses.
            std::array<float, 3 * 4> ahead;
            std::array<unsigned char, 4> flags;
            std::array<dtPolyRef, 4> polygons;
            const int found =
                corridor.findCorners(ahead.data(), flags.data(), polygons.data(), 4, mesh.Query(), mesh.Filter());
            const Vector3 toward = found > 0 ? ToVector(ahead.data()) : goal->Position;
            const float part = kind == 5 ? 1.0f : random.Range(0.0f, 1.0f);
            corridor.movePosition(Floats(Vector3::Lerp(start->Position, toward, part)), mesh.Query(), mesh.Filter());
        }

        const int most = random.Range(1, 5);
        std::array<float, 3 * 4> expected;
        std::array<unsigned char, 4> flags;
        std::array<dtPolyRef, 4> polygons;
        const int expectedCount =
            corridor.findCorners(expected.data(), flags.data(), polygons.data(), most, mesh.Query(), mesh.Filter());
        std::array<Vector3, 4> corners;
        const int count = mesh.FindCorners(ToVector(corridor.getPos()), ToVector(corridor.getTarget()),
                                           {corridor.getPath(), static_cast<size_t>(corridor.getPathCount())},
                                           std::span(corners).first(static_cast<size_t>(most)));
        ASSERT_EQ(count, expectedCount) << "trial " << trial;
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(corners[i], ToVector(expected.data() + 3 * i)) << "trial " << trial << ", corner " << i;
        }
        bends += count > 1 && corridor.getPathCount() > 1;
    }
    EXPECT_GT(bends, 2000);
    EXPECT_GT(broken, 500);
    // No way at all, or one from no polygon of the mesh.
    std::array<Vector3, 4> corners;
    EXPECT_EQ(mesh.FindCorners(Vector3::Zero, Vector3::One, {}, corners), 0);
    const dtPolyRef nowhere = 0;
    EXPECT_EQ(mesh.FindCorners(Vector3::Zero, Vector3::One, {&nowhere, 1}, corners), 0);
}

TEST(Paths, TheSearchFindsTheWayThatDetoursSearchFindsBitForBit) {
    for (const bool cutInTwo : {false, true}) {
        const NavigationMesh mesh = Maze(cutInTwo);
        Draws draw(mesh, 23);
        RandomStream& random = draw.random;
        int partial = 0;
        int cut = 0;
        int long_ = 0;
        for (int trial = 0; trial < 20000; ++trial) {
            // From and to anywhere, or the edges and corners where polygons meet; now and then with room for fewer
            // polygons than the way has.
            const int kind = random.Range(0, 8);
            const auto start = mesh.Locate(kind == 0 ? draw.OnAnEdge(true) : draw.Anywhere(), SnapDistance);
            const auto goal = mesh.Locate(kind == 1 ? draw.OnAnEdge(true) : draw.Anywhere(), SnapDistance);
            ASSERT_TRUE(start && goal);
            const size_t room = kind == 2 ? static_cast<size_t>(random.Range(1, 6)) : 256;

            std::vector<dtPolyRef> expected(room);
            int count = 0;
            const dtStatus status =
                mesh.Query()->findPath(start->Polygon, goal->Polygon, Floats(start->Position), Floats(goal->Position),
                                       mesh.Filter(), expected.data(), &count, static_cast<int>(room));
            ASSERT_TRUE(dtStatusSucceed(status));
            expected.resize(static_cast<size_t>(count));
            std::vector<dtPolyRef> found(room);
            found.resize(static_cast<size_t>(mesh.SearchWay(*start, *goal, found)));
            ASSERT_EQ(found, expected) << "trial " << trial << " from " << start->Position.x << ", "
                                       << start->Position.z << " to " << goal->Position.x << ", " << goal->Position.z;
            partial += dtStatusDetail(status, DT_PARTIAL_RESULT);
            cut += dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
            long_ += count > 10;
        }
        EXPECT_GT(cut, 1000);
        EXPECT_GT(long_, 3000);
        // Half the ways across the wall reach no further than the polygon nearest the goal.
        if (cutInTwo) EXPECT_GT(partial, 5000);
    }
    // From or to no polygon of the mesh there is no way.
    const NavigationMesh mesh = Maze();
    const auto somewhere = mesh.Locate({3, 1, 3}, SnapDistance);
    std::array<dtPolyRef, 4> path;
    EXPECT_EQ(mesh.SearchWay({0, Vector3::Zero}, *somewhere, path), 0);
    EXPECT_EQ(mesh.SearchWay(*somewhere, {0, Vector3::Zero}, path), 0);
}

TEST(Paths, ARayCrossesThePolygonsThatDetoursRayCrossesAndStopsWhereItStops) {
    const NavigationMesh mesh = Maze();
    Draws draw(mesh, 17);
    RandomStream& random = draw.random;
    const auto anywhere = [&] { return draw.Anywhere(); };

    int arrived = 0;
    int walled = 0;
    int overflowed = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        // From inside polygons and from their edges and corners, to anywhere, beyond the mesh, along an edge, or onto
        // a corner, where the walk leaves by an edge's end.
        const int kind = random.Range(0, 6);
        const auto start = mesh.Locate(kind == 0 ? draw.OnAnEdge(true) : anywhere(), SnapDistance);
        ASSERT_TRUE(start);
        const Vector3 end = kind == 1   ? draw.OnAnEdge(true)
                            : kind == 2 ? Vector3{random.Range(-30.0f, 30.0f), 1, random.Range(-30.0f, 30.0f)}
                                        : anywhere();
        // Now and then with too little room for what it crosses.
        const size_t room = kind == 3 ? static_cast<size_t>(random.Range(1, 4)) : 256;

        std::vector<dtPolyRef> expected(room);
        dtRaycastHit hit{};
        hit.path = expected.data();
        hit.maxPath = static_cast<int>(room);
        const dtStatus status =
            mesh.Query()->raycast(start->Polygon, Floats(start->Position), Floats(end), mesh.Filter(), 0, &hit);
        std::vector<dtPolyRef> crossed(room);
        const NavigationMesh::Walk walk = mesh.CastRay(start->Polygon, start->Position, end, crossed);
        ASSERT_EQ(walk.Reached, hit.t) << "trial " << trial;
        ASSERT_EQ(walk.Polygons, hit.pathCount) << "trial " << trial;
        ASSERT_EQ(walk.Overflowed, dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) << "trial " << trial;
        expected.resize(static_cast<size_t>(hit.pathCount));
        crossed.resize(static_cast<size_t>(walk.Polygons));
        ASSERT_EQ(crossed, expected) << "trial " << trial;
        arrived += hit.t > 1;
        walled += hit.t < 1;
        overflowed += walk.Overflowed;
    }
    EXPECT_GT(arrived, 2000);
    EXPECT_GT(walled, 3000);
    EXPECT_GT(overflowed, 500);
    // From no polygon of the mesh it gets nowhere.
    std::array<dtPolyRef, 4> crossed;
    EXPECT_EQ(mesh.CastRay(0, Vector3::Zero, Vector3::One, crossed).Polygons, 0);
}

/// Detour's nearest polygon and point within the distance, its box widened from a quarter of a metre as the mesh widens
/// its own, on the ground's height.
std::optional<NavigationMesh::Location> DetoursNearest(const NavigationMesh& mesh, Vector3 point, float maxDistance) {
    point.y = mesh.GroundHeight();
    for (float reach = 0.25f;; reach *= 8) {
        reach = std::min(reach, maxDistance);
        NavigationMesh::Location found;
        mesh.Query()->findNearestPoly(Floats(point), Floats(Vector3{reach, 1, reach}), mesh.Filter(), &found.Polygon,
                                      Floats(found.Position));
        found.Position.y = mesh.GroundHeight();
        if (found.Polygon && Vector3::Distance(point, found.Position) <= reach + 1e-4f) return found;
        if (!(reach < maxDistance)) return {};
    }
}

TEST(Paths, RaysFromAWanderingHeroBetweenSearchesOfTheirSpotsStopWhereDetoursRaysStop) {
    // A wave's spawns: each casts a ray from the hero, who wanders a little between them, now and then into a pillar
    // or onto an edge, and each spot is then looked for on the mesh, on the rim, on an edge or beyond the mesh.
    const NavigationMesh mesh = Maze();
    Draws draw(mesh, 23, 24);
    RandomStream& random = draw.random;
    Vector3 hero = draw.Anywhere();
    int walled = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const int kind = random.Range(0, 40);
        hero = kind == 0   ? draw.Anywhere()
               : kind == 1 ? draw.OnAnEdge(true)
                           : hero + Vector3{random.Range(-0.3f, 0.3f), 0, random.Range(-0.3f, 0.3f)};
        hero = {std::clamp(hero.x, -19.9f, 19.9f), 1, std::clamp(hero.z, -19.9f, 19.9f)};
        const Vector3 spot = random.Range(0, 2) == 0 ? draw.OnAnEdge(true) : draw.Anywhere();
        const auto hit = mesh.Raycast(hero, spot);

        // Detour's ray from where Detour finds the hero, within the metre that a ray looks; from nowhere it stops at
        // once.
        const auto start = DetoursNearest(mesh, hero, 1);
        if (!start) {
            ASSERT_TRUE(hit && hit->Position == hero && hit->Distance == 0) << "trial " << trial;
            continue;
        }
        std::array<dtPolyRef, 256> crossed;
        dtRaycastHit expected{};
        expected.path = crossed.data();
        expected.maxPath = static_cast<int>(crossed.size());
        mesh.Query()->raycast(start->Polygon, Floats(start->Position), Floats(spot), mesh.Filter(), 0, &expected);
        ASSERT_EQ(hit.has_value(), expected.t < 1) << "trial " << trial;
        if (hit) {
            ASSERT_EQ(hit->Position, Vector3::Lerp(start->Position, spot, expected.t)) << "trial " << trial;
            ++walled;
        }
        NavigationMesh::Located record;
        mesh.Locate(hit ? hit->Position : spot, SnapDistance, 0, &record);
    }
    EXPECT_GT(walled, 5000);
}

TEST(Paths, ThePolygonsSurfaceIsAsHighAsDetourTellsWhereItHoldsThePointAndUntoldElsewhere) {
    const NavigationMesh mesh = Maze();
    Draws draw(mesh, 19);
    RandomStream& random = draw.random;
    int held = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        // Within the polygon found, on its edges and corners, or anywhere else.
        const Vector3 point =
            trial % 3 == 0 ? draw.OnAnEdge(true) : Vector3{random.Range(-21.0f, 21.0f), 0, random.Range(-21.0f, 21.0f)};
        const auto found = mesh.Locate(trial % 2 == 0 ? point : Vector3{random.Range(-21.0f, 21.0f), 0, 0}, 200);
        ASSERT_TRUE(found);
        float expected = -7;
        mesh.Query()->getPolyHeight(found->Polygon, Floats(point), &expected);
        float height = -7;
        mesh.HeightAt(found->Polygon, point, height);
        ASSERT_EQ(height, expected) << "trial " << trial;
        held += expected != -7;
    }
    EXPECT_GT(held, 1000);
    EXPECT_LT(held, 4000);
}

TEST(Paths, APolygonHoldsThePointsThatDetoursCrossingTestHoldsInIt) {
    // The points that matter lie on the corners and edges and just either side of them, where the test by the
    // distances from the edges leaves the answer to the crossing test; others lie well inside or beyond.
    const NavigationMesh mesh = Maze();
    const dtNavMesh& polygons = *mesh.Polygons();
    const dtMeshTile& tile = *polygons.getTile(0);
    const dtPolyRef base = polygons.getPolyRefBase(&tile);
    RandomStream random;
    random.Seed(9);
    int inside = 0;
    int outside = 0;
    for (int index = 0; index < tile.header->polyCount; ++index) {
        const dtPoly& polygon = tile.polys[index];
        std::array<float, 3 * DT_VERTS_PER_POLYGON> corners;
        for (int i = 0; i < polygon.vertCount; ++i) dtVcopy(&corners[3 * i], &tile.verts[3 * polygon.verts[i]]);
        std::vector<Vector2> points;
        for (int i = 0; i < polygon.vertCount; ++i) {
            const Vector2 from{corners[3 * i], corners[3 * i + 2]};
            const int next = (i + 1) % polygon.vertCount;
            const Vector2 to{corners[3 * next], corners[3 * next + 2]};
            for (const float along : {0.0f, 0.5f, random.Range(0.0f, 1.0f)}) {
                const Vector2 onEdge = from + (to - from) * along;
                for (const float off : {0.0f, 1e-6f, 1e-4f, 9e-4f, 1.1e-3f, 0.05f, 0.5f}) {
                    for (const Vector2 way : {Vector2{off, 0}, Vector2{-off, 0}, Vector2{0, off}, Vector2{0, -off}}) {
                        points.push_back(onEdge + way);
                    }
                }
            }
        }
        for (const Vector2 point : points) {
            const Vector3 at = Vector3::FromXZ(point, mesh.GroundHeight());
            const bool held = dtPointInPolygon(Floats(at), corners.data(), polygon.vertCount);
            ASSERT_EQ(mesh.Contains(base | static_cast<dtPolyRef>(index), point), held)
                << "polygon " << index << " at " << point.x << ", " << point.y;
            ++(held ? inside : outside);
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

}  // namespace
}  // namespace Quorvel
