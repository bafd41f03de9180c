/*
 * Tests a blow from the moment it is struck to the health, death and kill count that follow. Hit
 * and HitArea add to a pending DamageSufferedComponent on the target, and Step then runs the
 * shield, resistance and damage systems, which use it up. Tests of the blow itself therefore read
 * the pending amount without stepping afterwards, while tests of shields, invulnerability and
 * death step first. Area tests also step before the blast, so that the targeting tree system has
 * run over the units just spawned.
 */
#include "CombatFixture.h"
#include "battle/systems/DamageSystems.h"
#include "battle/systems/TargetingTreeSystem.h"

namespace Tarnwick::BattleTests {
namespace {

class Damage : public CombatFixture {
protected:
    // Shield comes before resistance, and the results depend on it: a blow of 50 on a shield of 30
    // with half resistance costs 10 health, while halving first would leave 25, which the shield
    // would take whole.
    Damage() {
        AddSystem<TargetingTreeSystem>();
        AddSystem<ShieldDamageSystem>();
        AddSystem<DamageResistanceSystem>();
        AddSystem<ApplyDamageSystem>();
        player = SpawnPlayer({0, 0, -20});
        // All factors start at 1, so elements change nothing until a test writes another factor
        // into the table.
        configuration->ElementModifiers = ElementTable(4, std::vector<float>(4, 1.f));
        configuration->UnmodifiedElementModifiers = configuration->ElementModifiers;
    }

    // Gives -1 for a unit without pending damage, so that an unhit unit differs from one hit for
    // 0.
    int32_t Pending(Entity unit) const {
        const auto* damage = unit.TryGet<DamageSufferedComponent>();
        return damage ? damage->damageSuffered : -1;
    }

    Entity player;
};

// One blow and its outcome. The roll is the value queued for the critical draw, and the element
// factor is written into the modifier table before the blow.
struct BlowCase {
    const char* name;
    int32_t damage;
    float chance;
    double roll;
    float multiplier;
    float elementFactor;
    int32_t expected;
    bool critical;
};

// The critical multiplier comes first and the element factor second, with fractions dropped: 7 x
// 1.5 = 10.5 gives 10, and 15 x 0.5 = 7.5 gives 7. In the last case 7 x 2 x 0.5 gives 7, where
// halving first would drop to 3 and end at 6. A draw must be below the chance to be critical, so
// 0.5 against 0.5 misses.
TEST_F(Damage, CriticalAndElementShapeTheBlowInThatOrder) {
    const BlowCase cases[] = {
        {"plain", 10, 0, 0, 0, 1, 10, false},
        {"critical truncates", 7, 1, 0.3, 1.5f, 1, 10, true},
        {"a draw equal to the chance misses", 10, 0.5f, 0.5, 2, 1, 10, false},
        {"a chance of one always hits", 10, 1, 0.999, 2, 1, 20, true},
        {"element halves and truncates", 15, 0, 0, 0, 0.5f, 7, false},
        {"critical then element", 7, 1, 0, 2, 0.5f, 7, true},
    };
    for (const auto& blow : cases) {
        SCOPED_TRACE(blow.name);
        // This is the cell that a Skeletal blow on the spawned enemy reads, as the halved cases
        // show.
        configuration->ElementModifiers[1][0] = blow.elementFactor;
        // Assigning replaces the whole queue, so a roll that an earlier case did not draw cannot
        // leak into this one.
        random->Queued = {blow.roll};
        const Entity minion = SpawnMinion({0, 0, 0}, MinionKind());
        const Entity enemy = SpawnEnemy({1, 0, 0}, true, 100);
        hitResolver->Hit(minion, enemy, {blow.damage, 0, EntityElement::Skeletal, {}, blow.chance, blow.multiplier});

        ASSERT_TRUE(enemy.Has<DamageSufferedComponent>());
        EXPECT_EQ(enemy.Get<DamageSufferedComponent>().damageSuffered, blow.expected);
        EXPECT_EQ(enemy.Get<DamageSufferedComponent>().isCritical, blow.critical);
        EXPECT_EQ(enemy.Get<DamageSufferedComponent>().lastDamageSource, minion);
    }
}

TEST_F(Damage, BlowsOfOneFrameAddUpAndShowOneNumberThroughShieldAndResistance) {
    const Entity enemy = SpawnEnemy({1, 0, 0}, true, 100);
    GiveVisual(enemy);
    int32_t shieldRemoved = 0;
    // The callback counts how often the shield's removal is announced, which must be exactly once
    // when it breaks.
    enemy.Add(ShieldComponent{{[&](Entity) { ++shieldRemoved; }, 10}, 30, 30});
    enemy.Add(DamageResistanceComponent{0.5f});
    random->Queued = {0.0, 0.9};
    hitResolver->Hit(player, enemy, {30, 0, {}, {}, 1, 1});
    hitResolver->Hit(player, enemy, {20, 0, {}, {}, 0.5f, 1});
    EXPECT_EQ(Pending(enemy), 50);
    EXPECT_TRUE(enemy.Get<DamageSufferedComponent>().isCritical);

    Step();

    // 50 - 30 shield = 20 passes, and the resistance halves it.
    EXPECT_EQ(enemy.Get<HealthComponent>().health, 90);
    EXPECT_EQ(shieldRemoved, 1);
    EXPECT_FALSE(enemy.Has<ShieldComponent>());
    EXPECT_FALSE(enemy.Has<DamageSufferedComponent>());
    // One popup appears for both blows, with the amount that reached the health and not the 50
    // that was struck.
    EXPECT_THAT(hud->Calls, ElementsAre("FireDamagePopup 10 3"));
}

// The boundary case: 50 damage on a shield of 50 lets nothing through, and the used-up shield
// stays on the unit at 0. A shield is removed when damage passes beyond it, as in the test above.
TEST_F(Damage, AShieldThatTakesTheWholeBlowStaysAtZero) {
    const Entity enemy = SpawnEnemy({1, 0, 0}, true, 100);
    enemy.Add(ShieldComponent{{nullptr, 10}, 50, 50});
    hitResolver->Hit(player, enemy, {50});
    Step();

    EXPECT_EQ(enemy.Get<HealthComponent>().health, 100);
    ASSERT_TRUE(enemy.Has<ShieldComponent>());
    EXPECT_EQ(enemy.Get<ShieldComponent>().Shield, 0);
}

// The popup still fires but carries 0 as its amount, and the blow leaves no entry in the received
// damage statistics.
TEST_F(Damage, AnInvulnerableUnitTakesAndShowsNothing) {
    const Entity enemy = SpawnEnemy({1, 0, 0}, true, 100);
    GiveVisual(enemy);
    enemy.Add(InvulnerabilityStatusComponent{{nullptr, 5}});
    hitResolver->Hit(player, enemy, {40});
    Step();

    EXPECT_EQ(enemy.Get<HealthComponent>().health, 100);
    EXPECT_THAT(hud->Calls, ElementsAre("FireDamagePopup 0 2"));
    EXPECT_TRUE(statistics->GetDamageReceivedStatistics().empty());
}

// Damage 0 adds no pending component, but the force of 4 still pushes the enemy away from the
// hero, from z -20 towards z -17 and so along +z. In the log the unit that owns the reaction comes
// first, so the ids swap places between the two lines.
TEST_F(Damage, ABlowWithoutDamageRaisesItsReactionsAndStillPushesButHurtsNothing) {
    const Entity enemy = SpawnEnemy({0, 0, -17}, true, 100);
    React(player, &IUnitReactions::ReactionsOnHitting, "hit");
    React(enemy, &IUnitReactions::ReactionsOnBeingHit, "beingHit");
    hitResolver->Hit(player, enemy, {0, 4});

    EXPECT_THAT(reactionLog, ElementsAre(fmt::format("hit {} {}", player.id, enemy.id),
                                         fmt::format("beingHit {} {}", enemy.id, player.id)));
    EXPECT_FALSE(enemy.Has<DamageSufferedComponent>());
    ASSERT_TRUE(enemy.Has<KnockbackComponent>());
    EXPECT_TRUE(Vector3::Approximately(enemy.Get<KnockbackComponent>().remainingVelocity, {0, 0, 4}));
}

// The reaction answers false, which cancels the damage alone. The push is cut by the resistance of
// 75 percent: 8 x 0.25 = 2.
TEST_F(Damage, ARefusingReactionStopsTheDamageButNotThePush) {
    const Entity enemy = SpawnEnemy({0, 0, -17}, true, 100);
    enemy.Get<EnemyBehaviourComponent>().stats->KnockbackResistance = 75;
    React(enemy, &IUnitReactions::ReactionsOnBeingHit, "shrug", false);
    hitResolver->Hit(player, enemy, {10, 8});

    EXPECT_FALSE(enemy.Has<DamageSufferedComponent>());
    EXPECT_TRUE(Vector3::Approximately(enemy.Get<KnockbackComponent>().remainingVelocity, {0, 0, 2}));
}

// The projectile has an owner, so the hero's reaction runs with the hero's id as source. The
// minion's blow raises the minion's own reaction under its own id.
TEST_F(Damage, AProjectileSpeaksForItsOwnerButAMinionForItself) {
    const Entity enemy = SpawnEnemy({1, 0, 0}, true, 100);
    const Entity minion = SpawnMinion({0, 0, 0}, MinionKind());
    const Entity projectile = Spawn({0, 0, 0}).Add(OwnerComponent{player}).Add(SideComponent{PlayerSide});
    React(player, &IUnitReactions::ReactionsOnHitting, "hero");
    React(minion, &IUnitReactions::ReactionsOnHitting, "minion");

    hitResolver->Hit(projectile, enemy, {1});
    hitResolver->Hit(minion, enemy, {1});

    EXPECT_THAT(reactionLog, ElementsAre(fmt::format("hero {} {}", player.id, enemy.id),
                                         fmt::format("minion {} {}", minion.id, enemy.id)));
}

// The dealer's reaction runs before the receiver's: 5 x 3 = 15, then half of that is 7.5, which
// becomes 7. The other order, dropping the fraction at each step, would give 2 and then 6.
TEST_F(Damage, DealingAndReceivingReactionsChangeTheDamageInTurn) {
    const Entity enemy = SpawnEnemy({1, 0, 0}, true, 100);
    ReactionsOf(player).ReactionsOnDealingDamage.push_back(Make<MultiplyValueReaction>(3.f));
    ReactionsOf(enemy).ReactionsOnReceivingDamage.push_back(Make<MultiplyValueReaction>(0.5f));
    hitResolver->Hit(player, enemy, {5});

    EXPECT_EQ(Pending(enemy), 7);
}

// Neither a deleted attacker nor Entity::None stops a blow, so 6 and 4 add up to 10.
TEST_F(Damage, ABlowFromASourceThatIsGoneStillLands) {
    const Entity enemy = SpawnEnemy({1, 0, 0}, true, 100);
    const Entity shooter = SpawnMinion({}, MinionKind());
    manager.DeleteEntity(shooter);
    hitResolver->Hit(shooter, enemy, {6});
    hitResolver->Hit(Entity::None, enemy, {4});
    EXPECT_EQ(Pending(enemy), 10);
}

// A blow struck during the pause is dropped and not kept for later: after the pause just the
// second blow's 10 is pending, not 20.
TEST_F(Damage, WhileThePauseLastsNoBlowLands) {
    const Entity enemy = SpawnEnemy({1, 0, 0}, true, 100);
    events->Pause();
    hitResolver->Hit(player, enemy, {10, 3});
    EXPECT_FALSE(enemy.Has<DamageSufferedComponent>());
    EXPECT_FALSE(enemy.Has<KnockbackComponent>());

    events->Unpause();
    hitResolver->Hit(player, enemy, {10});
    EXPECT_EQ(Pending(enemy), 10);
}

// A chance of 1 and a multiplier of 5 would turn 10 into 50 if an area could be critical. The aura
// reaction runs once for each of the two units in reach, but the first-hit reaction once for the
// whole blast. The third enemy, 10 away, lies outside the radius of 3.
TEST_F(Damage, AnAreaIsNeverCriticalAndRaisesItsAurasReactions) {
    const Entity near = SpawnEnemy({1, 0, 0}, true, 100);
    const Entity alsoNear = SpawnEnemy({-1, 0, 0}, true, 100);
    const Entity far = SpawnEnemy({10, 0, 0}, true, 100);
    const Entity aura = Spawn({0, 0, 0}).Add(SideComponent{PlayerSide}).Add(OwnerComponent{player});
    aura.Add(AuraSourceComponent{});
    React(player, &IUnitReactions::ReactionsOnAuraHit, "aura");
    React(player, &IUnitReactions::ReactionsOnFirstAuraHit, "first");
    Step();
    // One roll for each enemy in reach, low enough to be critical if the area drew them.
    random->Queued = {0.0, 0.0};

    hitResolver->HitArea(aura, 3, {10, 0, {}, {}, 1, 5});

    EXPECT_EQ(Pending(near), 10);
    EXPECT_EQ(Pending(alsoNear), 10);
    EXPECT_EQ(Pending(far), -1);
    EXPECT_FALSE(near.Get<DamageSufferedComponent>().isCritical);
    EXPECT_EQ(std::ranges::count_if(reactionLog, [](const std::string& line) { return line.starts_with("aura"); }), 2);
    EXPECT_EQ(std::ranges::count_if(reactionLog, [](const std::string& line) { return line.starts_with("first"); }), 1);
}

// A bonus of 1 on top of the chance of 0.5 would make a single blow certain to be critical. It is
// tried on the blast itself and on the hero with ApplyAll set, and the damage stays 10 in both
// cases.
TEST_F(Damage, CriticalBonusesDoNotMakeAnAreaCritical) {
    struct BonusCase {
        const char* name;
        bool onTheHero;
        float x;
    };
    // The cases lie 20 apart, so the second blast, with its radius of 3, does not reach the first
    // enemy.
    const BonusCase cases[] = {{"the area's own bonus", false, 0}, {"the hero's bonus for all", true, 20}};
    for (const auto& bonus : cases) {
        SCOPED_TRACE(bonus.name);
        const Entity enemy = SpawnEnemy({bonus.x + 1, 0, 0}, true, 100);
        const Entity blast = Spawn({bonus.x, 0, 0}).Add(SideComponent{PlayerSide});
        CriticalBonusStatusComponent critical;
        critical.BonusAdd = 1;
        critical.ApplyAll = bonus.onTheHero;
        (bonus.onTheHero ? player : blast).AddOrReplace(critical);
        Step();
        random->Queued = {0.0};

        hitResolver->HitArea(blast, 3, {10, 0, {}, {}, 0.5f, 3});

        ASSERT_EQ(Pending(enemy), 10);
        EXPECT_FALSE(enemy.Get<DamageSufferedComponent>().isCritical);
    }
}

// The 60 enemies stand 0.01 apart, the last at 0.59 and well within the radius of 5, so only the
// cap can leave ten of them unhit.
TEST_F(Damage, AnAreaHitsAtMostFiftyUnits) {
    for (int i = 0; i < 60; ++i) SpawnEnemy({0.01f * static_cast<float>(i), 0, 0}, true, 100);
    const Entity blast = Spawn({0, 0, 0}).Add(SideComponent{PlayerSide});
    Step();
    hitResolver->HitArea(blast, 5, {10});

    EXPECT_EQ(manager.GetListFor<DamageSufferedComponent>().Count(), 50);
}

// Without a target side the area looks for the side opposite its own, so the enemy next to it
// stays at -1. There is no step between the blasts, so the hero's damage adds up to 10 while the
// enemy has just the second 5.
TEST_F(Damage, AnAreaOfTheEnemiesFindsTheHerosSideAndBothSidesFindsAll) {
    const Entity enemy = SpawnEnemy({1, 0, -20}, true, 100);
    const Entity blast = Spawn({0, 0, -20}).Add(SideComponent{EnemySide});
    Step();

    hitResolver->HitArea(blast, 3, {5});
    EXPECT_EQ(Pending(player), 5);
    EXPECT_EQ(Pending(enemy), -1);

    hitResolver->HitArea(blast, 3, {5}, TargetSide::BothSides);
    EXPECT_EQ(Pending(player), 10);
    EXPECT_EQ(Pending(enemy), 5);
}

// One minion's death settings and the knock-out they lead to.
struct DeathCase {
    const char* name;
    float resurrectionLength;
    float bodyTime;
    // Left empty, no component is added and the flag in the stats decides; a value here, even
    // false, takes precedence over the stats.
    std::optional<bool> ownPermanentDeath;
    bool statsPermanentDeath;
    float expectedKnockOut;  // 0 when it does not stand up again.
};

// With a resurrection of 1 and a body time of 2 the knock-out lasts 2.05, slightly past the body.
// With 3 and 1 it lasts 3. A permanent death gives neither a resurrection component nor a call to
// the HUD.
TEST_F(Damage, AFallenMinionIsKnockedOutForTheLongerOfItsTimes) {
    const DeathCase cases[] = {
        {"resurrection is longer", 3, 1, std::nullopt, false, 3},
        {"the body lies longer", 1, 2, std::nullopt, false, 2.05f},
        {"its own flag overrides the stats", 3, 1, false, true, 3},
        {"its own permanent death", 3, 1, true, false, 0},
    };
    for (const auto& death : cases) {
        SCOPED_TRACE(death.name);
        // The calls are compared as a whole list, so those of the case before must go first.
        hud->Calls.clear();
        const auto kind = MinionKind();
        kind->Id = 42;
        kind->ResurrectionLength = death.resurrectionLength;
        kind->DeadBodyDuration = death.bodyTime;
        kind->PermanentDeath = death.statsPermanentDeath;
        const Entity minion = SpawnMinion({0, 0, 0}, kind);
        if (death.ownPermanentDeath) minion.Add(PermanentDeathComponent{*death.ownPermanentDeath});
        // These are added so that death has something to strip; the movement and the target are
        // checked below.
        minion.Add(MovementComponent{}).Add(TargetComponent{}).Add(NavigationComponent{});
        const Entity enemy = SpawnEnemy({1, 0, 0});
        hitResolver->Hit(enemy, minion, {100});
        Step();

        EXPECT_FALSE(minion.Has<HealthComponent>());
        EXPECT_FALSE(minion.Has<MovementComponent>());
        EXPECT_FALSE(minion.Has<TargetComponent>());
        ASSERT_TRUE(minion.Has<DyingComponent>());
        EXPECT_EQ(minion.Get<DyingComponent>().killerEntity, enemy);
        // The dying time is the body time alone, even when the knock-out lasts longer.
        EXPECT_FLOAT_EQ(minion.Get<DyingComponent>().duration, death.bodyTime);
        if (death.expectedKnockOut > 0) {
            ASSERT_TRUE(minion.Has<ResurrectionComponent>());
            EXPECT_FLOAT_EQ(minion.Get<ResurrectionComponent>().duration, death.expectedKnockOut);
            // The time is compared as printed text here, which is stricter than the float
            // comparison above.
            EXPECT_THAT(hud->Calls, ElementsAre(fmt::format("MinionKnockedOut 42 {}", death.expectedKnockOut)));
        } else {
            EXPECT_FALSE(minion.Has<ResurrectionComponent>());
            EXPECT_THAT(hud->Calls, IsEmpty());
        }
    }
}

// Both enemies die, but the ghost's LimitLootComponent keeps it out of the kill count and out of
// the tally by enemy id. Its blow of 50 is far above its health of 5, so a kill that is not
// counted cannot be put down to a survivor.
TEST_F(Damage, AKilledEnemyCountsUnlessItsLootSaysOtherwise) {
    // The kills are recorded on the hero, who needs this component before the step.
    player.Add(ProgressionStateComponent{});
    const Entity counted = SpawnEnemy({1, 0, 0}, true, 5);
    const Entity ghost = SpawnEnemy({2, 0, 0}, true, 5);
    ghost.Add(LimitLootComponent{{}, {}, true});
    const int64_t kind = counted.Get<EnemyBehaviourComponent>().stats->Id;
    counted.Get<EnemyBehaviourComponent>().stats->DeadBodyDuration = 1.5f;
    hitResolver->Hit(player, counted, {5});
    hitResolver->Hit(player, ghost, {50});
    Step();

    const auto& progression = player.Get<ProgressionStateComponent>();
    EXPECT_EQ(progression.killsToAdd, 1);
    EXPECT_EQ(progression.enemyKillStats.GetOr(kind, 0), 1);
    EXPECT_FLOAT_EQ(counted.Get<DyingComponent>().duration, 1.5f);
    EXPECT_TRUE(ghost.Has<DyingComponent>());
}

// The hero's dying time comes from the battle configuration, where an enemy's or a minion's comes
// from its stats. The blow of 1000 is there just to be deadly.
TEST_F(Damage, TheHeroLiesForTheBattlesDyingTime) {
    configuration->DyingTime = 2.5f;
    const Entity enemy = SpawnEnemy({1, 0, 0});
    hitResolver->Hit(enemy, player, {1000});
    Step();

    ASSERT_TRUE(player.Has<DyingComponent>());
    EXPECT_FLOAT_EQ(player.Get<DyingComponent>().duration, 2.5f);
    EXPECT_TRUE(player.Get<DyingComponent>().generateLoot);
}

}  // namespace
}  // namespace Tarnwick::BattleTests
