/*
 * Checks what the factory's set bonuses do to the player. The fixture puts in a fresh set
 * configuration, gives the stats cache and the spawned player the same stats, and only then
 * creates the factory. A test sets up bonuses through the factory, then runs the player's reaction
 * lists, adds and removes a component, or reads the configuration. Speeds in the expectations are
 * worked out from the base speed of 4 set in the fixture.
 */
#include "CombatFixture.h"
#include "battle/gear_bonuses/ShamanSetLogicFactory.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "game_logic/definitions/shared/ShamanBonuses.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class ShamanSet : public CombatFixture {
protected:
    ShamanSet() {
        configuration->ShamanSetConfiguration = Make<ShamanSetConfiguration>(ShamanSetDefinition{});
        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        cache->Player->MovementSpeed = 4;
        player = SpawnPlayer({}, cache->Player);
        factory = registry.Create<ShamanSetLogicFactory>(nullptr);
    }

    Ref<StatsCache> cache;
    Entity player;
    Ref<ShamanSetLogicFactory> factory;
};

TEST_F(ShamanSet, HitsOnAndFromPoisonedEnemiesAreScaled) {
    factory->SetupBonus(Make<ShamanDamageIncreaseAgainstPoison>());
    factory->SetupBonus(Make<ShamanDamageReductionFromPoison>());
    const Entity poisoned = SpawnEnemy({1, 0, 0});
    poisoned.Add(PoisonComponent{});
    const Entity clean = SpawnEnemy({2, 0, 0});
    const struct {
        const ReactionList& list;
        Entity other;
        // What a blow of 10 becomes with both bonuses at their defaults; the unpoisoned row shows
        // that the scaling depends on PoisonComponent.
        int32_t expected;
    } cases[] = {{cache->Player->ReactionsOnDealingDamage, poisoned, 12},
                 {cache->Player->ReactionsOnDealingDamage, clean, 10},
                 {cache->Player->ReactionsOnReceivingDamage, poisoned, 7}};
    for (const auto& row : cases) {
        // React rewrites this by reference, so each row starts from a new 10.
        int32_t damage = 10;
        EXPECT_TRUE(UnitReactions::React(&row.list, player, row.other, damage));
        EXPECT_EQ(damage, row.expected);
    }
}

TEST_F(ShamanSet, BeingAPoisonerSpeedsUpAndHealsUntilItEnds) {
    // Set up before the two bonuses that need it; the next test shows them skipped without it.
    factory->SetupCoreBonus();
    auto speed = Make<ShamanPoisonerSpeedBoost>();
    speed->SpeedBonusPercents = 50;
    factory->SetupBonus(speed);
    auto regeneration = Make<ShamanPoisonerRegeneration>();
    regeneration->HealthRegen = Make<HealthRegenStatusDefinition>();
    regeneration->HealthRegen->PercentsPerTick = 3;
    factory->SetupBonus(regeneration);

    // No step is run: adding the component is enough. The speed becomes 4 * 1.5 = 6, and 3 percent
    // per tick becomes a share of 0.03.
    player.Add(PoisonerComponent{});
    EXPECT_FLOAT_EQ(cache->Player->MovementSpeed, 6);
    EXPECT_FLOAT_EQ(player.Get<HealthRegenerationComponent>().Regenerations.at("shaman_poisoner").SharePerTick, 0.03f);
    player.Remove<PoisonerComponent>();
    EXPECT_FLOAT_EQ(cache->Player->MovementSpeed, 4);
    EXPECT_FALSE(player.Has<HealthRegenerationComponent>());
}

TEST_F(ShamanSet, PoisonerBonusesWithoutTheCoreAreSkipped) {
    factory->SetupBonus(Make<ShamanPoisonerSpeedBoost>());
    auto hexDamage = Make<ShamanHexDamage>();
    hexDamage->BonusDamageMultiplier = 0.5f;
    // Set up after the skipped bonus, to show that skipping one does not stop the next from taking
    // effect.
    factory->SetupBonus(hexDamage);
    EXPECT_FALSE(manager.Contains<PoisonerComponent>());
    EXPECT_FLOAT_EQ(configuration->ShamanSetConfiguration->BonusDamage, 0.5f);
}

TEST_F(ShamanSet, EachNumberBonusAddsToTheShamanSettings) {
    const auto& set = configuration->ShamanSetConfiguration;
    // The expected 0.6 is twice the bonus's 0.3, so the value has to add up rather than be
    // overwritten. The switches are read as 1 or 0 to fit the same table of numbers.
    ExpectNumberBonuses(*factory, {{MakeWith<ShamanHexDamage>([](auto& bonus) { bonus.BonusDamageMultiplier = 0.3f; }),
                                    [set] { return set->BonusDamage; }, 0.6f},
                                   {Make<ShamanAura>(), [set] { return set->AuraEnabled ? 1.0f : 0.0f; }, 1},
                                   {Make<ShamanHex>(), [set] { return set->HexEnabled ? 1.0f : 0.0f; }, 1}});
}

}  // namespace
}  // namespace Tarnwick::BattleTests
