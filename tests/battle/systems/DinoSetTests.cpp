/*
 * Checks how the dino set turns enemy deaths into snacks and a collected red snack into a fire
 * bomb. The fixture ties the set's logic to one player kind and one enemy kind held in the stats
 * cache. A test then sets up the bonuses, raises the death reactions itself and reads the recorded
 * factory calls and the hero's components. The settings object is shared with the logic, so tests
 * change and read it in place.
 */
#include "CombatFixture.h"
#include "battle/gear_bonuses/DinoSetLogicFactory.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/DinoBonuses.h"

namespace Tarnwick::BattleTests {
namespace {

class DinoSet : public CombatFixture {
protected:
    DinoSet() {
        configuration->DinoSetConfiguration = Make<DinoSetConfiguration>(DinoSetDefinition{});
        settings = configuration->DinoSetConfiguration;
        settings->MaxDrops = 2;
        for (const auto [type, snack] : {std::pair(DropType::DinoRedSnackDrop, DinoSnackType::Red),
                                         std::pair(DropType::DinoGreenSnackDrop, DinoSnackType::Green)}) {
            auto drop = Make<DropDefinition>();
            drop->DropType = type;
            settings->SnackDrops[type] = {false, snack, 1, drop};
        }
        const auto area = tables.Add<AoeDefinition>(9, "Fire bomb");
        area->Radius = 3;
        settings->FirebombDefinition = 9;
        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        enemyKind = EnemyKind();
        cache->Enemies[1] = enemyKind;
        drops = registry.CreateAndRegister<DropSyphoningSystem>();
        dino = registry.Create<DinoSetLogicFactory>(nullptr);
    }

    // Call this after changing the settings and before raising a death: a death runs whatever
    // reactions hang on the enemy kind at that moment.
    void EnableAll() {
        dino->SetupCoreBonus();
        for (const auto snack : {DinoSnackType::Red, DinoSnackType::Green}) {
            auto enable = Make<DinoEnableSnackDrop>();
            enable->SnackType = snack;
            dino->SetupBonus(enable);
        }
    }

    Ref<DinoSetConfiguration> settings;
    Ref<StatsCache> cache;
    Ref<EnemyStats> enemyKind;
    Ref<DropSyphoningSystem> drops;
    Ref<DinoSetLogicFactory> dino;
};

TEST_F(DinoSet, DeathsDropOneSnackEachUpToTheMost) {
    EnableAll();
    const Entity hero = SpawnPlayer({}, cache->Player);
    const Entity enemy = SpawnEnemy({1, 0, 0});
    // Three deaths meet a limit of two. The first two leave one snack of value 1 each, not one of
    // each colour, and the third leaves none.
    for (int death = 0; death < 3; ++death) UnitReactions::React(&enemyKind->ReactionsOnDeath, enemy, Entity::None);
    EXPECT_THAT(factory->Calls, ElementsAre("drop 102 1", "drop 102 1"));  // The red one comes first.
    EXPECT_EQ(hero.Get<DinoSetDropTrackingComponent>().DropNumber, 2);

    // The event is raised by hand, with no drop entity and no visual. Collecting frees a place, so
    // the count falls from 2 to 1.
    drops->OnCustomDrop(Entity::None, CollectingDropComponent{DropType::DinoRedSnackDrop, 1}, nullptr);
    EXPECT_EQ(hero.Get<DinoSetDropTrackingComponent>().DropNumber, 1);
    ASSERT_TRUE(hero.Has<LateAoeComponent>());
    EXPECT_EQ(hero.Get<LateAoeComponent>().AoeStats, settings->FireBomb);
}

TEST_F(DinoSet, NoSnackDropsWhenNoneMayLie) {
    // Zero means that no snack may lie, not that there is no limit.
    settings->MaxDrops = 0;
    EnableAll();
    SpawnPlayer({}, cache->Player);
    const Entity enemy = SpawnEnemy({1, 0, 0});
    UnitReactions::React(&enemyKind->ReactionsOnDeath, enemy, Entity::None);
    EXPECT_THAT(factory->Calls, IsEmpty());
}

TEST_F(DinoSet, EachNumberBonusAddsToTheDinoSettings) {
    // Each expected figure is twice the bonus, as two applications that add up give: 1.5 of range
    // becomes 3. The heal stays in percent, 5 to 10, while damage and drop chance become
    // fractions, so 10 percent twice is 0.2.
    ExpectNumberBonuses(*dino,
                        {{MakeWith<DinoGreenSnackHeal>([](auto& bonus) { bonus.HealthPercentage = 5; }),
                          [this] { return settings->GreenSnackBonusHealPercentage; }, 10},
                         {MakeWith<DinoFirebombDamageBonus>([](auto& bonus) { bonus.BonusDamagePercent = 10; }),
                          [this] { return settings->FirebombDamageMultiplier; }, 0.2f},
                         {MakeWith<DinoBonusRedDropChance>([](auto& bonus) { bonus.BonusDropChancePercent = 5; }),
                          [this] { return settings->BonusFireDropChance; }, 0.1f},
                         {MakeWith<DinoFirebombBonusRange>([](auto& bonus) { bonus.BonusRange = 1.5f; }),
                          [this] { return settings->FirebombBonusRange; }, 3}});
}

}  // namespace
}  // namespace Tarnwick::BattleTests
