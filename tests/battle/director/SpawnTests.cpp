/*
 * Checks how enemies get from a wave's rates to the field, and how experience becomes drops. Rates
 * and elite groups fill queues in the director's record, a frame's run takes entries from them as
 * the enemy cap and the director's state allow, and the placement generator says where a group's
 * members stand. Some tests call the director on a record of their own and look at the queues,
 * while others fill the battle's record and run frames. The drop tests pour values into a pool
 * tracker, and the last test reads the figures reported for statistics.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "DirectorFixture.h"
#include "battle/combat/DropResolver.h"
#include "battle/director/SpawnPlacementGenerator.h"
#include "battle/world/NavMeshHelper.h"
#include "support/allocations/AllocationCount.h"

namespace Tarnwick::DirectorTests {
namespace {

using testing::ElementsAre;

// Lists the enemy ids in queue order, so a whole queue can be compared at once. It builds a vector
// and so takes heap memory: call it outside a stretch whose allocations are counted.
std::vector<int64_t> Queued(const SpawnQueue& queue) {
    std::vector<int64_t> ids;
    for (const auto& entry : queue) ids.push_back(entry.EnemyId);
    return ids;
}

// A started battle with one long wave, which the few frames run here come nowhere near finishing.
class SpawnTest : public DirectorFixture {
protected:
    SpawnTest() {
        AddWave<RegularWaveDefinition>(600);
        StartBattle();
    }

    // These initialisers run before the constructor's body, so both kinds are already in the
    // tables when the battle starts.
    int64_t imp = EnemyKind("Imp");
    int64_t ogre = EnemyKind("Ogre");
};

TEST_F(SpawnTest, EachBatchQueuesTheWholePartOfTheRatesAndKeepsTheFractions) {
    struct Case {
        float multiplier;
        std::vector<size_t> queuedPerCall;
    };
    for (const Case& test : {Case{0.4f, {0, 0, 1, 0}}, Case{2.5f, {2, 3, 2}}, Case{1, {1, 1}}}) {
        RegularWaveDefinition wave;
        wave.Enemies = {Spawn(imp, test.multiplier)};
        GameDirectorStateComponent component;
        // One carried fraction for the wave's one enemy entry, starting at nothing. A new record
        // for each case keeps the fractions of one case out of the next.
        component.enemySpawnRates = {0};
        std::vector<size_t> queued;
        for (size_t call = 0; call < test.queuedPerCall.size(); ++call) {
            const size_t before = component.enemiesToSpawn.size();
            director->EnqueueOneWave(component, wave);
            // The queue is never emptied between calls, so each batch is measured by how much the
            // queue grew.
            queued.push_back(component.enemiesToSpawn.size() - before);
        }
        EXPECT_EQ(queued, test.queuedPerCall) << test.multiplier;
    }
}

// Only whole enemies are queued: 3.9 gives three imps, with no fraction carried, and 1 gives one
// ogre. The ogre is set among the imps instead of following them all.
TEST_F(SpawnTest, AnEliteGroupIsInterleavedByWeightAndMarked) {
    EliteSpawn elite;
    elite.Enemies = {Spawn(imp, 3.9f), Spawn(ogre, 1)};
    elite.SpawnStyle = Make<SpawnStyleStandard>();
    elite.MarkAsElite = true;
    configuration->Enemies->GlobalAttackScalingMultiplier = 2;
    GameDirectorStateComponent component;
    component.additionalAttackMultiplier = 5;  // Endless scaling does not reach elites.
    director->EnqueueEliteSpawn(component, elite);
    EXPECT_THAT(Queued(component.enemiesFromEliteSpawn), ElementsAre(imp, imp, ogre, imp));
    for (const auto& entry : component.enemiesFromEliteSpawn) {
        EXPECT_TRUE(entry.IsElite);
        EXPECT_TRUE(entry.IgnoreTeleport);
        EXPECT_FALSE(entry.OptionalPlacement);
        // The stage's global multiplier of 2 is all that applies; with the endless one of 5 it
        // would have been 10.
        EXPECT_EQ(entry.AttackMul, 2);
    }
}

/// A stage whose wave sends a group of imps and ogres.
class EliteGroupTest : public DirectorFixture {
protected:
    // The group has to be complete and in the wave before StartBattle, because the stage's groups
    // are ordered while it is prepared.
    EliteGroupTest() {
        group->Enemies = {Spawn(imp, 5), Spawn(ogre, 3)};
        group->SpawnStyle = Make<SpawnStyleStandard>();
        // Late in the wave, so the group does not come by itself while the test queues it by hand.
        group->SpawnTime = 500;
        AddWave<RegularWaveDefinition>(600)->EliteEnemies.push_back(group);
        StartBattle();
    }

    int64_t imp = EnemyKind("Imp");
    int64_t ogre = EnemyKind("Ogre");
    Ref<EliteSpawn> group = Make<EliteSpawn>();
};

// The stage's groups are ordered once as it is prepared, so that the lists that order them have their room: a group
// that comes in the middle of a crowded wave takes nothing from the heap.
TEST_F(EliteGroupTest, AGroupOfTheStageIsQueuedInItsOrderWithNothingFromTheHeap) {
    GameDirectorStateComponent component;
    // The queue's own room, as the battle's record has it after its first groups.
    for (int i = 0; i < 8; ++i) component.enemiesFromEliteSpawn.push_back({imp, 1, 1, std::nullopt});
    // The eight entries were as many as the group's 5 imps and 3 ogres, so the queue has no need
    // to grow while allocations are counted.
    component.enemiesFromEliteSpawn.clear();

    const int64_t before = AllocationCount();
    director->EnqueueEliteSpawn(component, *group);
    // Counted before Queued is called, since that helper allocates a vector of its own.
    EXPECT_EQ(AllocationCount() - before, 0);
    // Five imps and three ogres are spread over the whole queue, so neither kind comes in one
    // block.
    EXPECT_THAT(Queued(component.enemiesFromEliteSpawn), ElementsAre(imp, ogre, imp, imp, ogre, imp, ogre, imp));
}

TEST_F(SpawnTest, QueuedEnemiesAreSpawnedAndMarkedAsTheirEntriesSay) {
    // With a cap of one, the order of spawning can be seen frame by frame: the elite comes first
    // although it was queued last, and its death makes room for just one of the two waiting imps.
    configuration->Enemies->MaxEnemies = 1;
    Record().enemiesToSpawn.push_back(QueuedEnemySpawn{imp, 1, 1, std::nullopt}.MarkAsEvent());
    Record().enemiesToSpawn.push_back({imp, 1, 1, std::nullopt});
    const Placement fixed{{4, 0, 4}, {1, 0, 0}};
    Record().enemiesFromEliteSpawn.push_back(QueuedEnemySpawn{ogre, 1, 2, fixed}.MarkAsElite());
    RunFrames(1);
    // The elite ignores the cap; then the wave enemies wait for room.
    ASSERT_EQ(LivingEnemies().size(), 1u);
    EXPECT_EQ(Record().enemiesToSpawn.size(), 2u);
    const Entity elite = LivingEnemies()[0];
    EXPECT_EQ(elite.Get<PlacementComponent>().position, fixed.position);
    // The factory's list follows the order of creation: index 0 is the elite with its fixed
    // placement, and index 1 below is the event target.
    EXPECT_EQ(factory->enemyPlacements[0].orientation, fixed.orientation);
    EXPECT_TRUE(elite.Has<EliteComponent>());
    EXPECT_TRUE(elite.Has<UnstoppableComponent>());
    EXPECT_EQ(elite.Get<HealthComponent>().maxHealth, 20);

    Kill(elite);
    RunFrames(1);
    ASSERT_EQ(LivingEnemies().size(), 1u);
    const Entity event = LivingEnemies()[0];
    EXPECT_TRUE(event.Has<EventTargetComponent>());
    EXPECT_EQ(event.Get<CameraVisibilityComponent>().Type, CameraVisibilityComponent::EntityType::EventTarget);
    // Its entry named no placement, so it faces the default way.
    EXPECT_EQ(factory->enemyPlacements[1].orientation, Vector3::Forward);
    EXPECT_EQ(Record().enemiesToSpawn.size(), 1u);
}

// An error while an enemy is made must not leave the record marked as spawning. The failed frame
// reports one error and lowers the mark, and the next frame spawns from what is still queued.
TEST_F(SpawnTest, ARunThatFailsLetsTheNextOneStart) {
    factory->failNextEnemy = "The pool is empty.";
    Record().enemiesToSpawn.push_back({imp, 1, 1, std::nullopt});
    Record().enemiesToSpawn.push_back({imp, 1, 1, std::nullopt});
    RunFrames(1);
    EXPECT_FALSE(Record().spawningInProgress);
    // Taking the errors also accounts for the expected one, which the test provoked itself.
    EXPECT_EQ(TakeErrors().size(), 1u);
    RunFrames(1);
    EXPECT_EQ(LivingEnemies().size(), 1u);
    EXPECT_TRUE(director->IsSpawnAllowed());
}

// The same kind of entry is held in one state and spawned in the other. In the pre-pause it stays
// queued through a frame, and in the finalizing state the queue is emptied within one.
TEST_F(SpawnTest, SummonedEnemiesWaitOnlyInThePlainPrePause) {
    director->Switch<DirectorPrePauseState>(Record());
    Record().spawnerEnemiesToSpawn.push_back({imp, 1, 1, Placement{{1, 0, 1}, Vector3::Forward}});
    EXPECT_FALSE(director->IsSpawnAllowed());
    RunFrames(1);
    EXPECT_EQ(Record().spawnerEnemiesToSpawn.size(), 1u);

    director->Switch<DirectorFinalizingState>(Record());
    EXPECT_TRUE(director->IsSpawnAllowed());
    Record().spawnerEnemiesToSpawn.push_back({imp, 1, 1, Placement{{1, 0, 1}, Vector3::Forward}});
    RunFrames(1);
    EXPECT_TRUE(Record().spawnerEnemiesToSpawn.empty());
    // Two entries were pushed in the course of the test, yet one enemy lives: the one that waited
    // through the pre-pause does not become a second enemy.
    EXPECT_EQ(LivingEnemies().size(), 1u);
}

// The generator gives back a function that is called once for each member. Its result pairs a skip
// flag with an optional placement, and no skip together with no placement leaves the place to the
// queue.
TEST_F(SpawnTest, AGroupIsLaidOutInItsShapeFacingTheHero) {
    SpawnPlacementGenerator generator(*registry.Resolve<INavMeshLocator>(), *configuration, *playerLookup);
    const Vector3 hero = playerLookup->Position();

    auto line = Make<SpawnStyleLine>();
    line->Origin = ShapeSpawnOrigin::Player;
    line->Distance = 10;
    line->Length = 8;
    const auto onLine = generator.GetSpawnPlacement(line, 4, true, hero);
    std::vector<Placement> placements;
    for (int32_t i = 0; i < 4; ++i) placements.push_back(*onLine(true).second);
    for (int32_t i = 1; i < 4; ++i) {
        // The spacing is the length divided by the count, 8 / 4 = 2, so the members stand 0, 2, 4
        // and 6 from the first and not at both ends of the line.
        EXPECT_NEAR(Vector3::Distance(placements[0].position, placements[i].position), 2.0f * i, 1e-4f);
    }
    const Vector3 middle =
        (placements[0].position + placements[3].position + placements[1].position + placements[2].position) / 4;
    // The tolerance is wide because four members 2 apart cover just 6 of the line's 8, so their
    // mean need not be the line's own middle.
    EXPECT_NEAR(Vector3::Distance(middle.WithY(0), hero.WithY(0)), 10, 1.1f);
    EXPECT_NEAR(Vector3::Dot(placements[0].orientation, (hero - placements[0].position).WithY(0).Normalized()), 1,
                0.2f);

    const auto preset = generator.GetSpawnPlacement(Make<SpawnStyleUsePreset>(), 2, false, hero);
    // Two separate calls are compared: both members of the group get the same place.
    EXPECT_EQ(preset(false).second->position, preset(false).second->position);

    const auto standard = generator.GetSpawnPlacement(Make<SpawnStyleStandard>(), 3, false, hero);
    const auto [skip, placement] = standard(false);
    EXPECT_FALSE(skip);
    EXPECT_FALSE(placement);
}

// The arc's centre lies 10 from the hero, and its three members are spread over 90 degrees about
// the direction from that centre to the hero. The test is given points alone, so it first works
// out the circle they lie on.
TEST_F(SpawnTest, AnArcIsCentredOnTheSideThatFacesTheHero) {
    SpawnPlacementGenerator generator(*registry.Resolve<INavMeshLocator>(), *configuration, *playerLookup);
    const Vector3 hero = playerLookup->Position();
    auto arc = Make<SpawnStyleCircleArc>();
    arc->Origin = ShapeSpawnOrigin::Player;
    arc->CenterDistance = 10;
    arc->Radius = 5;
    arc->Angle = 90;
    const auto onArc = generator.GetSpawnPlacement(arc, 3, false, hero);
    std::vector<Vector3> points;
    for (int32_t i = 0; i < 3; ++i) points.push_back(onArc(true).second->position);
    // The circle through the three points.
    const float ax = points[0].x, az = points[0].z, bx = points[1].x, bz = points[1].z, cx = points[2].x,
                cz = points[2].z;
    // Twice the signed double area of the triangle, the divisor of the circumcentre formula. It
    // would be zero for three points in a line, so the members must truly lie on a curve.
    const float d = 2 * (ax * (bz - cz) + bx * (cz - az) + cx * (az - bz));
    const float a2 = ax * ax + az * az, b2 = bx * bx + bz * bz, c2 = cx * cx + cz * cz;
    const Vector3 centre((a2 * (bz - cz) + b2 * (cz - az) + c2 * (az - bz)) / d, hero.y,
                         (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d);
    EXPECT_NEAR(Vector3::Distance(centre, hero), 10, 0.01f);
    const Vector3 facing = (hero - centre).Normalized();
    std::vector<float> degrees;
    for (const Vector3& point : points) {
        EXPECT_NEAR(Vector3::Distance(point, centre), 5, 0.01f);
        const Vector3 out = (point - centre).Normalized();
        const float cross = facing.z * out.x - facing.x * out.z;
        // The signed angle between the direction to the hero and the direction to the member,
        // turned from radians into degrees. The cross product is negated to fix which side counts
        // as negative.
        degrees.push_back(std::atan2(-cross, Vector3::Dot(facing, out)) * 57.29578f);
    }
    // The step is 90 / 3 = 30 degrees, starting at half the angle to one side: -45, -15, 15. The
    // far end at 45 stays empty, as the end of the line does.
    EXPECT_NEAR(degrees[0], -45, 2);
    EXPECT_NEAR(degrees[1], -15, 2);
    EXPECT_NEAR(degrees[2], 15, 2);
}

// One place far off the mesh is tried three ways: the skip policy drops the member, the random
// policy keeps it but gives no placement, and with the last argument set the place is returned
// unchanged even under the skip policy.
TEST_F(SpawnTest, OffTheMeshAGroupMemberIsSkippedOrLeftToTheQueueAsItsPolicySays) {
    SpawnPlacementGenerator generator(*registry.Resolve<INavMeshLocator>(), *configuration, *playerLookup);
    const Placement nowhere{{500, 0, 500}, Vector3::Forward};
    EXPECT_TRUE(generator.GetValidSpawnPlacement(nowhere, SpawnFailPolicy::Skip, false).first);
    const auto [skip, placement] = generator.GetValidSpawnPlacement(nowhere, SpawnFailPolicy::RandomPosition, false);
    EXPECT_FALSE(skip);
    EXPECT_FALSE(placement);
    EXPECT_EQ(generator.GetValidSpawnPlacement(nowhere, SpawnFailPolicy::Skip, true).second->position,
              nowhere.position);
}

class DropPoolTest : public SpawnTest {
protected:
    DropPoolTest() {
        DropPoolState& pool = Player().Get<DropPoolsStateComponent>()->xpPool;
        // Settings and pools go together by index, a tier's threshold with the value gathered for
        // it, so a test that replaces one must replace the other with as many entries.
        pool.settings = {{10, DropItemStats{}}, {50, DropItemStats{}}};
        pool.pools = {0, 0};
        pool.mapLimit = 100;
        pool.overflowDropThreshold = 20;
        // The tracker is told which of the hero's pools to work on by a pointer to the member. It
        // follows later changes of that state, which the tests below rely on.
        tracker = Make<DropPoolTracker>(&DropPoolsStateComponent::xpPool, *playerLookup, *factory);
    }
    DropPoolState& Pool() const { return Player().Get<DropPoolsStateComponent>()->xpPool; }
    // Waits for the whole pour, so the drops and pools can be checked straight after it.
    void Pour(float value) { Await(tracker->AddValue(value, {}, Entity::None)); }

    Ref<DropPoolTracker> tracker;
};

TEST_F(DropPoolTest, SmallValuesFillTheLowTierAndComeOutAsOneDrop) {
    // Ten values of 1 gather in the tier of 10 and leave as a single drop, which empties that
    // tier.
    for (int32_t kill = 0; kill < 10; ++kill) Pour(1);
    EXPECT_THAT(factory->dropValues, ElementsAre(10));
    EXPECT_THAT(Pool().pools, ElementsAre(0, 0));
    EXPECT_EQ(Pool().currentMapCount, 1);

    Pour(30);
    EXPECT_THAT(factory->dropValues, ElementsAre(10));
    // A value of 30 goes to the tier of 50 and not into three drops of 10. It stays there, being
    // short of the threshold.
    EXPECT_THAT(Pool().pools, ElementsAre(0, 30));
    Pour(130);
    // The 30 already held and the new 130 make 160: three drops of 50, with 10 left in the tier.
    EXPECT_THAT(factory->dropValues, ElementsAre(10, 50, 50, 50));
    EXPECT_THAT(Pool().pools, ElementsAre(0, 10));
    EXPECT_FALSE(tracker->IsEmpty());
    EXPECT_EQ(tracker->DumpAndClear(), 10);
    EXPECT_TRUE(tracker->IsEmpty());
}

// Drops carry whole numbers, and what rounding cuts off stays in the pool: 25 passes 12.5 twice,
// each drop takes 12, and 1 remains.
TEST_F(DropPoolTest, AFullMapHoldsTheValueBackUntilThereIsRoom) {
    Pool().settings = {{12.5f, DropItemStats{}}};
    Pool().pools = {0};
    Pour(25);
    EXPECT_THAT(factory->dropValues, ElementsAre(12, 12));
    EXPECT_FLOAT_EQ(Pool().pools[0], 1);

    // The two drops already lying fill this limit, so the next pours go to the overflow: 15 + 10 =
    // 25, held back although it is above the threshold of 20.
    Pool().mapLimit = 2;
    Pour(15);
    Pour(10);
    EXPECT_FLOAT_EQ(Pool().overflowPool, 25);
    EXPECT_EQ(factory->dropValues.size(), 2u);
    Pool().currentMapCount = 0;
    Pour(2);
    // With room again, everything held leaves in one drop: 25 from the overflow, the 2 just poured
    // and the 1 left in the pool make 28.
    EXPECT_THAT(factory->dropValues, ElementsAre(12, 12, 28));
    EXPECT_FLOAT_EQ(Pool().overflowPool, 0);
    EXPECT_FLOAT_EQ(Pool().pools[0], 0);
}

TEST_F(SpawnTest, TheStatisticsReportRegenerationAndTheGoldRush) {
    PlayerStats& base = *statsCache->DefaultPlayer;
    base.RegenPerMinute = 0.5f;
    base.Health = 130;
    // The default stats and the hero's own get the same health, and the bonus part of the
    // regeneration is expected to be zero.
    playerLookup->Stats()->Health = 130;
    HealthRegenerationComponent regeneration;
    regeneration.Regenerations["GraveRegen"] = {0, 0.5f};
    Player().Add(regeneration);
    const PauseBasePlayerStats stats = director->GetStatisticPlayerStats();
    EXPECT_FLOAT_EQ(stats.HealthRegen, 1.1f);
    EXPECT_FLOAT_EQ(stats.BonusHealthRegen, 0);

    EXPECT_FALSE(director->GetAnalyticsGoldRushInfo().IsGoldRush);
    Record().afterBattle = true;
    configuration->GoldRushGoldCap = 200;
    playerLookup->Progression().remainingGold = 50;
    const GoldRushInfo goldRush = director->GetAnalyticsGoldRushInfo();
    EXPECT_TRUE(goldRush.IsGoldRush);
    // The quantity is what has been collected, the cap less what remains: 200 - 50 = 150, and 150
    // / 200 gives the rate of 0.75.
    EXPECT_EQ(goldRush.GoldQuantity, 150);
    EXPECT_FLOAT_EQ(goldRush.CompletionRate, 0.75f);

    // The wave report must also work for a hero without health, and gives 0 then.
    Player().Remove<HealthComponent>();
    EXPECT_EQ(director->GetAnalyticsWaveInfo().PlayerHealth, 0);
}

}  // namespace
}  // namespace Tarnwick::DirectorTests
