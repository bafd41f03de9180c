/*
 * Checks the systems behind the gear sets: blood stacks, raised guards, a regenerating shield, the
 * shadow form, poison tracking and blood pools. A test fills in the configuration of its set, adds
 * the systems it needs, puts a component on the player or a pool and steps the battle by chosen
 * lengths of time. Results are read back from components, which the systems add, change and
 * remove. Many expected numbers depend on the exact step lengths, so changing a step means working
 * the numbers out again.
 */
#include "CombatFixture.h"
#include "battle/model/SetConfigurations.h"
#include "battle/systems/GearSetSystems.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class GearSets : public CombatFixture {
protected:
    GearSets() {
        // These component lists are made before the player is spawned, so they exist by the time a
        // test or a system adds such a component.
        manager.CreateSmallComponentList<BloodInvigourComponent>();
        manager.CreateSmallComponentList<LichLordSetComponent>();
        manager.CreateSmallComponentList<RegeneratingShieldComponent>();
        manager.CreateSmallComponentList<ShadowCooldownComponent>();
        manager.CreateSmallComponentList<ShadowStatusComponent>();
        manager.CreateSmallComponentList<PoisonerComponent>();
        manager.CreateSmallComponentList<BloodPoolComponent>();
        manager.CreateComponentList<BloodedStatusComponent>();
        player = SpawnPlayer({});
    }

    Entity player;
};

// A stack is worth one second, and the time left is Stacks minus Time. With 15 stacks and 2 s
// spent, 13 would be left, which is cut to 10. With 9 s spent, 6 are left and stay: Stacks drops
// to 10 and Time to 4, so the time left is unchanged.
TEST_F(GearSets, BloodedTimeNeverExceedsTheMaximumOfStacks) {
    configuration->VampireSet = Make<VampireSetConfiguration>(VampireSetDefinition{});
    configuration->VampireSet->MaxStacks = 10;
    AddSystem<BloodInvigourSystem>();
    const struct {
        float timeSpent;
        float expectedLeft;
    } cases[] = {{2, 10}, {9, 6}};
    for (const auto& blood : cases) {
        // 8 s and 1 s left of 10 stacks, then a bag of 5 more.
        player.AddOrReplace(BloodInvigourComponent{15, blood.timeSpent});
        // A tiny step lets the system settle the stacks while using up less time than the
        // tolerance of 0.01 below.
        Step(0.001f);
        const auto& invigour = player.Get<BloodInvigourComponent>();
        EXPECT_EQ(invigour.Stacks, 10);
        EXPECT_NEAR(static_cast<float>(invigour.Stacks) - invigour.Time, blood.expectedLeft, 0.01f);
    }
    // The last case left about 6 s, so 7 s outlast it and the component goes.
    Step(7);
    EXPECT_FALSE(player.Has<BloodInvigourComponent>());
}

TEST_F(GearSets, BonesRaiseGuardsUpToTheSetsNumber) {
    configuration->LichLordSet = Make<LichLordSetConfiguration>(LichLordSetDefinition{});
    configuration->LichLordSet->BonesPerMinion = 10;
    configuration->LichLordSet->MaxMinions = 2;
    auto& system = AddSystem<GrimCollectionStackSystem>();
    std::vector<std::pair<int32_t, int32_t>> raised;
    // Records the new number of guards and the one before it, so a repeated or skipped report
    // would show.
    system.OnStacksChanged = [&](int32_t stacks, int32_t previous) { raised.emplace_back(stacks, previous); };

    // 15 bones at 10 a guard raise one and leave 5.
    player.Add(LichLordSetComponent{15});
    Step();
    EXPECT_THAT(raised, ElementsAre(std::pair(1, 0)));
    EXPECT_EQ(player.Get<LichLordSetComponent>().BonesCollected, 5);

    // 5 kept and 20 new make 25: the second guard takes 10, and the 15 left over are cut to 10, as
    // two guards are the maximum.
    player.Get<LichLordSetComponent>().BonesToAdd = 20;
    Step();
    EXPECT_THAT(raised, ElementsAre(std::pair(1, 0), std::pair(2, 1)));
    // Bones past the last guard are kept, but never more than one guard's worth.
    EXPECT_EQ(player.Get<LichLordSetComponent>().BonesCollected, 10);
}

TEST_F(GearSets, PassiveBonesStopOnceTheFirstGuardStands) {
    configuration->LichLordSet = Make<LichLordSetConfiguration>(LichLordSetDefinition{});
    configuration->LichLordSet->BonesPerMinion = 3;
    configuration->LichLordSet->MaxMinions = 5;
    configuration->LichLordSet->BonesPerSecond = 2;
    AddSystem<GrimCollectionStackSystem>();
    player.Add(LichLordSetComponent{});
    // At 2 bones a second the first two steps give 4, which pays 3 for a guard and leaves 1. The
    // later steps must add nothing; otherwise 8 bones would have raised a second guard.
    for (int second = 0; second < 4; ++second) Step(1);

    EXPECT_EQ(player.Get<LichLordSetComponent>().MinionsAdded, 1);
    EXPECT_EQ(player.Get<LichLordSetComponent>().BonesCollected, 1);
}

TEST_F(GearSets, AShieldGrowsAfterItsCooldownAndStopsAtItsSize) {
    AddSystem<ShieldRegenerationSystem>();
    RegeneratingShieldComponent regeneration;
    regeneration.shieldSettings = {50, 1, 36};
    player.Add(regeneration);
    Step();
    EXPECT_FALSE(player.Has<ShieldComponent>());
    Step();
    ASSERT_TRUE(player.Has<ShieldComponent>());
    // The shield holds whole points. A frame's growth of 1.2 gives 1 point, and the remaining 0.2
    // waits in shieldToAdd for the next frame.
    EXPECT_EQ(player.Get<ShieldComponent>().Shield, 1);
    EXPECT_EQ(player.Get<ShieldComponent>().MaxShield, 50);
    EXPECT_NEAR(player.Get<RegeneratingShieldComponent>().shieldToAdd, 0.2f, 1e-4f);

    // 200 frames at 1.2 would give 240 points, far past the size of 50, so this checks the cap.
    for (int frame = 0; frame < 200; ++frame) Step();
    EXPECT_EQ(player.Get<ShieldComponent>().Shield, 50);

    // A hit starts the cooldown, and the shield waits for it.
    player.Get<ShieldComponent>().Shield = 10;
    // Set by hand in place of a real hit.
    player.Get<RegeneratingShieldComponent>().currentCooldown = 1;
    for (int frame = 0; frame < 30; ++frame) Step();
    EXPECT_EQ(player.Get<ShieldComponent>().Shield, 10);
}

TEST_F(GearSets, ARegeneratedShieldThatIsRemovedEmptiesTheBar) {
    const auto bar = Make<RecordingBar>();
    player.Add(HealthBarAnchorComponent{bar});
    player.Add(ShieldComponent{{&ShieldRegenerationSystem::RemoveHandler, 1}, 20, 7});
    // The handler is called directly. It empties the shield and tells the bar, but leaves the
    // component on the player, which is why it can still be read below.
    ShieldRegenerationSystem::RemoveHandler(player);
    EXPECT_EQ(player.Get<ShieldComponent>().Shield, 0);
    EXPECT_THAT(bar->Calls, ElementsAre("shield 0 20"));
}

TEST_F(GearSets, TheShadowFormComesWithEnoughPointsAndTheCooldownStartsAgainAfterIt) {
    configuration->ShadowSet = Make<ShadowSetConfiguration>(ShadowSetDefinition{});
    configuration->ShadowSet->PointsPerSecond = 2;
    configuration->ShadowSet->ShadowStatePointsRequirement = 4;
    configuration->ShadowSet->ShadowStateDuration = 1;
    AddSystem<StatusSystem>().RegisterStatusComponent<ShadowStatusComponent>();
    AddSystem<ShadowCooldownSystem>();
    player.Add(ShadowCooldownComponent{});

    Step(1);
    Step(1);
    // Two seconds at 2 a second give 3 and not 4: a point that falls due exactly at the end of a
    // step is counted in the next one. The 0.1 s that follow bring the fourth and with it the
    // form.
    EXPECT_EQ(player.Get<ShadowCooldownComponent>().PointsCollected, 3);
    Step(0.1f);
    EXPECT_FALSE(player.Has<ShadowCooldownComponent>());
    EXPECT_TRUE(player.Has<ShadowStatusComponent>());

    // The form lasts 1 s, so it outlives the first of these steps and ends in the second.
    Step(0.6f);
    Step(0.6f);
    EXPECT_FALSE(player.Has<ShadowStatusComponent>());
    ASSERT_TRUE(player.Has<ShadowCooldownComponent>());
    // Counted from 0 again within the frame in which the form ended: 0.6 s at 2 a second.
    EXPECT_EQ(player.Get<ShadowCooldownComponent>().PointsCollected, 1);
}

TEST_F(GearSets, TheHeroIsAPoisonerWhileAPoisonedEnemyIsNear) {
    configuration->ShamanSetConfiguration = Make<ShamanSetConfiguration>(ShamanSetDefinition{});
    configuration->ShamanSetConfiguration->PoisonerRange = 5;
    AddSystem<TargetingTreeSystem>();
    AddSystem<PoisonerTrackingSystem>(0.2f);
    // Neither enemy is enough alone: this one is within the range of 5 but not poisoned, the other
    // is poisoned but 8 m away.
    const Entity near = SpawnEnemy({3, 0, 0});
    SpawnEnemy({8, 0, 0}).Add(PoisonComponent{{nullptr, 10}});
    // Each step is longer than the 0.2 given to the tracking system, so the state is looked at
    // anew every time.
    Step(0.25f);
    EXPECT_FALSE(player.Has<PoisonerComponent>());

    near.Add(PoisonComponent{{nullptr, 10}});
    Step(0.25f);
    EXPECT_TRUE(player.Has<PoisonerComponent>());
    near.Remove<PoisonComponent>();
    Step(0.25f);
    EXPECT_FALSE(player.Has<PoisonerComponent>());
}

TEST_F(GearSets, APoolBloodsItsFriendsAndHurtsItsEnemies) {
    AddSystem<TargetingTreeSystem>();
    AddSystem<BloodPoolSystem>();
    const Entity enemy = SpawnEnemy({1, 0, 0});
    const Entity pool = Spawn({}).Add(BloodPoolComponent{2, 0.05f}).Add(DamagingComponent{3});
    // The side decides who is a friend: the player is blooded, and the enemy 1 m away is hurt.
    pool.Add(SideComponent{PlayerSide});
    Step();
    Step();

    // Two steps have passed and the time equals one full duration, so a second touch renews it and
    // does not add to it. The damage of 3 does add up, to 6.
    EXPECT_FLOAT_EQ(player.Get<BloodedStatusComponent>().TimeLeft, BloodPoolSystem::BLOODED_DURATION);
    EXPECT_EQ(enemy.Get<DamageSufferedComponent>().damageSuffered, 6);
    Step(0.1f);
    // The pool is marked as destroyed and can still be asked about it here.
    EXPECT_TRUE(pool.Has<DestroyedComponent>());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
