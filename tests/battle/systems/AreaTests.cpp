/*
 * Tests damage areas, the paths that leave them, queued explosions and auras with their waves, by
 * running the systems over short frames and reading the damage on one enemy. The fixture puts that
 * enemy 1 m from the origin, where the areas and auras are spawned, and the hero 30 m away. Kinds
 * are built with round numbers that a test may edit, and must be complete before the entity is
 * made, because its times are worked out from them at that moment. Damage is collected through
 * Taken(), which also clears it, so each reading covers only the frames since the last one.
 */
#include "CombatFixture.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/systems/AreaSystems.h"
#include "battle/systems/AuraSystems.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "battle/visuals/AreaVisuals.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class Areas : public CombatFixture {
protected:
    // The targeting tree goes in here, before the systems that the tests add. The enemy's 1000
    // health is far more than the damage of these tests, so it outlasts them.
    Areas() {
        AddSystem<TargetingTreeSystem>();
        player = SpawnPlayer({0, 0, -30});
        enemy = SpawnEnemy({1, 0, 0}, true, 1000);
    }

    IStatusFactory& Statuses() const { return *registry.Resolve<IStatusFactory>(); }
    // The edit runs last and so overrides the values set here. With a radius of 2 the enemy at 1 m
    // is inside.
    Ref<AoeStats> AreaKind(const std::function<void(AoeStats&)>& edit = {}) {
        const auto stats = Make<AoeStats>(AoeDefinition{}, Statuses());
        stats->Radius = 2;
        stats->AttackMul = 1;
        stats->VisualDuration = 2;
        if (edit) edit(*stats);
        return stats;
    }
    Entity Area(const Ref<AoeStats>& stats) {
        const Entity area = Spawn({}).Add(SideComponent{PlayerSide}).Add(DamagingComponent{10});
        // The times are absolute, so they start from the scheduler's clock and not from zero: the
        // second area of a test may be made when 2.2 s have already run.
        const float now = world.Scheduler.TotalTime();
        area.Add(AoeComponent{now, now + stats->AttackTiming, now + stats->VisualDuration, false, stats});
        return area;
    }
    /// The damage that reached the enemy since the last call.
    int32_t Taken() {
        const auto* damage = enemy.TryGet<DamageSufferedComponent>();
        const int32_t taken = damage ? damage->damageSuffered : 0;
        // The component is removed so that the next call does not count the same damage again;
        // without one the answer is 0.
        enemy.TryRemove<DamageSufferedComponent>();
        return taken;
    }

    Entity player;
    Entity enemy;
};

TEST_F(Areas, ALastingAreaHitsAtEachIntervalAndAnotherOnce) {
    AddSystem<AoeSystem>();
    const Entity lasting = Area(AreaKind([](AoeStats& stats) {
        stats.DamageOverTime = true;
        stats.AttackTiming = 0.5f;
    }));
    std::vector<int32_t> hits;
    // 22 frames make 2.2 s, enough to pass the end at 2 s. Hits are due at 0.5, 1, 1.5 and 2 s, so
    // exactly four frames show 10; a frame with two hits would show 20 and not be counted.
    for (int frame = 0; frame < 22; ++frame) {
        Step(0.1f);
        hits.push_back(Taken());
    }
    EXPECT_EQ(std::ranges::count(hits, 10), 4);
    EXPECT_TRUE(lasting.Has<DestroyedComponent>());
    // The expired area is only marked and still exists, so it is deleted here to keep it out of
    // the next count.
    manager.DeleteEntity(lasting);

    Area(AreaKind([](AoeStats& stats) { stats.AttackTiming = 0.1f; }));
    int32_t total = 0;
    for (int frame = 0; frame < 10; ++frame) {
        Step(0.1f);
        total += Taken();
    }
    EXPECT_EQ(total, 10);
}

TEST_F(Areas, AnAreaThatExpiresAsItsHitIsDueStillHits) {
    AddSystem<AoeSystem>();
    const Entity area = Area(AreaKind([](AoeStats& stats) {
        stats.AttackTiming = 0.5f;
        stats.VisualDuration = 0.5f;
    }));
    // A single frame jumps over both the hit and the end, which are due together at 0.5 s.
    Step(0.6f);
    EXPECT_EQ(Taken(), 10);
    EXPECT_TRUE(area.Has<DestroyedComponent>());
}

TEST_F(Areas, TheBlowOfAnAreaScalesItsOwnersDamage) {
    AddSystem<AoeSystem>();
    Area(AreaKind([](AoeStats& stats) {
        stats.AttackMul = 1.5f;
        stats.AdditionalBaseAttack = 2;
    }));
    Step(0.1f);
    // The owner's damage is multiplied first and the addition comes after: 10 * 1.5 + 2 = 17.
    // Adding first would give 18.
    EXPECT_EQ(Taken(), 17);
}

TEST_F(Areas, AGrowingAreaWithoutCurvesReachesTwiceItsRadius) {
    AddSystem<AoeSystem>();
    const Entity area = Area(AreaKind([](AoeStats& stats) {
        stats.Growing = true;
        stats.GrowAmount = 1;
        stats.DamageOverTime = true;
        // The first hit lies beyond the 2 s life of the area, so only the growth is at work.
        stats.AttackTiming = 10;
    }));
    GiveVisual(area, NewComponent<AoeVisualComponent>());
    // After 1.9 of 2 s the area is 0.95 through its life, and 1 + 0.95 * 1 = 1.95; at the very end
    // it would be 2.
    for (int frame = 0; frame < 19; ++frame) Step(0.1f);
    EXPECT_NEAR(area.Get<AoeComponent>().RangeMultiplier, 1.95f, 0.01f);
}

TEST_F(Areas, APathLeavesOneAreaAFrameAndCarriesTheRest) {
    AddSystem<AoePathSystem>();
    AoePathComponent path;
    path.TargetDistance = 2;
    path.Aoe = AreaKind();
    path.PeriodType = AoePathTypes::Distance;
    enemy.Add(path);
    Step();
    // The jump from 1 to 6 covers 5 m in one frame, enough for two areas at 2 m each. One is left,
    // and 5 - 2 = 3 m stay on the account.
    enemy.Get<PlacementComponent>().position = {6, 0, 0};
    Step();

    EXPECT_EQ(factory->Calls.size(), 1u);
    EXPECT_FLOAT_EQ(enemy.Get<AoePathComponent>().Distance, 3);
    // Without health the path starts afresh: the distance is dropped, and so is the last position,
    // so no old point is left to measure from.
    enemy.Remove<HealthComponent>();
    Step();
    EXPECT_FLOAT_EQ(enemy.Get<AoePathComponent>().Distance, 0);
    EXPECT_FALSE(enemy.Get<AoePathComponent>().LastPosition);
}

TEST_F(Areas, AQueuedExplosionGoesOffOnce) {
    manager.CreateSmallComponentList<LateAoeComponent>();
    AddSystem<LateAoeSystem>();
    player.Add(LateAoeComponent{AreaKind(), {3, 0, 4}, player});
    Step();
    // The first run takes the component off the hero, so this one finds nothing to set off.
    Step();
    EXPECT_THAT(factory->Calls, ElementsAre(fmt::format("area {} 0 3 4", player.id)));
    EXPECT_FALSE(player.Has<LateAoeComponent>());
}

class Auras : public Areas {
protected:
    Auras() { AddSystem<AuraSystem>(); }

    // There must be at least one timing, because Aura() reads the first. A wave reaches 3 m, so an
    // aura at the origin covers the enemy.
    Ref<AuraStats> AuraKind(std::vector<float> timings, bool physics = false) {
        const auto stats = Make<AuraStats>(AuraDefinition{}, Statuses());
        stats->WaveTimings = std::move(timings);
        stats->CycleDuration = 2;
        stats->RangeMultiplier = 1;
        stats->AttackWaveMultiplier = 1;
        AuraWave wave;
        wave.BonusDamage = 1;
        wave.RangeTo = 3;
        wave.PhysicsBased = physics;
        wave.WaveVisual = "Wave";
        wave.WaveDuration = 1;
        stats->WaveVisuals = {Make<AuraWaveStats>(wave, Statuses())};
        return stats;
    }
    Entity Aura(const Ref<AuraStats>& stats, Entity owner) {
        const Entity aura =
            Spawn({}).Add(SideComponent{PlayerSide}).Add(OwnerComponent{owner}).Add(DamagingComponent{});
        // The first cycle ends between two frames of a test.
        aura.Add(AuraSourceComponent{stats, stats->WaveTimings.front(), stats->CycleDuration + 0.05f});
        return aura;
    }
    // Frames count from 1, so frame n ends at n * 0.1 s. Two waves in one frame would give a
    // single entry.
    std::vector<int> WaveFrames(int frames) {
        std::vector<int> waves;
        for (int frame = 1; frame <= frames; ++frame) {
            Step(0.1f);
            if (Taken() > 0) waves.push_back(frame);
        }
        return waves;
    }
};

TEST_F(Auras, WavesComeAtTheirTimingsInEveryCycle) {
    player.Get<PlacementComponent>().position = {};
    // A wave lands in the first frame that reaches its time: 0.25 s falls in frame 3, and 2.1 +
    // 0.25 = 2.35 s in frame 24.
    Aura(AuraKind({0.25f, 0.75f}), player);
    // Due at 0.25 and 0.75 s, and again 0.25 and 0.75 s into the next cycle, which starts at 2.1 s.
    EXPECT_THAT(WaveFrames(32), ElementsAre(3, 8, 24, 29));
}

TEST_F(Auras, AFasterOwnerShortensTheCycle) {
    player.Get<PlacementComponent>().position = {};
    // A reference into the hero's own stats, so that the change of speed below is seen by the
    // running aura.
    auto& stats = *player.Get<PlayerBehaviourComponent>().stats;
    stats.AttackSpeed = 1;
    const auto kind = AuraKind({0.3f});
    Aura(kind, player);
    Step(0.4f);
    EXPECT_FLOAT_EQ(kind->CycleDuration, 2);
    stats.AttackSpeed = 2;
    // Brings the clock to 2.4 s, past the end of the first cycle at 2.05 s. At double speed the
    // cycle is 2 / 2 = 1 s, written into the kind itself.
    Step(2);
    EXPECT_FLOAT_EQ(kind->CycleDuration, 1);
}

TEST_F(Auras, TheAuraOfAFallenOwnerSleepsUntilItStandsUp) {
    const Entity minion = SpawnMinion({}, MinionKind());
    const Entity aura = Aura(AuraKind({0.2f}), minion);
    const auto visual = GiveVisual(aura, NewComponent<AuraSourceVisualComponent>());
    minion.Add(ResurrectionComponent(5, 0));
    // The wave is due at 0.2 s and the enemy is within its reach, so only the sleep can explain a
    // full second without damage.
    EXPECT_THAT(WaveFrames(10), IsEmpty());
    EXPECT_FALSE(visual->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(aura.Get<AuraSourceComponent>().IsDead);

    minion.Remove<ResurrectionComponent>();
    // Moved while the aura sleeps, so the frame that wakes it must also bring it to its owner's
    // new place.
    minion.Get<PlacementComponent>().position = {1, 0, 1};
    Step(0.1f);
    EXPECT_TRUE(visual->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(Vector3::Approximately(PositionOf(aura), {1, 0, 1}));
}

TEST_F(Auras, AnAuraWithoutItsOwnerGoes) {
    const Entity minion = SpawnMinion({}, MinionKind());
    const Entity aura = Aura(AuraKind({0.2f}), minion);
    manager.DeleteEntity(minion);
    Step();
    EXPECT_TRUE(aura.Has<DestroyedComponent>());
}

TEST_F(Auras, APhysicsWaveBecomesAnEntityThatGrowsAndEnds) {
    AddSystem<AuraWaveSystem>();
    player.Get<PlacementComponent>().position = {};
    Aura(AuraKind({0.05f}, true), player);
    Step(0.1f);
    EXPECT_THAT(factory->Calls, ElementsAre("visual Wave"));
    const auto& waves = manager.GetListFor<AuraWaveComponent>();
    ASSERT_EQ(waves.Count(), 1);
    const Entity wave = manager.GetEntity(waves.EntityIds()[0]);
    EXPECT_EQ(wave.Get<OwnerComponent>().owner, player);
    EXPECT_EQ(wave.Get<DamagingComponent>().damage, 1);
    const auto visual = GiveVisual(wave);
    Step(0.5f);
    // Its first 0.1 s ran in the frame that made it: 0.6 of its life is over, so 0.6 of the way to 3.
    EXPECT_NEAR(visual->GetTransform()->GetLocalScale().x, 1.8f, 0.01f);
    // 0.6 + 0.6 = 1.2 s is more than the wave's duration of 1 s.
    Step(0.6f);
    EXPECT_TRUE(wave.Has<DestroyedComponent>());
}

TEST_F(Auras, AWaveWhoseOwnerIsGoneIsOnlyMarkedSoThatItsVisualIsPooledOnce) {
    AddSystem<AuraWaveSystem>();
    const Entity minion = SpawnMinion({}, MinionKind());
    // The copied Ref keeps the wave's record alive after the aura kind around it is gone.
    const auto stats = AuraKind({0.2f})->WaveVisuals.front();
    const Entity wave = Spawn({}).Add(OwnerComponent{minion}).Add(AuraWaveComponent{stats, 1, 1});
    const auto visual = GiveVisual(wave);
    manager.DeleteEntity(minion);
    Step();

    EXPECT_TRUE(wave.Has<DestroyedComponent>());
    // Still out of the pool: the clean-up returns it.
    EXPECT_TRUE(visual->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
