#include "support/allocations/AllocationCount.h"
#include "support/horde/Horde.h"

namespace Quorvel {
namespace {

Vector3 PositionOf(const Ref<NavigationAgent>& agent) {
    return agent->GetTransform()->GetPosition();
}

/// An L-shaped yard one metre up, with a wall across its western arm and no ground to the north-east.
class Yard : public SceneFixture {
protected:
    Yard() {
        RegisterNavigation();
        arena = Spawn(R"(
Arena:
  at: [0, 1, 0]
  NavigationSurface: {Outline: [[-20, -20], [20, -20], [20, 0], [0, 0], [0, 20], [-20, 20]]}
  /Wall: {at: [-10, 0, 5], rotation: [0, 90, 0], NavigationObstacle: {Size: [1, 10]}}
)");
        agent = NewComponent<NavigationAgent>();
        agent->Warp({-10, 0, 0});
    }

    float SecondsToArrive() {
        const float start = FrameTime::Now();
        EXPECT_TRUE(StepUntil([&] { return !agent->HasPath(); }, 30));
        return FrameTime::Now() - start;
    }

    Ref<SceneObject> arena;
    Ref<NavigationAgent> agent;
};

TEST_F(Yard, QueriesFollowTheOutlineAndItsObstacles) {
    EXPECT_LT(Vector3::Distance(*Navigation::NearestPoint({5, 9, -5}, 0.1f), {5, 1, -5}), 1e-3f);
    EXPECT_FALSE(Navigation::NearestPoint({12, 1, 8}, 5));
    EXPECT_LT(Vector3::Distance(*Navigation::NearestPoint({12, 1, 8}, 50), {12, 1, -0.4f}), 0.3f);

    EXPECT_FALSE(Navigation::Raycast({-10, 1, 0}, {10, 1, -10}));
    EXPECT_NEAR(Navigation::Raycast({-10, 1, 0}, {-10, 1, 10})->Distance, 4.1f, 0.3f);
    EXPECT_EQ(Navigation::Raycast({12, 1, 8}, {0, 1, -5})->Distance, 0);
    EXPECT_NEAR(Navigation::NearestEdge({10, 1, -17})->Distance, 2.6f, 0.3f);

    const NavigationTriangles mesh = Navigation::Triangulate();
    float area = 0;
    for (size_t i = 0; i < mesh.Indices.size(); i += 3) {
        const auto corner = [&](size_t which) { return mesh.Vertices[mesh.Indices[i + which]]; };
        area += Vector3::Cross(corner(1) - corner(0), corner(2) - corner(0)).Length() / 2;
        EXPECT_NEAR(corner(0).y, 1, 1e-3f);
    }
    EXPECT_NEAR(area, 1200 - 160 * 0.4f - 10.8f * 1.8f, 15);
}

TEST_F(Yard, AQueryAskedAgainAnswersForItsOwnReachAndForTheMeshAsItIsNow) {
    // Asked in turns, as a wave's spawns each ask from the hero's one position.
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_FALSE(Navigation::NearestPoint({12, 1, 8}, 5)) << turn;
        EXPECT_TRUE(Navigation::NearestPoint({12, 1, 8}, 50)) << turn;
        EXPECT_TRUE(Navigation::NearestPoint({5, 9, -5}, 0.1f)) << turn;
    }

    // The middle of the wall lies off the mesh until the wall goes.
    const Vector3 inWall{-10, 1, 5};
    const auto beside = Navigation::NearestPoint(inWall, 5);
    ASSERT_TRUE(beside);
    EXPECT_GT(Vector3::Distance(*beside, inWall), 0.3f);
    DestroyNow(arena->GetTransform()->Find("Wall")->GetSceneObject());
    Step();
    const auto on = Navigation::NearestPoint(inWall, 5);
    ASSERT_TRUE(on);
    EXPECT_LT(Vector3::Distance(*on, inWall), 1e-3f);
}

TEST_F(Yard, AWalkAlongTheEdgeOfTheMeshCanAlwaysTurnInwards) {
    for (float degrees = 0; degrees < 360; degrees += 7) {
        const Vector3 middle{-10, 1, -10};
        const auto edge = Navigation::Raycast(middle, middle + Vector3::FromXZ(Vector2{80, 0}.Rotated(degrees)));
        ASSERT_TRUE(edge);
        EXPECT_FALSE(Navigation::Raycast(edge->Position, middle)) << degrees;
    }
}

TEST_F(Yard, ADashTakesItsDistanceOverSpeedPlusSpeedOverAcceleration) {
    agent->Speed = 10;
    agent->Acceleration = 20;
    ASSERT_TRUE(agent->SetDestination({-10, 0, -15}));
    EXPECT_NEAR(agent->GetRemainingDistance(), 15, 0.01f);

    EXPECT_NEAR(SecondsToArrive(), 15.0f / 10 + 10.0f / 20, 0.1f);
    EXPECT_LT(Vector3::Distance(PositionOf(agent), {-10, 1, -15}), 0.05f);
    EXPECT_EQ(agent->GetVelocity(), Vector3::Zero);
    EXPECT_EQ(agent->GetRemainingDistance(), 0);
}

TEST_F(Yard, AnAgentWalksRoundAWallAndStopsShort) {
    agent->StoppingDistance = 2;
    agent->SetDestination({-10, 0, 10});
    EXPECT_GT(agent->GetRemainingDistance(), 14);
    SecondsToArrive();
    EXPECT_NEAR(Vector2::Distance(PositionOf(agent).XZ(), {-10, 10}), 2, 0.1f);
}

TEST_F(Yard, APlaceThatCannotBeReachedLeadsToTheNearestThatCan) {
    agent->SetDestination({12, 0, 8});
    SecondsToArrive();
    EXPECT_LT(Vector2::Distance(PositionOf(agent).XZ(), {12, -0.4f}), 0.3f);

    agent->Warp({-10, 0, 0});
    agent->SetDestination({-10, 0, 15});
    Spawn("Barrier: {at: [-10, 0, 10], NavigationObstacle: {Size: [30, 1]}}");
    SecondsToArrive();
    EXPECT_NEAR(PositionOf(agent).z, 9.1f, 0.4f);
}

TEST_F(Yard, StoppingKeepsThePathAndMovesByCodeAreAdopted) {
    agent->SetDestination({-10, 0, -15});
    agent->IsStopped = true;
    Step(30);
    EXPECT_EQ(PositionOf(agent), (Vector3{-10, 1, 0}));

    agent->GetTransform()->SetPosition({30, 4, -10});
    Step();
    EXPECT_LT(Vector3::Distance(PositionOf(agent), {19.6f, 4, -10}), 0.3f) << "A leap keeps its height.";
    agent->IsStopped = false;
    SecondsToArrive();
    EXPECT_LT(Vector3::Distance(PositionOf(agent), {-10, 1, -15}), 0.05f);
}

TEST_F(Yard, ANudgeByCodeKeepsThePathAndStaysWhereItWasPut) {
    agent->StoppingDistance = 0;
    agent->SetDestination({-10, 0, 10});
    agent->IsStopped = true;
    const float around = agent->GetRemainingDistance();
    for (int step = 0; step < 10; ++step) {
        agent->GetTransform()->SetPosition({-10.2f, 1, 0.3f});
        Step();
        EXPECT_LT(Vector3::Distance(PositionOf(agent), {-10.2f, 1, 0.3f}), 1e-3f);
    }
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->GetRemainingDistance(), around, 0.5f) << "Still round the wall.";

    agent->IsStopped = false;
    SecondsToArrive();
    EXPECT_LT(Vector3::Distance(PositionOf(agent), {-10, 1, 10}), 0.05f);
}

TEST_F(Yard, AWayToASpotBesideTheAgentReplacesTheOneRoundTheWallWhateverComesNext) {
    // The way round the wall, then one to a spot beside the agent within the polygon underfoot.
    const Vector3 beside{-9.7f, 1, 0.2f};
    const auto planBoth = [&] {
        agent->Warp({-10, 0, 0});
        ASSERT_TRUE(agent->SetDestination({-10, 0, 10}));
        ASSERT_GT(agent->GetRemainingDistance(), 14);
        ASSERT_TRUE(agent->SetDestination(beside));
        EXPECT_NEAR(agent->GetRemainingDistance(), 0.36f, 0.01f);
    };

    // Moved on by code, over the open ground, it keeps its way, which leads back.
    planBoth();
    agent->GetTransform()->SetPosition({2, 1, -12});
    Step();
    EXPECT_NEAR(agent->GetRemainingDistance(), Vector3::Distance({2, 1, -12}, beside), 0.5f);
    SecondsToArrive();
    EXPECT_LT(Vector3::Distance(PositionOf(agent), beside), 0.05f);

    // Walking, it arrives at the spot.
    planBoth();
    SecondsToArrive();
    EXPECT_LT(Vector3::Distance(PositionOf(agent), beside), 0.05f);
}

TEST_F(Yard, OffTheMeshAnAgentIsFreeAndHarmless) {
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->Warp({12, 5, 8}));
    EXPECT_FALSE(agent->SetDestination({}));
    Step();
    EXPECT_EQ(PositionOf(agent), (Vector3{12, 5, 8}));

    agent->SetEnabled(true);
    EXPECT_LT(PositionOf(agent).z, 0);
    DestroyNow(arena);
    Step();
    EXPECT_FALSE(agent->IsOnMesh());
    EXPECT_FALSE(Navigation::NearestPoint({}, 50));
}

TEST_F(Yard, AgentsThatLeaveTogetherLeaveTheOthersOnTheirOwnWays) {
    // A row along the southern arm, each bound for the point across from it; every other one leaves in one frame, and
    // one of those comes back in it.
    std::vector<Ref<NavigationAgent>> row{agent};
    for (int i = 1; i < 8; ++i) row.push_back(NewComponent<NavigationAgent>());
    const auto goal = [](size_t i) { return Vector3{-18 + 2.5f * static_cast<float>(i), 0, -15}; };
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->Warp({-18 + 2.5f * static_cast<float>(i), 0, -5});
        row[i]->SetDestination(goal(i));
    }
    Step(20);
    for (size_t i = 0; i < row.size(); i += 2) row[i]->SetEnabled(false);
    row[2]->SetEnabled(true);
    row[2]->SetDestination(goal(2));

    std::vector<Vector3> last;
    for (const auto& each : row) last.push_back(PositionOf(each));
    for (int frame = 0; frame < 8 * FrameTime::StepsPerSecond; ++frame) {
        Step();
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_LT(Vector3::Distance(PositionOf(row[i]), last[i]), 0.1f) << i << " jumped in frame " << frame;
            last[i] = PositionOf(row[i]);
        }
    }
    for (size_t i = 0; i < row.size(); ++i) {
        const bool walks = i % 2 == 1 || i == 2;
        EXPECT_EQ(Vector3::Distance(PositionOf(row[i]), goal(i) + Vector3{0, 1, 0}) < 0.3f, walks) << i;
    }
}

TEST_F(Yard, ANewWaveThatComesInTheFrameInWhichACrowdsBodiesWentWalksWithTheOthers) {
    // Two rows along the southern arm, each agent bound for the point across from it. In one frame every other one
    // leaves, as a crowd's bodies go, and a new wave comes in a third row, some of them the bodies' own figures back
    // from their pools, before the crowd steps again.
    std::vector<Ref<NavigationAgent>> rows{agent};
    for (int i = 1; i < 40; ++i) rows.push_back(NewComponent<NavigationAgent>());
    const auto start = [](size_t i) {
        return Vector3{-19 + 0.9f * static_cast<float>(i % 20), 0, i < 20 ? -2.0f : -4.0f};
    };
    const auto goal = [&](size_t i) { return start(i) + Vector3{0, 0, -12}; };
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->Warp(start(i));
        rows[i]->SetDestination(goal(i));
    }
    Step(10);
    for (size_t i = 0; i < rows.size(); i += 2) rows[i]->SetEnabled(false);
    std::vector<Ref<NavigationAgent>> wave;
    for (size_t i = 0; i < 20; ++i) {
        const Ref<NavigationAgent> newcomer = i % 4 == 0 ? rows[2 * i] : NewComponent<NavigationAgent>();
        newcomer->SetEnabled(true);
        newcomer->Warp({-19 + 0.9f * static_cast<float>(i), 0, -8});
        newcomer->SetDestination({-19 + 0.9f * static_cast<float>(i), 0, -18});
        wave.push_back(newcomer);
    }

    std::vector<Vector3> left;
    for (const auto& each : rows) left.push_back(PositionOf(each));
    Step(8 * FrameTime::StepsPerSecond);
    for (size_t i = 1; i < rows.size(); i += 2) {
        EXPECT_LT(Vector3::Distance(PositionOf(rows[i]), goal(i) + Vector3{0, 1, 0}), 0.3f) << i;
    }
    for (size_t i = 0; i < rows.size(); i += 2) {
        if (!rows[i]->IsEnabled()) EXPECT_EQ(PositionOf(rows[i]), left[i]) << i;
    }
    for (size_t i = 0; i < wave.size(); ++i) {
        EXPECT_LT(Vector3::Distance(PositionOf(wave[i]), Vector3{-19 + 0.9f * static_cast<float>(i), 1, -18}), 0.3f)
            << i;
    }
}

TEST_F(Yard, AgentsThatComeAndGoInTurnsEachTakeOnlyThemselvesAway) {
    // A row along the southern arm, each bound for the point across from it. In one frame every one leaves and comes
    // back many times over, as pooled figures do; later some leave, and after another frame some more.
    std::vector<Ref<NavigationAgent>> row{agent};
    for (int i = 1; i < 12; ++i) row.push_back(NewComponent<NavigationAgent>());
    const auto start = [](size_t i) { return Vector3{-18 + 2.5f * static_cast<float>(i), 0, -5}; };
    const auto goal = [&](size_t i) { return start(i) + Vector3{0, 0, -10}; };
    for (int round = 0; round < 20; ++round) {
        for (size_t i = 0; i < row.size(); ++i) {
            row[i]->SetEnabled(false);
            row[i]->SetEnabled(true);
            row[i]->Warp(start(i));
            row[i]->SetDestination(goal(i));
        }
    }
    Step(20);
    for (const size_t i : {0, 3, 6, 9}) row[i]->SetEnabled(false);
    Step(5);
    for (const size_t i : {4, 10}) row[i]->SetEnabled(false);

    std::vector<Vector3> left;
    for (const auto& each : row) left.push_back(PositionOf(each));
    Step(8 * FrameTime::StepsPerSecond);
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i]->IsEnabled()) {
            EXPECT_LT(Vector3::Distance(PositionOf(row[i]), goal(i) + Vector3{0, 1, 0}), 0.3f) << i;
        } else {
            EXPECT_EQ(PositionOf(row[i]), left[i]) << i;
        }
    }
}

TEST_F(Yard, AgentsThatComeAndGoOverAndOverInOneFrameTakeNoMoreMemory) {
    // Off the mesh they hold no slot, so that only the crowd's list of agents sees them come and go.
    std::vector<Ref<NavigationAgent>> crowd{agent};
    for (int i = 1; i < 20; ++i) crowd.push_back(NewComponent<NavigationAgent>());
    for (const auto& each : crowd) {
        each->SetEnabled(false);
        each->Warp({500, 0, 500});
        each->SetEnabled(true);
    }
    Step();
    const int64_t before = AllocationCount();
    for (int round = 0; round < 50; ++round) {
        for (const auto& each : crowd) {
            each->SetEnabled(false);
            each->SetEnabled(true);
        }
    }
    EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(Yard, ACrowdThatGrowsToWhatItHeldAtOnceStepsWithoutTakingMemory) {
    // As a battle's loading does with its pooled figures: a crowd's worth switched on and off again in one frame, then
    // all of them sent off together across the whole yard.
    std::vector<Ref<NavigationAgent>> crowd{agent};
    for (int i = 1; i < 150; ++i) crowd.push_back(NewComponent<NavigationAgent>());
    for (const auto& each : crowd) each->SetEnabled(false);
    Step();
    for (size_t i = 0; i < crowd.size(); ++i) {
        crowd[i]->SetEnabled(true);
        crowd[i]->Warp({-19.5f + 0.26f * static_cast<float>(i), 0, i % 2 == 0 ? -19.5f : 19.5f});
        crowd[i]->SetDestination({-10, 0, -10});
    }
    const int64_t before = AllocationCount();
    Step();
    EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(Yard, ACrowdMadeOneByOneAtTheLoadingKeepsRoomForAllOfItsFigures) {
    // As a battle's loading fills its pools: each figure is made, switched on on the ground and off again at once, the
    // next one after it, all in one frame. The first wave then brings them all out together, and a third of them
    // fall. The crowd has held as many agents before, off the ground, where they take no slot.
    const auto spot = [](size_t i) {
        return Vector3{-19.5f + 0.39f * static_cast<float>(i % 100), 0, i < 100 ? -19.5f : -18.5f};
    };
    std::vector<Ref<NavigationAgent>> crowd;
    for (size_t i = 0; i < 200; ++i) {
        crowd.push_back(NewComponent<NavigationAgent>());
        crowd[i]->SetEnabled(false);
        crowd[i]->Warp(spot(i));
        crowd[i]->SetEnabled(true);
        crowd[i]->SetEnabled(false);
    }
    Step();
    for (const auto& each : crowd) {
        each->Warp({500, 0, 500});
        each->SetEnabled(true);
    }
    Step();
    for (const auto& each : crowd) each->SetEnabled(false);
    Step();
    const int64_t before = AllocationCount();
    for (size_t i = 0; i < crowd.size(); ++i) {
        crowd[i]->SetEnabled(true);
        crowd[i]->Warp(spot(i));
        crowd[i]->SetDestination({-10, 0, -10});
    }
    Step();
    for (size_t i = 0; i < crowd.size(); i += 3) crowd[i]->SetEnabled(false);
    Step();
    EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(Yard, TheWayLeftShrinksAsAgentsWalkRoundTheWallAndOthersLeave) {
    // A file of agents four metres apart, bound round the wall to the point across from each; two of them leave in
    // one frame half way. Along the way the distance left falls by what each walked, and by no more.
    std::vector<Ref<NavigationAgent>> file{agent};
    for (int i = 1; i < 4; ++i) file.push_back(NewComponent<NavigationAgent>());
    const auto goal = [](size_t i) { return Vector3{-10, 0, 10 + 2 * static_cast<float>(i)}; };
    for (size_t i = 0; i < file.size(); ++i) {
        file[i]->Warp({-10, 0, -4 * static_cast<float>(i)});
        ASSERT_TRUE(file[i]->SetDestination(goal(i)));
    }

    std::vector<Vector3> last;
    std::vector<float> left;
    for (const auto& each : file) {
        last.push_back(PositionOf(each));
        left.push_back(each->GetRemainingDistance());
    }
    for (int frame = 0; frame < 12 * FrameTime::StepsPerSecond; ++frame) {
        if (frame == 2 * FrameTime::StepsPerSecond) {
            file[0]->SetEnabled(false);
            file[2]->SetEnabled(false);
        }
        Step();
        for (size_t i = 1; i < file.size(); i += 2) {
            const float walked = Vector3::Distance(PositionOf(file[i]), last[i]);
            const float nowLeft = file[i]->GetRemainingDistance();
            EXPECT_LT(walked, 0.1f) << i << " jumped in frame " << frame;
            if (file[i]->HasPath()) {
                EXPECT_NEAR(left[i] - nowLeft, walked, 0.02f) << i << " in frame " << frame;
            }
            last[i] = PositionOf(file[i]);
            left[i] = nowLeft;
        }
    }
    for (size_t i = 1; i < file.size(); i += 2) {
        EXPECT_LT(Vector3::Distance(PositionOf(file[i]), goal(i) + Vector3{0, 1, 0}), 0.05f) << i;
    }
}

TEST_F(Yard, AnImportantGiantWalksThroughThoseInItsWay) {
    agent->AvoidancePriority = 10;
    agent->Radius = 1.5f;
    const auto bystander = NewComponent<NavigationAgent>();
    bystander->Warp({-9.8f, 0, -5});
    agent->SetDestination({-10, 0, -10});

    SecondsToArrive();
    EXPECT_NEAR(PositionOf(agent).x, -10, 0.01f);
    EXPECT_GT(PositionOf(bystander).x, -8.4f);
}

using Siege = SceneFixture;

TEST_F(Siege, AHordeClosesInWithoutStackingOrLeavingTheMesh) {
    Horde horde;
    const auto inspect = [&] {
        float closestPair = Math::Infinity;
        for (size_t i = 0; i < horde.Agents.size(); ++i) {
            const Vector3 position = PositionOf(horde.Agents[i]);
            ASSERT_TRUE(Navigation::NearestPoint(position, 0.05f));
            for (const Vector3 pillar : horde.Pillars)
                ASSERT_GT(Vector3::Distance(position, pillar), Horde::PillarRadius);
            for (size_t j = 0; j < i; ++j) {
                closestPair = std::min(closestPair, Vector3::Distance(position, PositionOf(horde.Agents[j])));
            }
        }
        EXPECT_GT(closestPair, horde.Agents[0]->Radius) << "after " << FrameTime::Now() << " s";
    };

    const Vector3 lastStand{9, 0, 6};
    for (int frame = 1; frame <= 24 * FrameTime::StepsPerSecond; ++frame) {
        horde.Chase(FrameTime::Now() < 8 ? Horde::RunningQuarry() : lastStand);
        Step();
        if (frame % 120 == 0) inspect();
    }
    for (const auto& agent : horde.Agents) ASSERT_LT(Vector3::Distance(PositionOf(agent), lastStand), 16);
}

TEST_F(Siege, APointAskedAboutAnAgentsPlaceIsAnsweredAsOneAskedWithoutIt) {
    Horde horde;
    // The horde in the middle of its chase, round the pillars, on the mesh's edges and off it.
    for (int frame = 0; frame < 3 * FrameTime::StepsPerSecond; ++frame) {
        horde.Chase(Horde::RunningQuarry());
        Step();
    }
    // One moved by code since its last step, so its ground lags it; one switched off.
    horde.Agents[0]->GetTransform()->SetPosition(PositionOf(horde.Agents[0]) + Vector3{7, 0, 3});
    horde.Agents[1]->SetEnabled(false);

    RandomStream random;
    random.Seed(3);
    int asked = 0;
    for (const auto& agent : horde.Agents) {
        const Vector3 spot = PositionOf(agent);
        for (int trial = 0; trial < 20; ++trial) {
            const float reach = trial == 0 ? 0 : trial < 15 ? 1.5f : 40;
            const Vector3 point = spot + Vector3{random.Range(-reach, reach), 0, random.Range(-reach, reach)};
            const auto near = Navigation::NearestPoint(point, trial % 2 == 0 ? 50.0f : 0.3f, *agent);
            // The last answers are kept: others asked in between make the next one asked afresh.
            Navigation::NearestPoint({-50, 0, -50}, 1);
            Navigation::NearestPoint({-60, 0, -60}, 1);
            const auto plain = Navigation::NearestPoint(point, trial % 2 == 0 ? 50.0f : 0.3f);
            ASSERT_EQ(near.has_value(), plain.has_value()) << "trial " << trial << " at " << point.x << ", " << point.z;
            if (near) {
                ASSERT_EQ(*near, *plain) << "trial " << trial << " at " << point.x << ", " << point.z;
                ++asked;
            }
        }
    }
    EXPECT_GT(asked, 2000);
}

}  // namespace
}  // namespace Quorvel
