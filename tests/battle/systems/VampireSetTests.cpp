/*
 * Drives the vampire set's bonuses through their factory and checks them in two ways: by the set's
 * shared settings object, and by a spawned player whose blood changes its speed and regeneration.
 * The fixture builds the settings, the player's stat sheet and the factory, and each test then
 * applies bonuses before it gives the player blood or reads the totals. The first and last tests
 * set up the core bonus first, while the middle one leaves it out to see that the other bonuses
 * then make no blood.
 */
#include "CombatFixture.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/gear_bonuses/VampireSetLogicFactory.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "game_logic/definitions/shared/VampireBonuses.h"

namespace Tarnwick::BattleTests {
namespace {

class VampireSet : public CombatFixture {
protected:
    // The settings and the configuration hold the same object, so a test sees through settings
    // what the factory changes. The player's sheet must be in the cache before the spawn, which
    // takes it from there.
    VampireSet() {
        configuration->VampireSet = Make<VampireSetConfiguration>(VampireSetDefinition{});
        settings = configuration->VampireSet;
        settings->MaxStacks = 10;
        settings->RegenerationPercentPerSecond = 2;
        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        cache->Player->MovementSpeed = 4;
        player = SpawnPlayer({}, cache->Player);
        factory = registry.Create<VampireSetLogicFactory>(nullptr);
    }

    Ref<VampireSetConfiguration> settings;
    Ref<StatsCache> cache;
    Entity player;
    Ref<VampireSetLogicFactory> factory;
};

TEST_F(VampireSet, BeingBloodedRegeneratesAndSpeedsUpUntilTheStacksRunOut) {
    factory->SetupCoreBonus();
    auto speed = Make<BloodMovementSpeed>();
    speed->BonusPercentMovementSpeed = 50;
    factory->SetupBonus(speed);
    auto critical = Make<BloodCritical>();
    critical->BonusChancePercent = 5;
    factory->SetupBonus(critical);
    // The same bonus is applied twice on purpose: 5 percent and 5 percent must add up to 0.1, not
    // overwrite each other.
    factory->SetupBonus(critical);
    EXPECT_FLOAT_EQ(Cast<CriticalBonusSource>(settings->CriticalChanceBonus)->BonusAdd, 0.1f);

    // Both effects are expected at once, before any step: speed 4 raised by 50 percent is 6, and 2
    // percent a second is a share of 0.02.
    player.Add(BloodInvigourComponent{2, 0});
    EXPECT_FLOAT_EQ(cache->Player->MovementSpeed, 6);
    EXPECT_FLOAT_EQ(player.Get<HealthRegenerationComponent>().Regenerations.at("vampire_bloodSip").SharePerTick, 0.02f);

    Step(1);
    // Together the steps pass 2.1 seconds, just over two, by which time both the blood and its
    // effects must be gone.
    Step(1.1f);
    EXPECT_FALSE(player.Has<BloodInvigourComponent>());
    EXPECT_FLOAT_EQ(cache->Player->MovementSpeed, 4);
    EXPECT_FALSE(player.Has<HealthRegenerationComponent>());
}

TEST_F(VampireSet, BloodBonusesWithoutTheCoreLeaveNoBlood) {
    factory->SetupBonus(Make<BloodBagDrop>());
    factory->SetupBonus(Make<BloodSipOnCritical>());
    auto damage = Make<BloodDamageModifier>();
    damage->BonusPercents = 20;
    factory->SetupBonus(damage);
    EXPECT_FALSE(manager.Contains<BloodInvigourComponent>());
    EXPECT_EQ(settings->SipsOnCritical, 0);
    EXPECT_FLOAT_EQ(settings->DamageMultiplier, 1.2f);
}

TEST_F(VampireSet, EachNumberBonusAddsToTheVampireSettings) {
    factory->SetupCoreBonus();
    // Each row gives a bonus, a reader of the setting and the growth expected, which is twice the
    // bonus: 2 bags give 4 and 10 percent gives 0.2. Regeneration shows that it is growth and not
    // a total, as it starts at 2 and still expects 2.
    ExpectNumberBonuses(*factory,
                        {{MakeWith<BloodBagBonusDrop>([](auto& bonus) { bonus.BonusBagAmount = 2; }),
                          [this] { return static_cast<float>(settings->BonusSips); }, 4},
                         {MakeWith<BloodDamageModifier>([](auto& bonus) { bonus.BonusPercents = 10; }),
                          [this] { return settings->DamageMultiplier; }, 0.2f},
                         {MakeWith<BloodSipOnCritical>([](auto& bonus) { bonus.Amount = 1; }),
                          [this] { return static_cast<float>(settings->SipsOnCritical); }, 2},
                         {MakeWith<BloodRegeneration>([](auto& bonus) { bonus.BonusRegenerationPerSecond = 1; }),
                          [this] { return settings->RegenerationPercentPerSecond; }, 2},
                         {MakeWith<BloodMovementSpeed>([](auto& bonus) { bonus.BonusPercentMovementSpeed = 10; }),
                          [this] { return settings->MovementSpeedMultiplier; }, 0.2f}});
}

}  // namespace
}  // namespace Tarnwick::BattleTests
