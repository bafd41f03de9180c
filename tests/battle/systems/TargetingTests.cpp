#include <set>

#include "BattleFixture.h"
#include "battle/systems/TargetingTreeSystem.h"

namespace Tarnwick::BattleTests {
namespace {

class TargetSearch : public BattleFixture {
protected:
    TargetSearch() { world.Scheduler.CreateSystem<TargetingTreeSystem>(); }

    std::vector<Entity> Found() const { return found; }

    std::vector<Entity> found;
    std::vector<Tarnwick::Target> targets;
};

TEST_F(TargetSearch, TheChainSeesItsTenNearestAsTheTreeGivesThemFarthestFirst) {
    SpawnPlayer({50, 0, 50});
    SpawnEnemy({1, 0, 0});
    SpawnEnemy({2, 0, 0});
    const Entity farthest = SpawnEnemy({3, 0, 0});
    Step();

    EXPECT_EQ(targeting->GetNearestTargetWithoutComponent<ChainLightningExclusionComponent>({}, 100, Side::Enemy),
              farthest);
    EXPECT_TRUE(
        targeting->GetNearestTargetWithoutComponent<ChainLightningExclusionComponent>({}, 0.5f, Side::Enemy).IsNone());
}

TEST_F(TargetSearch, KNearestWithoutTwoComponentsIsSortedAndLeavesOutWhatHasThem) {
    SpawnPlayer({50, 0, 50});
    const Entity far = SpawnEnemy({3, 0, 0}, false);
    const Entity near = SpawnEnemy({1, 0, 0});
    const Entity middle = SpawnEnemy({0, 0, 2});
    SpawnEnemy({0, 0, -1.5f}).Add(ChainComponent{});
    Step();

    targeting->GetKNearestEnemiesWithoutComponent<ChainComponent, ChainLightningExclusionComponent>({}, 100, 4,
                                                                                                    targets);
    EXPECT_THAT(targets, ElementsAre(Tarnwick::Target{near, 1}, Tarnwick::Target{middle, 4}, Tarnwick::Target{far, 9}));
}

TEST_F(TargetSearch, ATieBetweenTreesGoesToTheEnemiesOnTheMesh) {
    SpawnPlayer({50, 0, 50});
    SpawnEnemy({-2, 0, 0}, false);
    const Entity onMesh = SpawnEnemy({2, 0, 0}, true);
    Step();

    EXPECT_EQ(targeting->GetNearestEnemy({}), (Tarnwick::Target{onMesh, 4}));
    EXPECT_EQ(targeting->GetNearestEnemy({-3, 0, 0}, EnemyTargetingFlags::OnNavmesh).first, onMesh);
}

TEST_F(TargetSearch, TheHeroIsAlwaysAFriendAndAnUntargetableMinionNever) {
    const Entity player = SpawnPlayer({10, 0, 0});
    const Entity hidden =
        SpawnMinion({0, 0, 0}, MinionKind([](MinionDefinition& minion) { minion.CantBeTargeted = true; }));
    Step();

    EXPECT_EQ(targeting->GetNearestFriendly({}), (Tarnwick::Target{player, 100}));
    targeting->GetFriendlyEntitiesWithinRange({}, 20, found, 10);
    EXPECT_THAT(found, ElementsAre(player));
    (void)hidden;
}

TEST_F(TargetSearch, WithNoneOfAGroupTheSearchFindsNothing) {
    SpawnPlayer({});
    Step();

    EXPECT_EQ(targeting->GetNearestEnemy({}), Tarnwick::Targeting::NoTarget);
    targeting->GetKNearestEnemies({}, 3, targets);
    EXPECT_THAT(targets, IsEmpty());
}

TEST_F(TargetSearch, AGroupTakesNoMoreThanItsRoomAndWarnsOfEachItLeavesOut) {
    SpawnPlayer({});
    for (int i = 0; i < 600; ++i) SpawnEnemy({static_cast<float>(i % 30), 0, static_cast<float>(i / 30)});
    Step();

    targeting->GetEnemyEntitiesWithinRange({}, 1000, found, 1000);
    EXPECT_EQ(std::ssize(found), TargetingMatrix::ENEMY_CAPACITY);
    const auto warnings = diagnostics.Warnings();
    EXPECT_EQ(std::ranges::count_if(warnings,
                                    [](const std::string& warning) {
                                        return warning.ends_with("Too many on navmesh enemies to track: stage arena");
                                    }),
              100)
        << (warnings.empty() ? "" : warnings.front());
}

TEST_F(TargetSearch, AListHoldsNoMoreThanItsLimit) {
    SpawnPlayer({});
    for (int i = 0; i < 150; ++i) SpawnEnemy({static_cast<float>(i % 12), 0, static_cast<float>(i / 12)});
    Step();

    targeting->GetEnemyEntitiesWithinRange({}, 100, found, 100);
    EXPECT_EQ(found.size(), 100u);
    targeting->GetEnemyEntitiesWithinRange({}, 100, found, 20, false);
    EXPECT_EQ(found.size(), 120u) << "Without clearing, the limit counts what it adds.";
}

TEST_F(TargetSearch, OnlyTheDestructiblesOfTheEnemiesAreTargets) {
    SpawnPlayer({50, 0, 50});
    const Entity crate = Spawn({1, 0, 0}).Add(DestructibleBehaviourComponent{}).Add(HealthComponent(5, {}));
    crate.Add(SideComponent{EnemySide});
    Spawn({0.5f, 0, 0})
        .Add(DestructibleBehaviourComponent{})
        .Add(HealthComponent(5, {}))
        .Add(SideComponent{PlayerSide});
    Step();

    EXPECT_EQ(targeting->GetNearestEnemy({}).first, crate);
}

TEST_F(TargetSearch, WithoutAHeroTheTreesKeepWhatTheyHad) {
    const Entity player = SpawnPlayer({});
    const Entity enemy = SpawnEnemy({1, 0, 0});
    Step();
    playerLookup->SetActivePlayer(Entity::None);
    enemy.Get<PlacementComponent>().position = {5, 0, 0};
    SpawnEnemy({0.5f, 0, 0});
    Step();

    EXPECT_EQ(targeting->GetNearestEnemy({}), (Tarnwick::Target{enemy, 1}));
    EXPECT_EQ(targeting->GetNearestFriendly({}).first, player);

    playerLookup->SetActivePlayer(player);
    manager.DeleteEntity(player);
    Step();
    EXPECT_EQ(targeting->GetNearestEnemy({}), (Tarnwick::Target{enemy, 1})) << "A hero that is gone is none.";
}

TEST_F(TargetSearch, DropsAreSeenOnlyOnceTheirChangeIsFlagged) {
    SpawnPlayer({});
    Step();
    const Entity drop = SpawnDrop({1, 0, 0});
    Step();

    targeting->GetCollectablesWithinRange({}, 5, found, 10);
    EXPECT_THAT(found, IsEmpty());
    matrix->IsChangeInCollectables = true;
    Step();
    targeting->GetCollectablesWithinRange({}, 5, found, 10);
    EXPECT_THAT(found, ElementsAre(drop));
    EXPECT_FALSE(matrix->IsChangeInCollectables);
}

TEST_F(TargetSearch, AnEntityDeletedSinceTheRebuildIsNotFound) {
    SpawnPlayer({});
    const Entity near = SpawnEnemy({1, 0, 0});
    const Entity far = SpawnEnemy({4, 0, 0});
    Step();
    manager.DeleteEntity(near);

    EXPECT_NE(targeting->GetNearestEnemy({}).first, near);
    targeting->GetEnemyEntitiesWithinRange({}, 10, found, 10);
    EXPECT_THAT(found, ElementsAre(far));
}

// A tree is kept while its positions and their count stay as they were, and only then.
TEST_F(TargetSearch, ATreeFollowsAPointThatMovesAndACountThatFallsAmongPointsThatStayPut) {
    SpawnPlayer({50, 0, 50});
    const Entity near = SpawnEnemy({1, 0, 0});
    const Entity far = SpawnEnemy({5, 0, 0});
    const Entity last = SpawnEnemy({9, 0, 0});
    Step();
    Step();
    EXPECT_EQ(targeting->GetNearestEnemy({}), (Tarnwick::Target{near, 1})) << "Kept as it stood";

    far.Get<PlacementComponent>().position = {0.5f, 0, 0};
    Step();
    EXPECT_EQ(targeting->GetNearestEnemy({}), (Tarnwick::Target{far, 0.25f}));

    // The others keep their slots: only the count tells the tree of it.
    manager.DeleteEntity(last);
    Step();
    EXPECT_EQ(targeting->GetNearestEnemy({10, 0, 0}).first, near);
}

// A search may run while another holds its results, each with a query of its own from the pool.
TEST_F(TargetSearch, ASearchInsideAnotherLeavesTheOuterResultsAlone) {
    SpawnPlayer({50, 0, 50});
    const Entity near = SpawnEnemy({1, 0, 0});
    const Entity far = SpawnEnemy({3, 0, 0});
    Step();

    std::vector<Tarnwick::Targeting::TargetMultiQuery*> outer;
    for (int depth = 0; depth < 5; ++depth) {
        outer.push_back(targeting->GetAoEQuery());
        outer.back()->KNearest(matrix->AllEnemiesTreesData(), {}, 2, true);
    }
    EXPECT_EQ(std::set(outer.begin(), outer.end()).size(), outer.size()) << "Deeper than the pool began.";
    targeting->GetKNearestEnemies({4, 0, 0}, 1, targets);
    EXPECT_THAT(targets, ElementsAre(Tarnwick::Target{far, 1}));
    for (auto* query : outer) {
        EXPECT_THAT(query->foundEntities, ElementsAre(Tarnwick::Target{near, 1}, Tarnwick::Target{far, 9}));
        targeting->ReturnAoEQuery(query);
    }
    EXPECT_EQ(targeting->GetAoEQuery(), outer.back()) << "Given back, it serves again.";
    targeting->ReturnAoEQuery(outer.back());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
