/*
 * Checks what the Shadow set's factory does to the stats and settings that it shares with the
 * battle. The fixture keeps the same player and minion stats that lie in the cache, so a change
 * made by the factory can be read straight from them. Bonuses are set up first and the hero is
 * spawned from the cached stats afterwards. Some tests leave out SetupCoreBonus to show which
 * bonuses do nothing without it.
 */
#include "CombatFixture.h"
#include "battle/gear_bonuses/ShadowSetLogicFactory.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "game_logic/definitions/shared/ShadowBonuses.h"

namespace Tarnwick::BattleTests {
namespace {

class ShadowSet : public CombatFixture {
protected:
    // The numbers are chosen to be easy to follow: a speed of 4 with a bonus of 0.5 gives 4 * 1.5
    // = 6, and the armour goes up by 0.2.
    ShadowSet() {
        ShadowSetDefinition definition;
        definition.BonusSpeed = 0.5f;
        definition.BonusArmor = 0.2f;
        configuration->ShadowSet = Make<ShadowSetConfiguration>(definition);
        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        cache->Player->MovementSpeed = 4;
        minion = MinionKind();
        cache->Minions[3] = minion;
        // Made without a status system and without a director, which these tests don't need.
        factory = registry.Create<ShadowSetLogicFactory>(nullptr, nullptr);
    }

    Ref<StatsCache> cache;
    Ref<MinionStats> minion;
    Ref<ShadowSetLogicFactory> factory;
};

// Goes into the shadow form and out of it by swapping components. No Step runs in between, so the
// stats have to change as the component is added or removed.
TEST_F(ShadowSet, TheShadowFormRaisesTheHeroAndItsEndRestoresIt) {
    factory->SetupCoreBonus();
    auto damage = Make<ShadowFormDamageBoost>();
    damage->DamageBonus = 0.5f;
    factory->SetupBonus(damage);
    const Entity hero = SpawnPlayer({}, cache->Player);
    // The test never adds this component; the hero has it once the core is set up, and it starts
    // empty.
    EXPECT_EQ(hero.Get<ShadowCooldownComponent>().PointsCollected, 0);
    // The multipliers are remembered rather than assumed, so the checks hold whatever the kinds
    // start with.
    const float heroMultiplier = cache->Player->DynamicAttackMultiplier;
    const float minionMultiplier = minion->DynamicAttackMultiplier;

    hero.Get<ShadowCooldownComponent>().PointsCollected = 40;
    hero.Remove<ShadowCooldownComponent>();
    hero.Add(ShadowStatusComponent{});
    EXPECT_FLOAT_EQ(cache->Player->MovementSpeed, 6);
    EXPECT_FLOAT_EQ(cache->Player->Armor, 0.2f);
    // The hero's multiplier has the bonus added while the minion's is multiplied by it. Starting
    // from 2, a bonus of 0.5 would give 2.5 for the hero but 3 for the minion.
    EXPECT_FLOAT_EQ(cache->Player->DynamicAttackMultiplier, heroMultiplier + 0.5f);
    EXPECT_FLOAT_EQ(minion->DynamicAttackMultiplier, minionMultiplier * 1.5f);

    hero.Remove<ShadowStatusComponent>();
    EXPECT_FLOAT_EQ(cache->Player->MovementSpeed, 4);
    // Adding 0.2 and taking it away again may leave a small rounding error, which EXPECT_FLOAT_EQ
    // would hardly forgive next to 0.
    EXPECT_NEAR(cache->Player->Armor, 0, 1e-6f);
    EXPECT_FLOAT_EQ(cache->Player->DynamicAttackMultiplier, heroMultiplier);
    EXPECT_FLOAT_EQ(minion->DynamicAttackMultiplier, minionMultiplier);
}

// The core isn't set up here, so this bonus has to work without it.
TEST_F(ShadowSet, HitsOnCursedEnemiesAreStronger) {
    auto cursed = Make<ShadowBonusAgainstCurse>();
    cursed->BonusDamagePercent = 50;
    factory->SetupBonus(cursed);
    const Entity hero = SpawnPlayer({}, cache->Player);
    const Entity marked = SpawnEnemy({1, 0, 0});
    marked.Add(CurseComponent{});
    const Entity clean = SpawnEnemy({2, 0, 0});
    for (const auto& [target, expected] : {std::pair(marked, 15), std::pair(clean, 10)}) {
        // Reset for each target, because the reaction changes the number in place: 50 percent more
        // turns 10 into 15 on the cursed enemy, and the other stays at 10.
        int32_t damage = 10;
        UnitReactions::React(&cache->Player->ReactionsOnDealingDamage, hero, target, damage);
        EXPECT_EQ(damage, expected);
    }
}

TEST_F(ShadowSet, EssenceDropsWithoutTheCoreAreSkipped) {
    const auto enemy = EnemyKind();
    cache->Enemies[1] = enemy;
    // The size is compared with the one before, so the test doesn't depend on the enemy kind
    // starting without death reactions.
    const auto before = enemy->ReactionsOnDeath.size();
    factory->SetupBonus(Make<ShadowDrop>());
    EXPECT_EQ(enemy->ReactionsOnDeath.size(), before);
}

// Each row holds a bonus, a way to read the setting that it feeds and a number that is twice the
// bonus: 0.25 gives 0.5, and 1.5 gives 3. Percentages end up as fractions, so 10 gives 0.2. The
// speed setting already starts at 0.5, so the 0.2 in its row is the growth and not the final
// value.
TEST_F(ShadowSet, EachNumberBonusAddsToTheShadowSettings) {
    // Needed first: without the core some of these bonuses are skipped, as the next test shows for
    // critical hits.
    factory->SetupCoreBonus();
    const auto& set = configuration->ShadowSet;
    ExpectNumberBonuses(*factory, {{MakeWith<ShadowFormDamageBoost>([](auto& bonus) { bonus.DamageBonus = 0.25f; }),
                                    [set] { return set->BonusDamage; }, 0.5f},
                                   {MakeWith<ShadowFormSpeedBoost>([](auto& bonus) { bonus.SpeedBonusPercents = 10; }),
                                    [set] { return set->BonusSpeed; }, 0.2f},
                                   {MakeWith<ShadowGeneration>([](auto& bonus) { bonus.AmountPerSecond = 1.5f; }),
                                    [set] { return set->PointsPerSecond; }, 3},
                                   {MakeWith<ShadowDropBonusAmount>([](auto& bonus) { bonus.BonusAmount = 2; }),
                                    [set] { return static_cast<float>(set->BonusDropAmount); }, 4},
                                   {MakeWith<ShadowDropCurseMark>([](auto& bonus) { bonus.BonusChancePercent = 10; }),
                                    [set] { return set->BonusChanceOnDrop; }, 0.2f},
                                   {MakeWith<ShadowBonusOnCritical>([](auto& bonus) { bonus.EssenceAmount = 3; }),
                                    [set] { return static_cast<float>(set->EssenceOnCritical); }, 6}});
}

// The same bonus of 3 that raises the setting in the table above leaves it at 0 when the core was
// never set up.
TEST_F(ShadowSet, EssenceOnCriticalHitsWithoutTheCoreIsSkipped) {
    factory->SetupBonus(MakeWith<ShadowBonusOnCritical>([](auto& bonus) { bonus.EssenceAmount = 3; }));
    EXPECT_EQ(configuration->ShadowSet->EssenceOnCritical, 0);
}

}  // namespace
}  // namespace Tarnwick::BattleTests
