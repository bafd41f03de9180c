/*
 * Tests the searches for enemies, friends and drops, which read trees filled by the targeting
 * system. A search sees the world as it was at the last step that rebuilt the trees, so the tests
 * spawn or move entities, step, and then ask. Results pair an entity with its squared distance,
 * and their order differs between searches. Several tests change the world after a step to show
 * what the trees keep and what a search must leave out.
 */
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

    // The three enemies are all among the ten nearest, and those come farthest first, so the one
    // at 3 is taken. The smaller range below ends before the nearest, at 1, and gives none.
    EXPECT_EQ(targeting->GetNearestTargetWithoutComponent<ChainLightningExclusionComponent>({}, 100, Side::Enemy),
              farthest);
    EXPECT_TRUE(
        targeting->GetNearestTargetWithoutComponent<ChainLightningExclusionComponent>({}, 0.5f, Side::Enemy).IsNone());
}

TEST_F(TargetSearch, KNearestWithoutTwoComponentsIsSortedAndLeavesOutWhatHasThem) {
    SpawnPlayer({50, 0, 50});
    // The false keeps this one off the mesh, so the sorted result has to merge enemies from both
    // trees.
    const Entity far = SpawnEnemy({3, 0, 0}, false);
    const Entity near = SpawnEnemy({1, 0, 0});
    const Entity middle = SpawnEnemy({0, 0, 2});
    // At a squared distance of 2.25 it would come second if its ChainComponent did not rule it
    // out.
    SpawnEnemy({0, 0, -1.5f}).Add(ChainComponent{});
    Step();

    targeting->GetKNearestEnemiesWithoutComponent<ChainComponent, ChainLightningExclusionComponent>({}, 100, 4,
                                                                                                    targets);
    EXPECT_THAT(targets, ElementsAre(Tarnwick::Target{near, 1}, Tarnwick::Target{middle, 4}, Tarnwick::Target{far, 9}));
}

TEST_F(TargetSearch, ATieBetweenTreesGoesToTheEnemiesOnTheMesh) {
    SpawnPlayer({50, 0, 50});
    // Spawned first and equally far away, so the expected answer cannot come from the order of
    // spawning.
    SpawnEnemy({-2, 0, 0}, false);
    const Entity onMesh = SpawnEnemy({2, 0, 0}, true);
    Step();

    EXPECT_EQ(targeting->GetNearestEnemy({}), (Tarnwick::Target{onMesh, 4}));
    // From here the enemy off the mesh is only 1 away and the other 5; the flag leaves the nearer
    // one out.
    EXPECT_EQ(targeting->GetNearestEnemy({-3, 0, 0}, EnemyTargetingFlags::OnNavmesh).first, onMesh);
}

TEST_F(TargetSearch, TheHeroIsAlwaysAFriendAndAnUntargetableMinionNever) {
    const Entity player = SpawnPlayer({10, 0, 0});
    // Stands on the search point itself, nearer than the hero, so finding the hero shows that it
    // was passed over.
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

TEST_F(TargetSearch, AGroupTakesNoMoreThanItsRoomAndWarnsOnceABattleOfThoseItLeavesOut) {
    SpawnPlayer({});
    // A hundred more than the 500 there is room for. The range and the limit used below are both
    // larger, so only the capacity can hold the count down.
    for (int i = 0; i < 600; ++i) SpawnEnemy({static_cast<float>(i % 30), 0, static_cast<float>(i / 30)});
    // The hero takes one of the 90 places, leaving 89 for the 92 minions; that is why the warning
    // speaks of 3 left out and not 2.
    for (int i = 0; i < TargetingMatrix::MINION_CAPACITY + 2; ++i) SpawnMinion({}, MinionKind());
    Step();

    targeting->GetEnemyEntitiesWithinRange({}, 1000, found, 1000);
    EXPECT_EQ(std::ssize(found), TargetingMatrix::ENEMY_CAPACITY);
    targeting->GetFriendlyEntitiesWithinRange({}, 1000, found, 1000);
    EXPECT_EQ(std::ssize(found), TargetingMatrix::MINION_CAPACITY) << "The hero and the first 89 minions.";
    // A group that stays full warns no more: a warning every frame came faster than the log wrote them out.
    SpawnEnemy({0, 0, 50});
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_THAT(
        diagnostics.Warnings(),
        testing::UnorderedElementsAre(
            testing::EndsWith("Too many on navmesh enemies to track: 100 left out past the room of 500, stage "
                              "arena (warned once a battle)"),
            testing::EndsWith(
                "Too many minions to track: 3 left out past the room of 90, stage arena (warned once a battle)")));
}

TEST_F(TargetSearch, AListHoldsNoMoreThanItsLimit) {
    SpawnPlayer({});
    for (int i = 0; i < 150; ++i) SpawnEnemy({static_cast<float>(i % 12), 0, static_cast<float>(i / 12)});
    Step();

    targeting->GetEnemyEntitiesWithinRange({}, 100, found, 100);
    EXPECT_EQ(found.size(), 100u);
    // The false keeps the 100 already in the list, and 20 more are added after them.
    targeting->GetEnemyEntitiesWithinRange({}, 100, found, 20, false);
    EXPECT_EQ(found.size(), 120u) << "Without clearing, the limit counts what it adds.";
}

TEST_F(TargetSearch, OnlyTheDestructiblesOfTheEnemiesAreTargets) {
    SpawnPlayer({50, 0, 50});
    const Entity crate = Spawn({1, 0, 0}).Add(DestructibleBehaviourComponent{}).Add(HealthComponent(5, {}));
    crate.Add(SideComponent{EnemySide});
    // Nearer than the crate, but on the player's side, so an enemy search must not return it.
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
    // With no active player the next step does not refill the trees: the enemy is still found at
    // its old squared distance of 1, and the nearer newcomer is not seen.
    playerLookup->SetActivePlayer(Entity::None);
    enemy.Get<PlacementComponent>().position = {5, 0, 0};
    SpawnEnemy({0.5f, 0, 0});
    Step();

    EXPECT_EQ(targeting->GetNearestEnemy({}), (Tarnwick::Target{enemy, 1}));
    EXPECT_EQ(targeting->GetNearestFriendly({}).first, player);

    playerLookup->SetActivePlayer(player);
    // Here the lookup still names the hero, but the entity no longer exists. The step must treat
    // that like having no hero and keep the trees again.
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
    // A new drop does not cause a rebuild by itself. The step that rebuilds also clears the flag,
    // so it has to be set again for a later change.
    matrix->IsChangeInCollectables = true;
    Step();
    targeting->GetCollectablesWithinRange({}, 5, found, 10);
    EXPECT_THAT(found, ElementsAre(drop));
    EXPECT_FALSE(matrix->IsChangeInCollectables);
}

/// Enemies and minions one to a metre along x from the hero at the origin, the two nearest of each deleted after the
/// trees were filled: every search finds the live ones beyond them. A small tree is answered by a scan, a large one
/// by the walk of its cells.
class DeletedSinceTheRebuild : public TargetSearch, public testing::WithParamInterface<int32_t> {
protected:
    DeletedSinceTheRebuild() {
        hero = SpawnPlayer({});
        for (int32_t metres = 1; metres <= GetParam(); ++metres) {
            enemies.push_back(SpawnEnemy({static_cast<float>(metres), 0, 0}));
            // The minions stand along z and number five whatever the parameter, so only the enemy
            // tree changes in size.
            if (metres <= 5) minions.push_back(SpawnMinion({0, 0, static_cast<float>(metres)}, MinionKind()));
        }
        // The trees must be filled before the deletions, or they would not hold the dead entities
        // that the searches have to pass over.
        Step();
        for (const auto* deleted : {&enemies, &minions}) {
            manager.DeleteEntity((*deleted)[0]);
            manager.DeleteEntity((*deleted)[1]);
        }
    }

    // Counts metres from 1 while the vector counts from 0: Enemy(3) is enemies[2] with a squared
    // distance of 9.
    Tarnwick::Target Enemy(int32_t metres) const { return {enemies[metres - 1], static_cast<float>(metres * metres)}; }

    Entity hero;
    std::vector<Entity> enemies;
    std::vector<Entity> minions;
};

TEST_P(DeletedSinceTheRebuild, EverySearchFindsTheLiveOnesBeyond) {
    EXPECT_EQ(targeting->GetNearestEnemy({}), Enemy(3));
    EXPECT_EQ(targeting->GetNearestEnemy({}, EnemyTargetingFlags::OnNavmesh), Enemy(3));
    // Squared, the second minion is 1/16 away, the third 9/16, the fourth 49/16 and the hero 81/16.
    const Vector3 betweenMinions{0, 0, 2.25f};
    EXPECT_EQ(targeting->GetNearestFriendly(betweenMinions), (Tarnwick::Target{minions[2], 0.5625f}));

    targeting->GetKNearestEnemies({}, 3, targets);
    // This overload, without a range, gives the farthest first; the one below, with a range and a
    // limit, gives the nearest first.
    EXPECT_THAT(targets, ElementsAre(Enemy(5), Enemy(4), Enemy(3)));
    targeting->GetKNearestEnemies({}, 100, 2, targets);
    EXPECT_THAT(targets, ElementsAre(Enemy(3), Enemy(4)));
    targeting->GetKNearestEnemiesWithoutComponent<DestructibleBehaviourComponent>({}, 100, 2, targets);
    EXPECT_THAT(targets, ElementsAre(Enemy(3), Enemy(4)));
    targeting->GetKNearestFriendlies(betweenMinions, 2, targets);
    EXPECT_THAT(targets, ElementsAre(Tarnwick::Target{minions[3], 3.0625f}, Tarnwick::Target{minions[2], 0.5625f}));

    // The chains' ten nearest are ten that live wherever ten do.
    targeting->GetNearestTargetsWithoutComponent<ChainLightningExclusionComponent>({}, 1e6f, found, 20, Side::Enemy);
    // The two deleted are taken off: 5 leaves 3, and 150 leaves 148, which is cut to ten although
    // the call allows 20.
    EXPECT_EQ(found.size(), static_cast<size_t>(std::min(GetParam() - 2, 10)));
    EXPECT_THAT(found, testing::Each(testing::ResultOf([](Entity entity) { return entity.Exists(); }, true)));

    // The enemy at exactly 4 metres is expected too, so the range includes its edge.
    targeting->GetEnemyEntitiesWithinRange({}, 4, found, 10);
    EXPECT_THAT(found, testing::UnorderedElementsAre(Enemy(3).first, Enemy(4).first));
}

INSTANTIATE_TEST_SUITE_P(TargetSearch, DeletedSinceTheRebuild, testing::Values(5, 150),
                         [](const auto& info) { return info.param > 100 ? "LargeTree" : "SmallTree"; });

// A tree is kept while its positions and their count stay as they were, and only then.
TEST_F(TargetSearch, ATreeFollowsAPointThatMovesAndACountThatFallsAmongPointsThatStayPut) {
    SpawnPlayer({50, 0, 50});
    const Entity near = SpawnEnemy({1, 0, 0});
    const Entity far = SpawnEnemy({5, 0, 0});
    const Entity last = SpawnEnemy({9, 0, 0});
    Step();
    // Nothing has moved since the step before, so the tree may be kept and must still give the
    // same answer.
    Step();
    EXPECT_EQ(targeting->GetNearestEnemy({}), (Tarnwick::Target{near, 1})) << "Kept as it stood";

    far.Get<PlacementComponent>().position = {0.5f, 0, 0};
    Step();
    EXPECT_EQ(targeting->GetNearestEnemy({}), (Tarnwick::Target{far, 0.25f}));

    // The others keep their slots: only the count tells the tree of it.
    manager.DeleteEntity(last);
    Step();
    // From x = 10 the deleted enemy at 9 would be nearest. Of the two that remain, the one at 1 is
    // nearer than the one moved to 0.5.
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
        // The five queries are taken without giving one back, so the pool has to supply a
        // different one each time.
        outer.push_back(targeting->GetAoEQuery());
        outer.back()->KNearest(matrix->AllEnemiesTreesData(), {}, 2, true);
    }
    EXPECT_EQ(std::set(outer.begin(), outer.end()).size(), outer.size()) << "Deeper than the pool began.";
    // Asks from another point while the outer queries still hold their results; had it used one of
    // them, the lists checked below would have changed.
    targeting->GetKNearestEnemies({4, 0, 0}, 1, targets);
    EXPECT_THAT(targets, ElementsAre(Tarnwick::Target{far, 1}));
    for (auto* query : outer) {
        EXPECT_THAT(query->foundEntities, ElementsAre(Tarnwick::Target{near, 1}, Tarnwick::Target{far, 9}));
        targeting->ReturnAoEQuery(query);
    }
    // The pool hands out first the query given back last, which is the final one of the loop
    // above.
    EXPECT_EQ(targeting->GetAoEQuery(), outer.back()) << "Given back, it serves again.";
    targeting->ReturnAoEQuery(outer.back());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
