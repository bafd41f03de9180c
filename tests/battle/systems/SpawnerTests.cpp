/*
 * Drives the spawner system with timed steps and checks its cooldowns, its calls to the HUD and
 * the minions it asks for. The entity factory records each request and returns an unfinished task,
 * so a test decides when a summon completes and can see what waits for it. The fixture registers
 * that factory and the stats cache before it adds the system. Of the two minion definitions only
 * the skeleton leads to stats, through its family.
 */
#include "BattleFixture.h"
#include "battle/model/StatsCache.h"
#include "battle/systems/SpawnerSystem.h"
#include "support/battle/NullEntityFactory.h"

namespace Tarnwick::BattleTests {
namespace {

/// Makes minions only, each when the test lets it.
class MinionMaker final : public NullEntityFactory {
public:
    Task<Entity> CreateMinion(Ref<MinionStats>, Placement placement, Entity owner) override {
        Placements.push_back(placement);
        Owners.push_back(owner);
        return Pending.emplace_back().GetTask();
    }
    void FinishAll() {
        // Finishing one task can resume a summoner that asks for its next minion at once, which
        // adds to Pending. The size is therefore read again on each pass, and an index is used
        // because growing a deque invalidates its iterators.
        for (size_t next = 0; next < Pending.size(); ++next) Pending[next].TrySetResult(Entity::None);
    }

    std::vector<Placement> Placements;
    std::vector<Entity> Owners;
    // A deque leaves its elements where they are when one is added at the end, so a source being
    // completed stays valid while another is appended.
    std::deque<TaskCompletionSource<Entity>> Pending;
};

class Spawner : public BattleFixture {
protected:
    static constexpr int64_t SkeletonId = 5;
    static constexpr int64_t FamilyId = 9;

    Spawner() {
        registry.Register<IEntityFactory>(factory);
        registry.Register<IStatsCache>(statsCache);
        tables.Add<MinionDefinition>(SkeletonId, "Skeleton")->Family = FamilyId;
        // Given no family here, so no stats are found for it; the error test relies on that.
        tables.Add<MinionDefinition>(6, "Wraith");
        // The distance of 2 is how far from the player the summoned minions are expected to stand.
        stats = MinionKind([](MinionDefinition& minion) { minion.KeepDistanceFromOwner = 2; });
        stats->Id = 50;
        statsCache->MinionsByFamilyId.Add(FamilyId, stats);
        AddSystem<SpawnerSystem>();
        player = SpawnPlayer({4, 0, 4});
    }

    Ref<MinionSpawnerDefinition> Definition(int64_t minion, float coolDown, int32_t amount) {
        const auto definition = Make<MinionSpawnerDefinition>();
        definition->MinionDefinition = minion;
        definition->CoolDown = coolDown;
        definition->amountToSpawn = amount;
        return definition;
    }

    Ref<MinionMaker> factory = Make<MinionMaker>();
    Ref<StatsCache> statsCache = Make<StatsCache>(
        *configuration, *registry.Resolve<IStatusFactory>(), *registry.Resolve<IUnitEventReactionFactory>(),
        *registry.Resolve<IProjectileGeneratorFactory>(), *registry.Resolve<IUnitSpecialActionFactory>(),
        *registry.Resolve<IMinionLogicFactory>(), *registry.Resolve<IEnemyLogicFactory>());
    Ref<MinionStats> stats;
    Entity player;
};

TEST_F(Spawner, ALateFrameSummonsOnceAndKeepsTheRestOfTheCooldown) {
    MinionSpawnerComponent spawner(Definition(SkeletonId, 5, 2));
    // A step of 0.3 takes this to -0.2, and adding the cooldown of 5 leaves 4.8: the lateness
    // shortens the next wait instead of being lost.
    spawner.spawnerData[0].timeLeft = 0.1f;
    const Entity source = Spawn({}).Add(spawner);

    Step(0.3f);
    EXPECT_FLOAT_EQ(source.Get<MinionSpawnerComponent>().spawnerData[0].timeLeft, 4.8f);
    ASSERT_EQ(hud->Calls.size(), 2u);
    EXPECT_TRUE(hud->Calls[0].starts_with("AdvanceMinionTimer 5 -0.2"));
    // The id of the stats and the whole amount, reported in one call although the minions are made
    // one after the other.
    EXPECT_EQ(hud->Calls[1], "AddMinions 50 2");

    ASSERT_EQ(factory->Placements.size(), 1u) << "The second waits for the first.";
    factory->FinishAll();
    ASSERT_EQ(factory->Placements.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(Vector3::Distance(factory->Placements[i].position, PositionOf(player)), 2, 1e-4f);
        EXPECT_EQ(factory->Placements[i].position.y, 0);
        EXPECT_EQ(factory->Placements[i].orientation, Vector3::Forward) << "Facing world +z.";
        EXPECT_EQ(factory->Owners[i], player);
    }
}

TEST_F(Spawner, AMinionWithoutStatsIsReportedAndTheTimerGoesOn) {
    const auto wraiths = Definition(6, 3, 1);
    // Makes the spawner due on the first step. The failed summon still starts the cooldown: 3 less
    // the 0.5 of the step is 2.5.
    wraiths->SpawnOnStart = true;
    const Entity source = Spawn({}).Add(MinionSpawnerComponent(wraiths));

    Step(0.5f);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Minion Wraith cannot be found in statscache.")));
    EXPECT_FLOAT_EQ(source.Get<MinionSpawnerComponent>().spawnerData[0].timeLeft, 2.5f);
    EXPECT_THAT(factory->Placements, IsEmpty());
}

TEST_F(Spawner, AnUntargetableKindIsNotCountedOnTheHud) {
    stats->CantBeTargeted = true;
    Spawn({}).Add(MinionSpawnerComponent(Definition(SkeletonId, 3, 1)));
    Step(4);
    // The minion is summoned all the same, so the missing HUD call comes from the flag and not
    // from a spawner that did nothing.
    EXPECT_EQ(factory->Placements.size(), 1u);
    EXPECT_EQ(std::ranges::count_if(hud->Calls, [](const std::string& call) { return call.starts_with("AddMinions"); }),
              0);
}

}  // namespace
}  // namespace Tarnwick::BattleTests
