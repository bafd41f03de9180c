/*
 * Checks the winter set's factory by what it does to enemies and to the set's settings: frost bite
 * brings a slow, bitten or slowed enemies trade damage differently, and the blizzard's aura grows.
 * The bonuses hang reactions on an enemy stat sheet that the cache shares with the fixture, so a
 * test can run those reactions directly without a real attack. Setup calls come first, and
 * StartBonuses follows in the tests that need the slow or the aura's size applied.
 */
#include "CombatFixture.h"
#include "battle/gear_bonuses/WinterSetLogicFactory.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/WinterBonuses.h"

namespace Tarnwick::BattleTests {
namespace {

class WinterSet : public CombatFixture {
protected:
    // The slow percent is set before the configuration is made from the definition. The enemy
    // sheet is kept in enemyKind as well as in the cache, so that tests can read the reactions the
    // factory adds to it.
    WinterSet() {
        WinterSetDefinition definition;
        definition.SlowPercentAmount = 30;
        configuration->WinterSetConfiguration = Make<WinterSetConfiguration>(definition);
        settings = configuration->WinterSetConfiguration;
        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        enemyKind = EnemyKind();
        cache->Enemies[1] = enemyKind;
        factory = registry.Create<WinterSetLogicFactory>(nullptr, nullptr);
    }

    Ref<WinterSetConfiguration> settings;
    Ref<StatsCache> cache;
    Ref<EnemyStats> enemyKind;
    Ref<WinterSetLogicFactory> factory;
};

TEST_F(WinterSet, FrostBiteSlowsForAsLongAsItLasts) {
    factory->SetupCoreBonus();
    factory->StartBonuses();
    SpawnPlayer({}, cache->Player);
    const Entity enemy = SpawnEnemy({1, 0, 0});
    // The slow must come and go with the bite itself: no step is taken between either change and
    // its check. Its amount is the 30 percent from the fixture's definition.
    enemy.Add(FrostBiteComponent{});
    ASSERT_TRUE(enemy.Has<SlowComponent>());
    EXPECT_FLOAT_EQ(enemy.Get<SlowComponent>().SlowAmount, 30);
    enemy.Remove<FrostBiteComponent>();
    EXPECT_FALSE(enemy.Has<SlowComponent>());
}

TEST_F(WinterSet, BittenEnemiesTakeMoreAndSlowedOnesDealLess) {
    factory->SetupCoreBonus();
    auto more = Make<WinterSetSlowDamageBonus>();
    more->DamageBonusPercents = 50;
    factory->SetupBonus(more);
    auto less = Make<WinterSetSlowDamageReduction>();
    less->DamageReductionPercents = 50;
    factory->SetupBonus(less);
    const Entity enemy = SpawnEnemy({1, 0, 0});
    const Entity other = SpawnEnemy({2, 0, 0});

    // React changes the number in place. The first call must leave 10 as it is, since the enemy
    // has no bite yet, and the second starts from that same 10 and adds 50 percent to make 15.
    int32_t taken = 10;
    UnitReactions::React(&enemyKind->ReactionsOnReceivingDamage, enemy, other, taken);
    EXPECT_EQ(taken, 10);
    enemy.Add(FrostBiteComponent{});  // No slow is made before the fight starts.
    UnitReactions::React(&enemyKind->ReactionsOnReceivingDamage, enemy, other, taken);
    EXPECT_EQ(taken, 15);

    // A slow without a bite is put on by hand here. The reduction depends on the dealer's slow,
    // and 50 percent off 10 leaves 5.
    enemy.Add(SlowComponent{});
    int32_t dealt = 10;
    UnitReactions::React(&enemyKind->ReactionsOnDealingDamage, enemy, other, dealt);
    EXPECT_EQ(dealt, 5);
}

TEST_F(WinterSet, TheBlizzardGrowsAndFrostBiteBonusesNeedTheCore) {
    auto zombies = Make<WinterHellhoundFrostbite>();
    factory->SetupBonus(zombies);  // No core: skipped.
    factory->SetupBonus(Make<WinterSetSlowDamageBonus>());
    EXPECT_TRUE(enemyKind->ReactionsOnReceivingDamage.empty());

    // The aura's stats are made by hand with round numbers, and must be there before StartBonuses,
    // which the checks below expect to have enlarged them.
    settings->AuraStats = Make<AuraStats>(AuraDefinition{}, *registry.Resolve<IStatusFactory>());
    settings->AuraStats->VisualRange = 4;
    settings->AuraStats->RangeMultiplier = 1;
    auto size = Make<WinterAuraFrostbiteSize>();
    size->BonusRange = 2;
    factory->SetupBonus(size);
    SpawnPlayer({}, cache->Player);
    factory->StartBonuses();
    // The range grows from 4 to 6, and the multiplier grows in the same proportion: 6 / 4 = 1.5.
    EXPECT_FLOAT_EQ(settings->AuraStats->VisualRange, 6);
    EXPECT_FLOAT_EQ(settings->AuraStats->RangeMultiplier, 1.5f);
}

TEST_F(WinterSet, EachNumberBonusAddsToTheWinterSettings) {
    // As each expected figure is twice its bonus, a bonus must add to what is there: 0.1 gives 0.2
    // and 0.5 gives 1. The core is not set up here, so these three have to count without it.
    ExpectNumberBonuses(*factory,
                        {{MakeWith<WinterSetBlizzardSlowBoost>([](auto& bonus) { bonus.ExtraSlowReduction = 0.1f; }),
                          [this] { return settings->SlowAmount; }, 0.2f},
                         {MakeWith<WinterAuraFrostbiteSize>([](auto& bonus) { bonus.BonusRange = 1; }),
                          [this] { return settings->BlizzardAuraBonusRange; }, 2},
                         {MakeWith<WinterFrostBombRange>([](auto& bonus) { bonus.BonusRange = 0.5f; }),
                          [this] { return settings->BonusFrostBombRange; }, 1}});
}

}  // namespace
}  // namespace Tarnwick::BattleTests
