/*
 * Checks the battle's components as plain data: what AddOrCombine makes of a second component on
 * an entity that already has one, which values the constructors derive, and what a list does when
 * its room is used up. The fixture creates the component lists in a test world, and the merging
 * tests add to the entity unit and read the stored component back. Other tests build their records
 * directly and look at the fields.
 */
#include <gmock/gmock.h>

#include "battle/model/Components.h"
#include "battle/model/ConversionFactory.h"
#include "ecs/Configurator.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "support/allocations/AllocationCount.h"
#include "support/ecs/TestWorld.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;

class Components : public SceneFixture {
protected:
    // The list for areas is made apart from the others, with the room of 200 that
    // AreasBeyondTheirRoomAreDropped goes past by one.
    Components() {
        world.CreateLists<DamageSufferedComponent, HealthHealedComponent, DamageResistanceComponent,
                          HealthRegenerationComponent, LimitLootComponent, MinionSpawnerComponent, NavigationComponent,
                          BloodedStatusComponent>();
        manager.CreateComponentList<AoeComponent>(200);
    }

    // Without a value the definition keeps no indicator at all, which is a case of its own and not
    // the same as an indicator that appears after 0 seconds.
    Ref<AoeStats> Area(std::optional<float> indicatorAppears) {
        AoeDefinition definition;
        if (indicatorAppears) definition.Indicator = AoeIndicator{*indicatorAppears};
        return Make<AoeStats>(definition, statuses);
    }

    // Members are initialised in the order of their declaration. The world has to stay first,
    // since the manager, the unit and the status factory are taken from it.
    TestWorld world{300};
    IEntityManager& manager = world.Manager;
    Entity unit = manager.CreateEntity();
    IStatusFactory statuses{*world.Registry};
};

TEST_F(Components, HitsOfOneFrameFoldIntoOne) {
    const Entity first = manager.CreateEntity();
    const Entity third = manager.CreateEntity();
    // The damage adds up to 10 + 0 + 5 = 15. The critical flag of the middle hit stays set
    // although the last hit has none, and the source is that of the last hit.
    unit.AddOrCombine(DamageSufferedComponent{10, first, false});
    unit.AddOrCombine(DamageSufferedComponent{0, first, true});
    unit.AddOrCombine(DamageSufferedComponent{5, third, false});
    const auto& suffered = unit.Get<DamageSufferedComponent>();
    EXPECT_EQ(suffered.damageSuffered, 15);
    EXPECT_TRUE(suffered.isCritical);
    EXPECT_EQ(suffered.lastDamageSource, third);

    unit.AddOrCombine(HealthHealedComponent{30});
    unit.AddOrCombine(HealthHealedComponent{12});
    EXPECT_EQ(unit.Get<HealthHealedComponent>().healthHealed, 12) << "The newer heal replaces the pending one.";

    // Resistances are factors and multiply: 0.8 * 0.5 * 1 = 0.4, so a factor of 1 changes nothing.
    unit.AddOrCombine(DamageResistanceComponent{0.8f});
    unit.AddOrCombine(DamageResistanceComponent{0.5f});
    unit.AddOrCombine(DamageResistanceComponent{1});
    EXPECT_FLOAT_EQ(unit.Get<DamageResistanceComponent>().DamageResistance, 0.4f);

    // The longer time left wins: 0.3 replaces 0.1, and the 0.2 that follows does not shorten it.
    unit.AddOrCombine(BloodedStatusComponent{{{}, 0.1f}});
    unit.AddOrCombine(BloodedStatusComponent{{{}, 0.3f}});
    EXPECT_FLOAT_EQ(unit.Get<BloodedStatusComponent>().TimeLeft, 0.3f);
    unit.AddOrCombine(BloodedStatusComponent{{{}, 0.2f}});
    EXPECT_FLOAT_EQ(unit.Get<BloodedStatusComponent>().TimeLeft, 0.3f);
}

TEST_F(Components, RegenerationsOfOneSourceAddTheirSharesAndKeepTheirDuration) {
    HealthRegenerationComponent stored;
    stored.Regenerations.Add("GraveRegen", {999, 0.02f});
    stored.NextTickTime = 4;
    stored.RegenResiduum = 0.4f;
    unit.Add(stored);

    // The shared source adds its share, 0.02 + 0.01 = 0.03, and keeps the stored duration of 999
    // instead of 600. The new source is taken in as it is. The residues add up to 0.4 + 0.7 = 1.1,
    // while the next tick stays at the stored 4, so a new regeneration does not put it off to 9.
    HealthRegenerationComponent added;
    added.Regenerations.Add("GraveRegen", {600, 0.01f});
    added.Regenerations.Add("AbilityRegen", {0, 0.05f});
    added.NextTickTime = 9;
    added.RegenResiduum = 0.7f;
    unit.AddOrCombine(added);

    const auto& merged = unit.Get<HealthRegenerationComponent>();
    EXPECT_FLOAT_EQ(merged.Regenerations.Find("GraveRegen")->Duration, 999);
    EXPECT_FLOAT_EQ(merged.Regenerations.Find("GraveRegen")->SharePerTick, 0.03f);
    EXPECT_FLOAT_EQ(merged.Regenerations.Find("AbilityRegen")->SharePerTick, 0.05f);
    EXPECT_FLOAT_EQ(merged.RegenResiduum, 1.1f);
    EXPECT_EQ(merged.NextTickTime, 4);
}

TEST_F(Components, LimitsOnLootUniteAndAKillCountsUnlessBothSayNot) {
    // The first limit has no allowed list and does not count as a kill; the second brings an
    // allowed list and does count. The disabled lists unite, the one allowed list is taken over,
    // and the flag stays set only if both have it.
    unit.Add(LimitLootComponent{{{DropType::GoldDrop, DropType::XpDrop}}, {}, true});
    unit.AddOrCombine(LimitLootComponent{{{DropType::XpDrop, DropType::BombDrop}}, {{DropType::GoldDrop}}, false});

    const auto& limit = unit.Get<LimitLootComponent>();
    EXPECT_EQ(limit.disabledLoot, DropTypeSet({DropType::GoldDrop, DropType::XpDrop, DropType::BombDrop}));
    EXPECT_EQ(limit.allowedLoot, DropTypeSet({DropType::GoldDrop}));
    EXPECT_FALSE(limit.doesntCountAsKill);

    unit.AddOrCombine(LimitLootComponent{});
    EXPECT_EQ(unit.Get<LimitLootComponent>().allowedLoot, DropTypeSet({DropType::GoldDrop}))
        << "An absent list keeps the stored one.";
}

TEST_F(Components, EverySpawnerKeepsItsOwnTimer) {
    // Spawning on start makes the first timer begin at 0 in spite of its cooldown of 5, while the
    // other begins with its full 7. Combining appends the second spawner behind the first, so the
    // indices follow the order of adding.
    const auto onStart = Make<MinionSpawnerDefinition>();
    onStart->SpawnOnStart = true;
    onStart->CoolDown = 5;
    const auto later = Make<MinionSpawnerDefinition>();
    later->CoolDown = 7;

    unit.AddOrCombine(MinionSpawnerComponent(onStart));
    unit.AddOrCombine(MinionSpawnerComponent(later));
    const auto& spawner = unit.Get<MinionSpawnerComponent>();
    ASSERT_EQ(spawner.spawnerData.size(), 2u);
    EXPECT_EQ(spawner.spawnerData[0].timeLeft, 0);
    EXPECT_EQ(spawner.spawnerData[0].Definition, onStart);
    EXPECT_EQ(spawner.spawnerData[1].timeLeft, 7);
}

TEST_F(Components, ANewDestinationKeepsAHalt) {
    // The stored component is stopped and not refreshed. The new one names just a destination: the
    // result takes it and counts as refreshed, but an order to move does not lift the halt.
    unit.Add(NavigationComponent{{1, 0, 0}, false, true});
    unit.AddOrCombine(NavigationComponent{{5, 0, 5}});
    const auto& navigation = unit.Get<NavigationComponent>();
    EXPECT_EQ(navigation.destination, (Vector3{5, 0, 5}));
    EXPECT_TRUE(navigation.refreshed);
    EXPECT_TRUE(navigation.stop);
}

TEST_F(Components, AreasBeyondTheirRoomAreDropped) {
    // The last of the 201 adds finds the list full; it must be dropped quietly, without an
    // exception.
    for (int i = 0; i < 201; ++i) manager.CreateEntity().Add(AoeComponent{});
    EXPECT_EQ(manager.GetListFor<AoeComponent>().Count(), 200);
}

// An indicator's time, and the telegraph and the two attack times that should follow from it.
struct BombardmentCase {
    const char* name;
    std::optional<float> indicatorAppears;
    float telegraph;
    std::vector<float> attackTimings;
};

/// What holds the key of a bombardment's shells, as a hex's stats do.
struct Shells : Object {
    std::string Key = "Projectile_Flask";
};

TEST_F(Components, ABombardmentStrikesAfterItsTelegraph) {
    // The telegraph is the longer of the 1.5 passed in and the indicator's time. An attack comes
    // at the telegraph less the indicator's time plus the shell's own: 1.5 - 0.5 + 0 = 1 and 1.5 -
    // 0.5 + 0.5 = 1.5 in the first case, 2 - 2 + 0 = 0 in the second. Without an indicator nothing
    // is taken off.
    const BombardmentCase cases[] = {
        {"an indicator that appears in time", 0.5f, 1.5f, {1, 1.5f}},
        {"an indicator slower than the telegraph", 2, 2, {0, 0.5f}},
        {"no indicator", std::nullopt, 1.5f, {1.5f, 2}},
    };
    const std::vector<float> shells{0, 0.5f};
    for (const auto& [name, indicatorAppears, telegraph, attackTimings] : cases) {
        const auto area = Area(indicatorAppears);
        auto holder = Make<Shells>();
        // A hex or a flask makes one with every cast, and its list copies it; the key is shared with its holder.
        const int64_t before = AllocationCount();
        const BombardmentComponent made(area, shells, 3, 1, 4, 1.5f, Ref<const std::string>(&holder->Key, holder.Get()),
                                        true, false);
        const BombardmentComponent bombardment = made;
        EXPECT_EQ(AllocationCount() - before, 0) << name;
        // The holder is let go before the key is read. The reference shares the holder's lifetime,
        // and without that the key would be gone here.
        holder.Reset();
        EXPECT_EQ(*bombardment.bulletAddressable, "Projectile_Flask") << name;
        EXPECT_FLOAT_EQ(bombardment.telegraphStartDuration, telegraph) << name;
        EXPECT_THAT(bombardment.attackTimings, ElementsAre(attackTimings[0], attackTimings[1])) << name;
        EXPECT_THAT(bombardment.projectileTimings, ElementsAre(0, 0.5f)) << name;
        // Each shell has a target from the start, still at the origin.
        EXPECT_THAT(bombardment.targets, ElementsAre(Vector3{}, Vector3{})) << name;
    }
}

TEST_F(Components, StartValuesOfTheSmallerRecords) {
    // The last duration is the next whole number above the given one: 2.7 gives 3, and an exact 3
    // gives 4.
    EXPECT_EQ(ResurrectionComponent(2.7f, 1).lastDuration, 3);
    EXPECT_EQ(ResurrectionComponent(3, 1).lastDuration, 4);
    EXPECT_EQ(ResurrectionComponent(3, 1).state, ResurrectionState::Dead);

    // A velocity of zero has no direction, so both parts stay zero. The thrown one is split into
    // the unit vector Forward and the length 4.
    const BoomerangComponent still({}, 1, 2);
    EXPECT_EQ(still.boomerangVelocity, Vector3{});
    EXPECT_EQ(still.boomerangVelocityMagnitude, 0);
    const BoomerangComponent thrown({0, 0, 4}, 1, 2);
    EXPECT_EQ(thrown.boomerangVelocity, Vector3::Forward);
    EXPECT_EQ(thrown.boomerangVelocityMagnitude, 4);
    EXPECT_EQ(thrown.boomerangStep, 1);
    EXPECT_FLOAT_EQ(thrown.boomerangDelay, 0.1f);

    // This is the lowest finite float, so whatever the battle's clock reads lies far beyond it.
    EXPECT_EQ(DropRecoveryComponent{}.lastRecoveryTime, -3.4028235e38f) << "The first recovery is never held back.";

    SlowComponent slow;
    // The coefficient is 1 - amount / 100 but not below 0.01: 30 gives 0.7, while 100 and 150
    // would give 0 and -0.5 and are raised to the floor.
    for (const auto [amount, coefficient] : {std::pair{30.0f, 0.7f}, {100.0f, 0.01f}, {150.0f, 0.01f}}) {
        slow.SlowAmount = amount;
        EXPECT_FLOAT_EQ(slow.Coefficient(), coefficient) << amount;
    }

    QueuedEnemySpawn spawn{7, 1.5f, 2};
    // Both marks work on the same spawn and can be chained; the flags they do not name stay unset.
    spawn.MarkAsElite().MarkNotToTeleport();
    EXPECT_TRUE(spawn.IsElite && spawn.IgnoreTeleport);
    EXPECT_FALSE(spawn.IsBoss || spawn.IsEvent || spawn.IsObjectiveGuardian);

    const ProgressionStateComponent progression{40, 2};
    EXPECT_EQ(progression.xpToNextLevel, 40);
    EXPECT_EQ(progression.reviveCount, 2);
    EXPECT_EQ(progression.level, 1);
    EXPECT_EQ(Make<GameDirectorStateComponent>()->additionalAttackMultiplier, 1);
}

TEST_F(Components, ALootsplosionLandsOnTheMeshAtGroundLevel) {
    // Equal radii fix the distance at 5, so nothing random enters the expected places.
    LootsplosionDefinition definition;
    definition.RadiusMin = 5;
    definition.RadiusMax = 5;
    definition.Direction = LootsplosionDirection::ToPlayer;
    const auto stats = Make<LootsplosionStats>(definition);
    const auto onMesh = [](Vector3 point) { return point + Vector3{0, 3, 0}; };

    const LootsplosionComponent near(stats, {{1, 0, 1}, {0, 90, 0}}, onMesh, {3, 0, 1}, nullptr);
    EXPECT_EQ(near.targetPlacement.position, (Vector3{3, 0, 1})) << "A hero within reach is the landing place.";
    EXPECT_EQ(near.targetPlacement.orientation, (Vector3{0, 90, 0}));
    // The first hero stood 2 away, within the radius of 5, and was the landing place itself. This
    // one is 20 away, so the loot goes 5 along the way to it.
    const LootsplosionComponent far(stats, {{0, 0, 0}, {}}, onMesh, {0, 0, 20}, nullptr);
    EXPECT_EQ(far.targetPlacement.position, (Vector3{0, 0, 5}));
    EXPECT_EQ(far.state, LootsplosionState::Available);

    // With an angle of 90 the loot lands on the z axis, so the angle is counted from the x axis
    // towards z. The sine and cosine are not exact, hence a distance with a tolerance.
    stats->Direction = LootsplosionDirection::Angle;
    stats->Angle = 90;
    const LootsplosionComponent turned(stats, {{0, 0, 0}, {}}, onMesh, {}, nullptr);
    EXPECT_NEAR(Vector3::Distance(turned.targetPlacement.position, {0, 0, 5}), 0, 1e-4f);
}

}  // namespace
}  // namespace Tarnwick
