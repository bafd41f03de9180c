/*
 * Drives hexes through their cycle frame by frame: not initialized, ready to cast, casting, on
 * cooldown and, for aimed shots, charging. HexKind builds the stats, Hex puts them on an entity
 * that belongs to the player or another owner, and Frames runs the steps. Shots end in a recording
 * generator shared by the fixture's hexes, which notes "along" with a direction or "at" with an
 * enemy's id, so the tests read targets and their order from its calls.
 */
#include "CombatFixture.h"
#include "RecordingGenerator.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/systems/HexSystem.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class Hexes : public CombatFixture {
protected:
    Hexes() {
        AddSystem<TargetingTreeSystem>();
        AddSystem<HexSystem>();
        player = SpawnPlayer({});
    }

    // Builds a hex with a range of 5 (25 squared) and a cooldown of 1 s. The edit runs last, so a
    // test can override whatever is set here, the projectile included.
    Ref<HexStats> HexKind(std::vector<float> timings, const std::function<void(HexStats&)>& edit = {}) {
        const auto stats = Make<HexStats>(HexDefinition{}, 10, *registry.Resolve<IStatusFactory>(),
                                          *registry.Resolve<IProjectileGeneratorFactory>());
        stats->Id = 7;
        stats->Name = "Hexbolt";
        stats->Attack = 5;
        stats->AttackTimings = std::move(timings);
        stats->AttackDuration = 1;
        stats->AttackRangeSqr = 25;
        stats->Projectile = Make<ProjectileStats>(ProjectileDefinition{}, *registry.Resolve<IStatusFactory>(),
                                                  *registry.Resolve<IProjectileGeneratorFactory>());
        // Swaps in the recorder, so a shot becomes a line in Calls.
        stats->Projectile->Generator = generator;
        if (edit) edit(*stats);
        return stats;
    }
    // Without an owner given, the hex belongs to the fixture's player. The DamagingComponent is
    // there to receive the attack's damage.
    Entity Hex(const Ref<HexStats>& stats, Entity owner = Entity::None) {
        return Spawn({})
            .Add(OwnerComponent{owner.IsNone() ? player : owner})
            .Add(SideComponent{PlayerSide})
            .Add(HexComponent(stats))
            .Add(DamagingComponent{});
    }
    void Frames(int count, float seconds = 1.0f / 60) {
        for (int frame = 0; frame < count; ++frame) Step(seconds);
    }

    Entity player;
    Ref<RecordingGenerator> generator = Make<RecordingGenerator>();
};

TEST_F(Hexes, AnUntargetedHexWithoutTimingsFiresOnceAlongTheHerosFacing) {
    const Entity hex = Hex(HexKind({}, [](HexStats& stats) { stats.DisableProjectileTargeting = true; }));
    // Just enough frames to fire and enter the cooldown. The cooldown runs down with the frames,
    // so with more of them the check for a whole 1 s would fail.
    Frames(4);

    EXPECT_THAT(generator->Calls, ElementsAre("along 0 1"));
    EXPECT_EQ(hex.Get<HexComponent>().state, HexProgressState::OnCooldown);
    EXPECT_FLOAT_EQ(hex.Get<HexComponent>().cooldown, 1);
    EXPECT_EQ(hex.Get<DamagingComponent>().damage, 5);
    EXPECT_THAT(hud->Calls, testing::Contains("RestartHexTimer 7 1"));
    EXPECT_THAT(hud->Calls, testing::Contains("DisableHexTimer 7"));
}

TEST_F(Hexes, ATargetedHexWaitsForAnEnemyInRange) {
    const Entity hex = Hex(HexKind({0.05f}));
    // Out of range: 8 squared is 64, above the 25 allowed. Moved to 4 further down, it is at 16
    // and gets shot.
    const Entity enemy = SpawnEnemy({8, 0, 0});
    Frames(30);
    EXPECT_EQ(hex.Get<HexComponent>().state, HexProgressState::ReadyToCast);
    EXPECT_THAT(generator->Calls, IsEmpty());

    enemy.Get<PlacementComponent>().position = {4, 0, 0};
    // Half a second is long enough for the shot at 0.05 s and too short for the 1 s cooldown to
    // let a second one follow.
    Frames(30);
    EXPECT_THAT(generator->Calls, ElementsAre(fmt::format("at {}", enemy.id)));
}

TEST_F(Hexes, ATargetedHexWithoutTimingsNeverCasts) {
    SpawnEnemy({1, 0, 0});
    // The enemy is well within range, so it is the empty list of timings that holds the cast back.
    // An untargeted hex with the same empty list does fire.
    const Entity hex = Hex(HexKind({}));
    Frames(60);
    EXPECT_EQ(hex.Get<HexComponent>().state, HexProgressState::ReadyToCast);
    EXPECT_THAT(generator->Calls, IsEmpty());
}

TEST_F(Hexes, ThreeTimingsAgainstOneEnemyFireThreeShotsAtIt) {
    const Entity enemy = SpawnEnemy({2, 0, 0});
    Hex(HexKind({0.05f, 0.1f, 0.15f}));
    Frames(30);
    const std::string shot = fmt::format("at {}", enemy.id);
    // With fewer enemies than timings, the remaining shots go to the same enemy again.
    EXPECT_THAT(generator->Calls, ElementsAre(shot, shot, shot));
}

TEST_F(Hexes, ACurseGoesToDifferentUncursedEnemiesAndStartsAgainFromTheFirst) {
    const auto curse = Make<CurseStatusDefinition>();
    curse->Duration = 5;
    const Entity near = SpawnEnemy({1, 0, 0});
    const Entity far = SpawnEnemy({2, 0, 0});
    // Already cursed, and at 1.5 it stands between the other two. Picking by distance alone would
    // take it second; instead the shots go near, far and then near again.
    SpawnEnemy({0, 0, 1.5f}).Add(CurseComponent{});
    Hex(HexKind({0.05f, 0.1f, 0.15f},
                [&](HexStats& stats) { stats.Projectile->StatusesApplyOnAttack = {Status(curse)}; }));
    Frames(30);
    EXPECT_THAT(generator->Calls, ElementsAre(fmt::format("at {}", near.id), fmt::format("at {}", far.id),
                                              fmt::format("at {}", near.id)));
}

TEST_F(Hexes, AShotThatNeverComesKeepsTheCastOpen) {
    SpawnEnemy({1, 0, 0});
    // The second timing lies before the first. After 60 frames there is still one shot, and the
    // state has not moved on to the cooldown.
    const Entity hex = Hex(HexKind({0.05f, 0}));
    Frames(60);
    EXPECT_EQ(hex.Get<HexComponent>().state, HexProgressState::Casting);
    EXPECT_EQ(generator->Calls.size(), 1u);
}

TEST_F(Hexes, TheCooldownAfterACastIsNeverBelowATenthOfASecond) {
    const Entity hex = Hex(HexKind({}, [](HexStats& stats) {
        stats.DisableProjectileTargeting = true;
        stats.AttackDuration = 0.01f;
    }));
    Frames(4);
    EXPECT_FLOAT_EQ(hex.Get<HexComponent>().cooldown, 0.1f);
}

TEST_F(Hexes, AStunnedHexWaitsAndOneWithoutItsOwnerGoes) {
    // A bare entity instead of the player, so that the owner can be deleted without touching the
    // fixture's player.
    const Entity owner = Spawn({});
    const Entity hex = Hex(HexKind({}, [](HexStats& stats) { stats.DisableProjectileTargeting = true; }), owner);
    hex.Add(StunComponent{{nullptr, 10}});
    Frames(10);
    // The stun of 10 s outlasts these ten frames, and a stunned hex does not even get past its
    // first state.
    EXPECT_EQ(hex.Get<HexComponent>().state, HexProgressState::NotInitialized);

    hex.Remove<StunComponent>();
    manager.DeleteEntity(owner);
    Frames(1);
    // The hex is marked as destroyed and can still be read in this frame.
    EXPECT_TRUE(hex.Has<DestroyedComponent>());
}

TEST_F(Hexes, AnAimedShotChargesSoThatItLeavesAsTheChargeEnds) {
    GiveVisual(player);
    SpawnEnemy({2, 0, 0});
    AimingDefinition aiming;
    aiming.AimingVisualAsset = "Aim";
    aiming.ChargingDuration = 0.5f;
    // The shot leaves 0.1 s into a cast and the charge takes 0.5 s, so charging has to begin 0.5 -
    // 0.1 = 0.4 s before the cooldown is over.
    const Entity hex =
        Hex(HexKind({0.1f}, [&](HexStats& stats) { stats.Projectile->AimingStats = Make<AimingStats>(aiming); }));
    Frames(30);
    ASSERT_EQ(generator->Calls.size(), 1u);
    auto& cycle = hex.Get<HexComponent>();
    ASSERT_EQ(cycle.state, HexProgressState::OnCooldown);
    EXPECT_TRUE(hex.Has<AimingComponent>());
    // Taken off by hand, so that finding it again below proves the new charge added it.
    hex.Remove<AimingComponent>();

    // After the cast the cooldown is 1 s; the charge starts 0.4 s before it ends.
    while (cycle.cooldown > 0.45f) Frames(1);
    // A frame is about 0.017 s, so the loop stops between 0.43 and 0.45, still above the 0.4 where
    // the charge begins. The next loop stops below it.
    EXPECT_EQ(cycle.state, HexProgressState::OnCooldown);
    while (cycle.cooldown > 0.38f) Frames(1);
    EXPECT_EQ(cycle.state, HexProgressState::Charging);
    ASSERT_TRUE(hex.Has<AimingComponent>());
    EXPECT_EQ(hex.Get<AimingComponent>().AimingVisualAddressable, "Aim");
    // From the player at the origin towards the enemy at {2, 0, 0}, as a unit vector.
    EXPECT_TRUE(Vector3::Approximately(hex.Get<AimingComponent>().Direction, {1, 0, 0}));
}

TEST_F(Hexes, AHexFollowsItsOwner) {
    const Entity hex = Hex(HexKind({}));
    player.Get<PlacementComponent>().position = {3, 0, 4};
    player.Get<PlacementComponent>().orientation = {1, 0, 0};
    // One frame is enough for the hex to take over both place and facing, even while it has
    // nothing to cast.
    Frames(1);
    EXPECT_TRUE(Vector3::Approximately(PositionOf(hex), {3, 0, 4}));
    EXPECT_TRUE(Vector3::Approximately(hex.Get<PlacementComponent>().orientation, {1, 0, 0}));
}

}  // namespace
}  // namespace Tarnwick::BattleTests
