#include "CombatFixture.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/systems/BombardmentSystem.h"
#include "battle/systems/ChainSystems.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class Chains : public CombatFixture {
protected:
    Chains() {
        AddSystem<TargetingTreeSystem>();
        player = SpawnPlayer({0, 0, -30});
    }

    static Ref<ChainLightningStatusDefinition> Lightning() {
        const auto lightning = Make<ChainLightningStatusDefinition>();
        lightning->Duration = 1;
        lightning->Range = 10;
        lightning->DamageMultiplier = 2;
        lightning->TargetingSide = Side::Enemy;
        return lightning;
    }
    static ChainComponent Chain(Ref<IStatusDefinition> status, int32_t targets) {
        ChainComponent chain;
        chain.TimeLeft = 3;
        chain.AttackTiming = 1;
        chain.Range = 5;
        chain.ChainStatus = std::move(status);
        chain.TargetCount = targets;
        chain.TargetingSide = EnemySide;
        chain.ChainExclusionTime = 0.5f;
        chain.Damage = 4;
        return chain;
    }

    Entity player;
};

TEST_F(Chains, AChainStrikesAsManyAsItFindsAndExcludesThem) {
    AddSystem<ChainSystem>();
    const Entity source = SpawnMinion({}, MinionKind());
    source.Add(Chain(Lightning(), 3));
    const Entity first = SpawnEnemy({1, 0, 0}, true, 100);
    const Entity second = SpawnEnemy({2, 0, 0}, true, 100);
    SpawnEnemy({9, 0, 0}, true, 100);
    Step();

    EXPECT_EQ(factory->Calls.size(), 2u);
    for (const Entity target : {first, second}) {
        EXPECT_EQ(target.Get<DamageSufferedComponent>().damageSuffered, 8);
        EXPECT_TRUE(target.Has<ChainLightningExclusionComponent>());
        EXPECT_TRUE(target.Has<ChainLightningComponent>());
    }
    EXPECT_TRUE(source.Has<ChainLightningExclusionComponent>());

    // The next strike waits for its interval.
    Step();
    EXPECT_EQ(factory->Calls.size(), 2u);
}

// The chain's status is built with the battle and builds the lightning it passes on: every link puts on that same
// lightning, which bounces on as itself, and none makes a source of its own.
TEST_F(Chains, EveryLinkPassesOnTheLightningBuiltWithItsChain) {
    AddSystem<ChainSystem>();
    const auto chain = Status<ChainStatusDefinition>(3, [](ChainStatusDefinition& definition) {
        definition.ChainStatus = Lightning();
        definition.AttackTiming = 1;
        definition.Range = 5;
        definition.TargetCount = 2;
        definition.TargetingSide = Side::Enemy;
    });
    const Entity source = SpawnMinion({}, MinionKind());
    chain->AddSelfToEntity(source);
    const Ref<IStatusSource> lightning = source.Get<ChainComponent>().ChainSource;
    ASSERT_TRUE(As<ChainLightningSource>(lightning));
    const Entity first = SpawnEnemy({1, 0, 0}, true, 100);
    const Entity second = SpawnEnemy({2, 0, 0}, true, 100);
    Step();

    for (const Entity target : {first, second}) EXPECT_EQ(target.Get<ChainLightningComponent>().ChainSource, lightning);
}

TEST_F(Chains, AChainOfAnyOtherStatusFindsNoOne) {
    AddSystem<ChainSystem>();
    const auto slow = Make<SlowStatusDefinition>();
    SpawnMinion({}, MinionKind()).Add(Chain(slow, 3));
    SpawnEnemy({1, 0, 0});
    Step();
    EXPECT_THAT(factory->Calls, IsEmpty());
}

TEST_F(Chains, LightningBouncesOnceAnArrivalAndNotToTheExcluded) {
    AddSystem<ChainLightningSystem>();
    const Entity struck = SpawnEnemy({}, true, 100);
    const Entity excluded = SpawnEnemy({1, 0, 0}, true, 100);
    excluded.Add(ChainLightningExclusionComponent{{nullptr, 5}});
    const Entity next = SpawnEnemy({2, 0, 0}, true, 100);
    ChainLightningComponent lightning;
    lightning.Range = 10;
    lightning.Side = EnemySide;
    lightning.ChainStatus = Lightning();
    lightning.ChainExclusionTime = 1;
    lightning.Damage = 6;
    lightning.BounceLeft = 1;
    lightning.TimeLeft = 1;
    struck.Add(lightning);
    Step();

    EXPECT_THAT(factory->Calls, ElementsAre(fmt::format("chain {} {}", struck.id, next.id)));
    EXPECT_FALSE(struck.Has<ChainLightningComponent>());
    EXPECT_TRUE(next.Has<ChainLightningExclusionComponent>());
    EXPECT_EQ(next.Get<DamageSufferedComponent>().damageSuffered, 6);
    EXPECT_FALSE(excluded.Has<DamageSufferedComponent>());
}

TEST_F(Chains, LightningWithNoBounceLeftEndsWhereItIs) {
    AddSystem<ChainLightningSystem>();
    const Entity struck = SpawnEnemy({});
    SpawnEnemy({1, 0, 0});
    ChainLightningComponent lightning;
    lightning.Range = 10;
    lightning.Side = EnemySide;
    struck.Add(lightning);
    Step();
    EXPECT_THAT(factory->Calls, IsEmpty());
    EXPECT_FALSE(struck.Has<ChainLightningComponent>());
}

TEST_F(Chains, ABombardmentStrikesAtItsTimesAroundItsTargetAndEnds) {
    AddSystem<BombardmentSystem>();
    const auto area = Make<AoeStats>(AoeDefinition{}, *registry.Resolve<IStatusFactory>());
    const Entity target = SpawnEnemy({4, 0, 4});
    const Entity bomber = Spawn({}).Add(SideComponent{PlayerSide}).Add(DamagingComponent{3});
    // Shells leave at 0.1 and 0.3 s and, without an indicator, strike 0.2 s later.
    bomber.Add(BombardmentComponent(area, {0.1f, 0.3f}, 1, 1, 2, 0.2f, nullptr, true, true));
    bomber.Add(TargetComponent{target, {4, 0, 4}});
    Step(0.25f);
    EXPECT_THAT(factory->Calls, IsEmpty());
    Step(0.1f);
    ASSERT_EQ(factory->Calls.size(), 1u);
    Step(0.2f);
    ASSERT_EQ(factory->Calls.size(), 2u);
    for (const Vector3 point : bomber.Get<BombardmentComponent>().targets) {
        EXPECT_LE(Vector3::Distance(point, {4, 0, 4}), 2.01f);
    }
    Step(0.5f);
    EXPECT_FALSE(bomber.Has<BombardmentComponent>());
    EXPECT_TRUE(bomber.Has<DestroyedComponent>());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
