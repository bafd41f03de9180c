#include "CombatFixture.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/systems/StatusEffectSystems.h"

namespace Tarnwick::BattleTests {
namespace {

class Statuses : public CombatFixture {
protected:
    Statuses() : statusSystem(AddSystem<StatusSystem>()) { statusSystem.RegisterStandardStatuses(); }

    StatusSystem& statusSystem;
};

TEST_F(Statuses, AnUnstoppableUnitTakesOnlyInvulnerabilityAndSpeedUp) {
    SpawnPlayer({});
    const Entity elite = SpawnEnemy({1, 0, 0});
    GiveVisual(elite);
    elite.Add(UnstoppableComponent{});
    statusManager->AddStatusBySource(
        elite, Status<StunStatusDefinition>(2, [](auto& stun) { stun.EffectName = "StunEffect"; }));
    statusManager->AddStatusBySource(elite, Status<SlowStatusDefinition>(2, [](auto& slow) { slow.Amount = 30; }));
    statusManager->AddStatusBySource(elite, Status<InvulnerabilityStatusDefinition>(2));
    statusManager->AddStatusBySource(elite, Status<GradualSpeedupStatusDefinition>(2, [](auto& speedup) {
                                         speedup.SpeedupMultiplier = 1.2f;
                                         speedup.Tick = 1;
                                     }));
    statusManager->AddStatusBySource(elite, nullptr);

    EXPECT_FALSE(elite.Has<StunComponent>());
    EXPECT_FALSE(elite.Has<SlowComponent>());
    EXPECT_TRUE(elite.Has<InvulnerabilityStatusComponent>());
    EXPECT_TRUE(elite.Has<GradualSpeedupComponent>());

    const Entity common = SpawnEnemy({2, 0, 0});
    GiveVisual(common);
    statusManager->AddStatusBySource(
        common, Status<StunStatusDefinition>(2, [](auto& stun) { stun.EffectName = "StunEffect"; }));
    EXPECT_TRUE(common.Has<StunComponent>());
}

TEST_F(Statuses, AnExpiredStatusRunsItsRemoveActionOnceAndOnlyThen) {
    const Entity unit = SpawnEnemy({});
    std::vector<Entity> removed;
    unit.Add(StunComponent{{[&](Entity entity) { removed.push_back(entity); }, 0.05f}});
    Step(0.03f);
    EXPECT_TRUE(unit.Has<StunComponent>());
    EXPECT_FLOAT_EQ(unit.Get<StunComponent>().TimeLeft, 0.02f);

    Step(0.03f);
    EXPECT_FALSE(unit.Has<StunComponent>());
    EXPECT_THAT(removed, ElementsAre(unit));
    Step(0.03f);
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(Statuses, TakingStatusesAwayRunsNoRemoveAction) {
    const Entity unit = SpawnEnemy({});
    int32_t actions = 0;
    const auto count = [&](Entity) { ++actions; };
    unit.Add(StunComponent{{count, 5}});
    unit.Add(PoisonComponent{{count, 5}});
    unit.Add(SlowComponent{{count, 5}});
    statusManager->RemoveStatus<SlowComponent>(unit, false);
    EXPECT_FALSE(unit.Has<SlowComponent>());

    statusManager->RemoveAllStatuses(unit);
    EXPECT_FALSE(unit.Has<StunComponent>());
    EXPECT_FALSE(unit.Has<PoisonComponent>());
    EXPECT_EQ(actions, 0);
}

TEST_F(Statuses, ATypeIsCountedOnlyOnceItIsRegisteredAndOnlyOnce) {
    manager.CreateSmallComponentList<FrostBiteComponent>();
    const Entity unit = SpawnEnemy({});
    unit.Add(FrostBiteComponent{{nullptr, 1}});
    Step(0.5f);
    EXPECT_FLOAT_EQ(unit.Get<FrostBiteComponent>().TimeLeft, 1);

    statusSystem.RegisterStatusComponent<FrostBiteComponent>();
    Step(0.5f);
    EXPECT_FLOAT_EQ(unit.Get<FrostBiteComponent>().TimeLeft, 0.5f);
    EXPECT_THROW(statusSystem.RegisterStatusComponent<FrostBiteComponent>(), ArgumentException);
    EXPECT_EQ(statusManager->StatusTypes().size(), 15u);
}

TEST_F(Statuses, PoisonHurtsOnItsGridWithNoKillerNamed) {
    configuration->PoisonTickInterval = 0.5f;
    AddSystem<PoisonSystem>();
    const Entity unit = SpawnEnemy({}, true, 100);
    unit.Add(PoisonComponent{{nullptr, 10}, 0.5f, 12});

    std::vector<int32_t> ticks;
    for (int frame = 0; frame < 12; ++frame) {
        Step(0.1f);
        if (auto* damage = unit.TryGet<DamageSufferedComponent>()) {
            ticks.push_back(damage->damageSuffered);
            EXPECT_TRUE(damage->lastDamageSource.IsNone());
            unit.Remove<DamageSufferedComponent>();
        } else {
            ticks.push_back(0);
        }
    }
    EXPECT_THAT(ticks, ElementsAre(0, 0, 0, 0, 12, 0, 0, 0, 0, 12, 0, 0));
}

TEST_F(Statuses, DecayTakesAShareOfMaximumHealthAndAnUnlimitedOneNeverEnds) {
    AddSystem<DecaySystem>();
    const Entity unit = SpawnEnemy({}, true, 130);
    unit.Add(DecayComponent{{nullptr, 2}, 1, 1, true, 5});
    for (int second = 0; second < 5; ++second) Step(1);

    EXPECT_TRUE(unit.Has<DecayComponent>());
    EXPECT_EQ(unit.Get<DamageSufferedComponent>().damageSuffered, 6 * 5);
}

TEST_F(Statuses, AGradualSpeedUpGrowsToItsCapAndTheUnitFollows) {
    AddSystem<SpeedupSystem>();
    const Entity unit = SpawnEnemy({});
    const auto visual = GiveVisual(unit);
    unit.Add(MovementComponent{{}, 2});
    unit.Add(SlowComponent{{nullptr, 100}, 50});
    unit.Add(GradualSpeedupComponent{{nullptr, 100}, 1.2f, 1.5f, 0, 1, 1});

    std::vector<float> values;
    for (int tick = 0; tick < 4; ++tick) {
        Step(1);
        values.push_back(unit.Get<GradualSpeedupComponent>().CurrentValue);
    }
    EXPECT_THAT(values, ElementsAre(testing::FloatEq(1.2f), testing::FloatEq(1.44f), testing::FloatEq(1.5f),
                                    testing::FloatEq(1.5f)));
    EXPECT_FLOAT_EQ(unit.Get<MovementComponent>().movementCoefficient, 2 * 1.5f * 0.5f);
}

TEST_F(Statuses, TheHerosSpeedUpRaisesHerMovementSpeed) {
    AddSystem<SpeedupSystem>();
    const Entity player = SpawnPlayer({});
    GiveVisual(player);
    auto& stats = *player.Get<PlayerBehaviourComponent>().stats;
    stats.MovementSpeed = 4;
    player.Add(GradualSpeedupComponent{{nullptr, 100}, 2, 3, 0, 1, 1});
    Step(1);
    Step(1);

    EXPECT_FLOAT_EQ(stats.MovementSpeed, 12);
}

TEST_F(Statuses, TheThinkingCooldownEndsAtItsTime) {
    AddSystem<DisabledCooldownSystem>();
    const Entity unit = SpawnEnemy({});
    unit.Add(DisabledCooldownComponent{0.5f});
    Step(0.3f);
    EXPECT_TRUE(unit.Has<DisabledCooldownComponent>());
    Step(0.3f);
    EXPECT_FALSE(unit.Has<DisabledCooldownComponent>());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
