/*
 * Follows loot from the roll to the reward. Resolving puts experience and gold into the hero's
 * pools and sends list items to a factory that records each as its type's number and its value. A
 * drop then changes state by swapping components on one entity: it lies, is collected as it flies
 * to the hero, and is destroyed once it has paid into the progression. A drop that cannot be
 * carried goes back to lying. The fixtures build on each other: the base one gives the hero pools
 * and progression, and the later ones add the flight and the HUD.
 */
#include "CombatFixture.h"
#include "battle/hud/Module.h"
#include "battle/hud/ObjectivesOverrideUIModule.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "battle/systems/DropSystems.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "platform/scene/Random.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Module.h"

namespace Tarnwick::BattleTests {
namespace {

DropItemStats Item(DropType type, float chance, int32_t value = 1, int64_t id = 0) {
    DropItemStats item;
    item.DropType = type;
    item.Chance = chance;
    item.Value = value;
    item.DropDefinitionId = id;
    return item;
}

/// One threshold too high to reach, so that what a pool is given stays in it to be read.
DropPoolState OpenPool() {
    // With a threshold of 1000, the 5 experience or 7 gold of a test stays in pools[0] as a plain
    // sum.
    DropPoolState pool;
    pool.settings = {{1000.f, DropItemStats{}}};
    pool.pools = {0};
    pool.mapLimit = 100;
    return pool;
}

class Drops : public CombatFixture {
protected:
    Drops() {
        player = SpawnPlayer({});
        player.Add(ProgressionStateComponent{});
        const auto pools = Make<DropPoolsStateComponent>();
        pools->xpPool = OpenPool();
        pools->goldPool = OpenPool();
        player.Add(pools);
        // Plenty, so that the stage's gold limits only the tests that lower it.
        Progression().remainingGold = 1000;
    }

    ProgressionStateComponent& Progression() const { return player.Get<ProgressionStateComponent>(); }
    DropPoolsStateComponent& Pools() const { return *player.Get<DropPoolsStateComponent>(); }
    /// What the next roll of the list will be.
    static float NextRoll() {
        // Rolls on a copy of the global stream, so the real one does not move and the resolver
        // draws this same number next. It holds only until something else draws, so ask again
        // before each resolve.
        RandomStream probe = GlobalRandom;
        return probe.Range(0.f, 100.f);
    }
    void Resolve(Entity source, float xp, float gold, std::vector<DropItemStats> items) {
        Await(dropResolver->ResolveDrops(Placement{}, source, xp, gold, std::move(items)));
    }

    Entity player;
};

TEST_F(Drops, LootLimitsDecideWhatDrops) {
    const struct {
        const char* name;
        std::optional<DropTypeSet> allowed;
        std::optional<DropTypeSet> disabled;
        float xp;
        float gold;
        size_t items;
    } cases[] = {
        {"no limits", std::nullopt, std::nullopt, 5, 7, 1},
        {"only gold", DropTypeSet{DropType::GoldDrop}, std::nullopt, 0, 7, 0},
        {"no experience", std::nullopt, DropTypeSet{DropType::XpDrop}, 0, 7, 1},
        {"no gold", std::nullopt, DropTypeSet{DropType::GoldDrop}, 5, 0, 1},
    };
    for (const auto& limit : cases) {
        SCOPED_TRACE(limit.name);
        // The pools and the recorded calls outlive a case, so they are emptied for each. The
        // stage's gold is not refilled, but four cases of 7 take at most 28 of the 1000.
        Pools().xpPool = OpenPool();
        Pools().goldPool = OpenPool();
        factory->Calls.clear();
        const Entity enemy = SpawnEnemy({});
        // The disabled set comes first in the component and the allowed set second, the reverse of
        // the table's columns. An unset one limits nothing.
        enemy.Add(LimitLootComponent{limit.disabled, limit.allowed});
        Resolve(enemy, 5, 7, {Item(DropType::HealthDrop, 100)});

        EXPECT_FLOAT_EQ(Pools().xpPool.pools[0], limit.xp);
        EXPECT_FLOAT_EQ(Pools().goldPool.pools[0], limit.gold);
        EXPECT_EQ(factory->Calls.size(), limit.items);
    }
}

TEST_F(Drops, TheStagesGoldRunsOutWithATenthLeftInEveryListDrop) {
    Progression().remainingGold = 10;
    const Entity enemy = SpawnEnemy({});
    // 25 is asked for but only 10 is left, so the pool gets 10 and a tenth on top. The second call
    // finds nothing left and still adds the tenth: 10.2.
    Resolve(enemy, 0, 25, {});
    EXPECT_NEAR(Pools().goldPool.pools[0], 10.1f, 1e-4f);
    EXPECT_FLOAT_EQ(Progression().remainingGold, 0);
    Resolve(enemy, 0, 25, {});
    EXPECT_NEAR(Pools().goldPool.pools[0], 10.2f, 1e-4f);

    Pools().goldPool = OpenPool();
    Progression().remainingGold = 10;
    // A single item instead of a list picks another overload, which adds no tenth: the pool gets
    // the 10 that is left and then nothing. The item's chance of 0 keeps it out of the way.
    Await(dropResolver->ResolveDrops(Placement{}, enemy, 0, 25, Item(DropType::HealthDrop, 0)));
    EXPECT_NEAR(Pools().goldPool.pools[0], 10, 1e-4f);
    Await(dropResolver->ResolveDrops(Placement{}, enemy, 0, 25, Item(DropType::HealthDrop, 0)));
    EXPECT_NEAR(Pools().goldPool.pools[0], 10, 1e-4f);
}

TEST_F(Drops, OneRollPicksTheFirstItemAndMercyFavoursHealthForAWeakHero) {
    configuration->PlayerHpMercyBorder = 0.3f;
    configuration->PlayerHpMercyMultiplier = 4;
    configuration->GoldDropSettings.GlobalMultiplier = 1.5f;
    const Entity enemy = SpawnEnemy({});
    // Chances built around the coming roll make the outcome certain. For a roll of 40, health has
    // 20 and fails while gold has 41 and passes; its value of 5 times 1.5 is 7.5, recorded as 7.
    // For the weak hero health's 20 becomes 80, so it passes, and being first in the list it wins.
    const auto list = [](float roll) {
        return std::vector{Item(DropType::HealthDrop, roll / 2),
                           Item(DropType::GoldDrop, std::min(roll + 1, 100.f), 5)};
    };

    Resolve(enemy, 0, 0, list(NextRoll()));
    player.Get<HealthComponent>().health = 30;
    // The first resolve used up its roll, so the list is built anew from the next one.
    Resolve(enemy, 0, 0, list(NextRoll()));

    EXPECT_THAT(factory->Calls, ElementsAre("drop 1 7", "drop 2 1"));
}

TEST_F(Drops, AnItemThatPassesTheRollButMayNotDropGivesWayToTheNext) {
    const Entity enemy = SpawnEnemy({});
    enemy.Add(LimitLootComponent{DropTypeSet{DropType::HealthDrop}});
    // Both items are certain to pass, so only the limit on health can bring the second one, type
    // 3, to the ground.
    Resolve(enemy, 0, 0, {Item(DropType::HealthDrop, 100), Item(DropType::AbilityDrop, 100)});
    EXPECT_THAT(factory->Calls, ElementsAre("drop 3 1"));
}

TEST_F(Drops, KeptDropsAreMadeAFifthOfASecondApartTheLastKeptFirst) {
    AddSystem<DropRecoverySystem>();
    const Entity recovery = manager.CreateEntity().Add(DropRecoveryComponent{});
    auto& dropRecovery = *registry.Resolve<IDropRecovery>();
    // The kept drops need an entity to be held on, so it is set before the first is scheduled.
    dropRecovery.SetDropRecoveryEntity(recovery);
    for (const auto type : {DropType::XpDrop, DropType::GoldDrop, DropType::HealthDrop}) {
        dropRecovery.ScheduleForRecovery(Item(type, 100), 1, {}, Entity::None);
    }
    // Half a second in all: three drops 0.2 s apart span 0.4 s. The check compares their order,
    // not the gaps.
    for (int frame = 0; frame < 5; ++frame) Step(0.1f);

    EXPECT_THAT(factory->Calls, ElementsAre("drop 2 1", "drop 1 1", "drop 0 1"));
}

TEST_F(Drops, AnObjectiveDropGoesToTheHeroByItselfOnceItsDelayIsOver) {
    AddSystem<DropDelaySystem>();
    // The last figure is the delay: 0.05 s of it is left after the first step, and the second step
    // uses it up.
    const Entity drop = Spawn({4, 0, 0}).Add(LyingDropComponent{DropType::ObjectiveDrop, 2, 26, 0.15f});
    const Entity plain = Spawn({5, 0, 0}).Add(LyingDropComponent{DropType::GoldDrop, 2, 0, 0.15f});
    // Cleared after the spawns, so that a true value at the end can only come from the steps.
    matrix->IsChangeInCollectables = false;
    Step(0.1f);
    EXPECT_TRUE(drop.Has<LyingDropComponent>());
    Step(0.1f);

    EXPECT_FALSE(drop.Has<LyingDropComponent>());
    ASSERT_TRUE(drop.Has<CollectingDropComponent>());
    EXPECT_TRUE(Vector3::Approximately(drop.Get<CollectingDropComponent>().originalPosition, {4, 0, 0}));
    EXPECT_TRUE(matrix->IsChangeInCollectables);
    EXPECT_TRUE(plain.Has<LyingDropComponent>());
}

TEST_F(Drops, TheHeroPicksUpWhatIsInReachAndMayBeCarried) {
    // The hero carries 2 of at most 3, so a drop of 2 would make 4 and is left lying whole, though
    // it is within reach.
    configuration->ObjectiveDropsCarryCapacity[26] = 3;
    Progression().objectiveDrops[26] = 2;
    player.Get<PlayerBehaviourComponent>().stats->InteractionRange = 3;
    AddSystem<TargetingTreeSystem>();
    AddSystem<DropCollectingSystem>();
    const Entity near = Spawn({1, 0, 0}).Add(LyingDropComponent{DropType::GoldDrop, 1});
    // Only its delay of 5 holds this one back: it lies 1 away, well inside the range of 3.
    const Entity waiting = Spawn({0, 0, 1}).Add(LyingDropComponent{DropType::GoldDrop, 1, 0, 5});
    const Entity far = Spawn({9, 0, 0}).Add(LyingDropComponent{DropType::GoldDrop, 1});
    const Entity tooMany = Spawn({-1, 0, 0}).Add(LyingDropComponent{DropType::ObjectiveDrop, 2, 26});
    Step();
    Step();

    EXPECT_TRUE(near.Has<CollectingDropComponent>());
    EXPECT_FALSE(near.Has<LyingDropComponent>());
    EXPECT_TRUE(waiting.Has<LyingDropComponent>());
    EXPECT_TRUE(far.Has<LyingDropComponent>());
    EXPECT_TRUE(tooMany.Has<LyingDropComponent>());
}

TEST_F(Drops, ADropFliesBackThenHome) {
    const Vector3 start{0, 0, 0};
    const Vector3 end{10, 0, 0};
    EXPECT_TRUE(Vector3::Approximately(DropSyphoningSystem::BounceLerp(start, end, 0, 0.8f), start));
    // The way back is a length, not a share of the distance: halfway through the backward part the
    // drop is 0.4 behind its start, and at 0.5 the full 0.8, although the end is 10 away.
    EXPECT_TRUE(Vector3::Approximately(DropSyphoningSystem::BounceLerp(start, end, 0.25f, 0.8f), {-0.4f, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(DropSyphoningSystem::BounceLerp(start, end, 0.5f, 0.8f), {-0.8f, 0, 0}));
    // A time past 1 stays at the end instead of overshooting.
    EXPECT_TRUE(Vector3::Approximately(DropSyphoningSystem::BounceLerp(start, end, 2, 0.8f), end));
    // With start and end in one place there is no direction to back away in, and the result must
    // still be that place.
    EXPECT_TRUE(Vector3::Approximately(DropSyphoningSystem::BounceLerp(start, start, 0.3f, 0.8f), start));
}

class Syphoning : public Drops {
protected:
    Syphoning() : system(AddSystem<DropSyphoningSystem>()) {
        configuration->DropCollectionDuration = 1;
        auto& stats = *player.Get<PlayerBehaviourComponent>().stats;
        stats.GoldGainMultiplier = 2;
        stats.XpGainMultiplier = 1.5f;
        // Away from the origin, where the drops are spawned, so that they have a way to fly.
        player.Get<PlacementComponent>().position = {20, 0, 0};
    }

    Entity Collecting(DropType type, int32_t amount, int64_t id = 0) {
        const Entity drop = Spawn({});
        drop.Add(CollectingDropComponent{type, amount, id, Vector3{}});
        GiveVisual(drop);
        return drop;
    }

    DropSyphoningSystem& system;
};

TEST_F(Syphoning, ADropArrivesWithinTheCollectionTimeAndPays) {
    Pools().goldPool.currentMapCount = 3;
    // Doubled speed halves the one second: after 0.3 s the drop has done 0.6 of its flight, after
    // 0.6 s it is past the end.
    system.SyphoningSpeedMultiplier = 2;
    const Entity gold = Collecting(DropType::GoldDrop, 5);
    const Entity xp = Collecting(DropType::XpDrop, 4);
    Step(0.3f);
    EXPECT_FALSE(gold.Has<DestroyedComponent>());
    Step(0.3f);

    EXPECT_TRUE(gold.Has<DestroyedComponent>());
    EXPECT_TRUE(xp.Has<DestroyedComponent>());
    // The hero's multipliers apply on arrival: 5 gold times 2 is 10, and 4 experience times 1.5 is
    // 6. The gold that arrived also leaves its pool's count on the map.
    EXPECT_FLOAT_EQ(Progression().goldToAdd, 10);
    EXPECT_FLOAT_EQ(Progression().xpToAdd, 6);
    EXPECT_EQ(Pools().goldPool.currentMapCount, 2);
}

TEST_F(Syphoning, ADropFliesToWhereTheHeroStandsInEachFrame) {
    const Entity drop = Collecting(DropType::XpDrop, 1);
    Step(0.6f);
    player.Get<PlacementComponent>().position = {0, 0, 20};
    Step(0.1f);
    // Still backing away, now from the hero's new place: 0.6 to the power 1.5, twice, of the way back.
    const Vector3 at = VisualFor(drop)->GetTransform()->GetPosition();
    // The figure counts the 0.6 s flown before this frame, not 0.7. 0.6 to the power 1.5 is about
    // 0.465, twice that is 0.93, and 0.8 of it puts the drop about 0.74 behind the origin, away
    // from the hero.
    EXPECT_TRUE(Vector3::Approximately(at, {0, 0, -0.8f * 2 * std::pow(0.6f, 1.5f)})) << at.x << " " << at.z;
    Step(0.4f);
    EXPECT_TRUE(drop.Has<DestroyedComponent>());
    EXPECT_FLOAT_EQ(Progression().xpToAdd, 1.5f);
}

TEST_F(Syphoning, EachKindOfDropHasItsEffect) {
    player.Get<HealthComponent>().health = 40;
    Collecting(DropType::HealthDrop, 25);
    Collecting(DropType::AbilityDrop, 2);
    Collecting(DropType::CrateAbilityDrop, 1);
    Collecting(DropType::SafeDrop, 3);
    Collecting(DropType::CurrencyDrop, 4, 25);
    Collecting(DropType::ObjectiveDrop, 2, 26);
    std::vector<DropType> custom;
    // Added before the step, since all the drops arrive in that one frame. The list shows that
    // only the bone is passed on as a custom drop; the other kinds are handled by the system
    // itself.
    system.OnCustomDrop.Add(
        [&](Entity, CollectingDropComponent drop, Ref<DropVisualComponent>) { custom.push_back(drop.dropType); });
    Collecting(DropType::BoneDrop, 1);
    Step(1);

    EXPECT_EQ(player.Get<HealthHealedComponent>().healthHealed, 25);
    EXPECT_EQ(Progression().eliteAbilitiesToAdd, 2);
    EXPECT_EQ(Progression().crateAbilitiesToAdd, 1);
    EXPECT_EQ(Progression().safesCollected, 3);
    EXPECT_EQ(Progression().additionalCurrencies.GetOr(25, 0), 4);
    EXPECT_EQ(Progression().objectiveDrops.GetOr(26, 0), 2);
    EXPECT_THAT(custom, ElementsAre(DropType::BoneDrop));
}

// A boss's chest heals the hero whole and pays; a hero whose figure has no effects to play is warned of.
TEST_F(Syphoning, ABossChestHealsAndPaysAndWarnsOfAHeroWithoutEffects) {
    player.Get<HealthComponent>().health = 40;
    Collecting(DropType::BossDrop, 5);
    Step(1);

    // The heal is the hero's whole maximum, not just what she lacks at 40.
    EXPECT_EQ(player.Get<HealthHealedComponent>().healthHealed, player.Get<HealthComponent>().maxHealth);
    EXPECT_FLOAT_EQ(Progression().goldToAdd, 10);
    EXPECT_THAT(diagnostics.Warnings(), ElementsAre(testing::HasSubstr("There are no effects on player.")));
}

TEST_F(Syphoning, ACurrencyWithoutItsIdIsReportedAndIgnored) {
    // The id is left at its default of 0, which counts as missing.
    Collecting(DropType::CurrencyDrop, 4);
    Step(1);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Missing id of currency.")));
    EXPECT_TRUE(Progression().additionalCurrencies.empty());
}

TEST_F(Syphoning, AnObjectiveDropThatCannotBeCarriedIsThrownAwayAndComesBackLater) {
    configuration->ObjectiveDropsCarryCapacity[26] = 3;
    Progression().objectiveDrops[26] = 2;
    const Entity drop = Collecting(DropType::ObjectiveDrop, 2, 26);
    Step(1);
    EXPECT_FALSE(drop.Has<DestroyedComponent>());
    EXPECT_TRUE(drop.Has<LyingDropComponent>());
    EXPECT_FALSE(drop.Has<CollectingDropComponent>());

    // Makes room first: 0 carried and 2 coming fit into 3. The delay system joins only now, so the
    // drop was sure to be still lying at the checks above.
    Progression().objectiveDrops[26] = 0;
    AddSystem<DropDelaySystem>();
    Step(0.1f);
    ASSERT_TRUE(drop.Has<CollectingDropComponent>());
    Step(1.5f);
    EXPECT_TRUE(drop.Has<DestroyedComponent>());
    EXPECT_EQ(Progression().objectiveDrops.GetOr(26, 0), 2);
}

// The HUD counts the drops of a collecting objective that the hero carries, one arrival after another.
class HeldDrops : public Drops {
protected:
    HeldDrops() {
        RegisterToolkit();
        RegisterBattleHud();
        const auto module = SteppedWorld::Spawn(R"(
Objectives:
  ObjectivesOverrideUIModule: {objectiveDropVisual: Held}
  /Held:
    active: false
    ObjectiveDropVisual: {amountText: Amount}
    /Amount:
      Label: {}
)")
                                ->GetComponent<ObjectivesOverrideUIModule>();
        hud->modules.push_back(module);
        // The label sits under an object that starts inactive, so the search must include inactive
        // ones.
        held = module->GetSceneObject()->FindInChildren<Label>(Inactive::Include);
        AddSystem<DropSyphoningSystem>();
        configuration->DropCollectionDuration = 1;
    }

    void Arrives(DropType type, int32_t amount, int64_t id) {
        const Entity drop = Spawn({});
        drop.Add(CollectingDropComponent{type, amount, id, Vector3{}});
        GiveVisual(drop);
        // The hero stands at the origin, where the drop is spawned, so one short step brings it in
        // although a flight may take a second.
        Step(0.1f);
        // A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(drop.Has<DestroyedComponent>());
        manager.DeleteEntity(drop);
    }

    Ref<Label> held;
};

TEST_F(HeldDrops, EachObjectiveDropThatArrivesRaisesTheCountThatTheHudShows) {
    ASSERT_TRUE(held);
    // Set directly, with no arrival, yet the HUD counts it: 1 carried and 2 arriving show as 3.
    // Gold later leaves the count alone.
    Progression().objectiveDrops[26] = 1;
    Arrives(DropType::ObjectiveDrop, 2, 26);
    EXPECT_EQ(held->GetText(), "3");
    EXPECT_TRUE(held->GetSceneObject()->IsActiveInHierarchy()) << "The count shows.";
    Arrives(DropType::ObjectiveDrop, 1, 26);
    EXPECT_EQ(held->GetText(), "4");
    Arrives(DropType::GoldDrop, 5, 0);
    EXPECT_EQ(held->GetText(), "4");
}

}  // namespace
}  // namespace Tarnwick::BattleTests
