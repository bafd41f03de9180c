/*
 * Checks the Lich Lord set: bones collected by the hero raise guards, and guards count as stacks
 * for other bonuses. The factory's SetupCoreBonus and SetupBonus write into the shared settings
 * and the stats cache, and the hero spawned afterwards carries a LichLordSetComponent. Tests put
 * bones into its BonesToAdd, run a Step and read how many guards were added and what the cached
 * stats became. Bonuses that build on the core need it set up first, while those that merely raise
 * a setting do not.
 */
#include "CombatFixture.h"
#include "battle/gear_bonuses/LichLordSetLogicFactory.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "game_logic/definitions/shared/LichLordBonuses.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class LichLordSet : public CombatFixture {
protected:
    LichLordSet() {
        configuration->LichLordSet = Make<LichLordSetConfiguration>(LichLordSetDefinition{});
        // The same object as the configuration's, so a change made through settings is seen by
        // whoever reads the configuration.
        settings = configuration->LichLordSet;
        // The 50 is also the key under which the guards' stats turn up in cache->Minions once the
        // core is set up.
        const auto guard = tables.Add<MinionDefinition>(50, "Lich guard");
        settings->LichGuardDefinition = guard;
        settings->BonesPerMinion = 5;
        settings->MaxMinions = 3;
        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        cache->DefaultPlayer = PlayerKind();
        // Both speeds are equal, so a bonus in percent has one plain base of 4.
        cache->Player->MovementSpeed = cache->DefaultPlayer->MovementSpeed = 4;
        factory = registry.Create<LichLordSetLogicFactory>(nullptr, nullptr);
    }

    /// The hero, who collects bones from now on.
    Entity Hero() {
        // Call this after SetupCoreBonus, or the check for the component fails. The hero is built
        // on the cache's own player stats, which the bonuses change.
        const Entity hero = SpawnPlayer({}, cache->Player);
        EXPECT_TRUE(hero.Has<LichLordSetComponent>());
        return hero;
    }

    Ref<LichLordSetConfiguration> settings;
    Ref<StatsCache> cache;
    // Hides the fixture's own member of the same name, which then has to be written
    // CombatFixture::factory.
    Ref<LichLordSetLogicFactory> factory;
};

TEST_F(LichLordSet, EnoughBonesRaiseOneGuard) {
    factory->SetupCoreBonus();
    factory->SetupCoreBonus();  // A second core bonus sets nothing up twice.
    factory->SetupBonus(Make<BonusBoneDrop>());
    const Entity hero = Hero();
    // Exactly the price of one guard at 5 bones each.
    hero.Get<LichLordSetComponent>().BonesToAdd = 5;
    Step();
    EXPECT_EQ(hero.Get<LichLordSetComponent>().MinionsAdded, 1);
    // The guards' MaxCount follows the number raised, here 1, and not the set's limit of 3.
    EXPECT_EQ(cache->Minions.at(50)->MaxCount, 1);
}

TEST_F(LichLordSet, StackBonusesFollowTheStacksThroughAGuardsDeath) {
    factory->SetupCoreBonus();
    auto speed = Make<LichLordMovementSpeed>();
    speed->BonusPercentsPerStack = 5;  // 0.2 a stack of a speed of 4.
    factory->SetupBonus(speed);
    const Entity hero = Hero();
    auto& bones = hero.Get<LichLordSetComponent>();

    // Pays for two guards, so two stacks: 4 + 2 * 0.2 = 4.4.
    bones.BonesToAdd = 10;
    Step();
    EXPECT_EQ(bones.MinionsAdded, 2);
    EXPECT_NEAR(cache->Player->MovementSpeed, 4.4f, 1e-4f);

    // A guard dies, and the next bones raise it again: the speed is that of two stacks still.
    UnitReactions::React(&cache->Minions.at(50)->ReactionsOnDeath, Entity::None);
    // Read without a Step in between: the death reaction itself takes the guard off the count.
    EXPECT_EQ(bones.MinionsAdded, 1);
    bones.BonesToAdd = 5;
    Step();
    EXPECT_EQ(hero.Get<LichLordSetComponent>().MinionsAdded, 2);
    // If the new guard's stack were added without the dead one's being taken back, this would be
    // 4.6.
    EXPECT_NEAR(cache->Player->MovementSpeed, 4.4f, 1e-4f);
}

TEST_F(LichLordSet, BonusesThatNeedTheCoreAreSkippedWithoutIt) {
    // From runes or buildings alone: there are no guard stats and no stacks to scale by.
    const Ref<IGearBonusBattle> needingTheCore[] = {Make<LichGuardMovementSpeed>(), Make<LichLordMovementSpeed>(),
                                                    Make<LichLordArmor>(),          Make<LichGuardAttackStatus>(),
                                                    Make<LichGuardPlayerShield>(),  Make<HordeBoneDrop>()};
    for (const auto& bonus : needingTheCore) {
        // Counted anew for each bonus, so that every one has to give exactly one warning of its
        // own and none can hide behind another's.
        const auto warningsBefore = diagnostics.Warnings().size();
        factory->SetupBonus(bonus);
        EXPECT_EQ(diagnostics.Warnings().size(), warningsBefore + 1) << TypeOf(*bonus).Name();
    }
    EXPECT_EQ(cache->Minions.Find(50), nullptr);
    // The shield bonus was among those skipped, so it must not have left its settings behind.
    EXPECT_FALSE(settings->ShieldSettings.has_value());

    // This one needs no core, as it just raises the limit: 3 + 2 = 5.
    auto maximum = Make<LichGuardMaximum>();
    maximum->MaxMinionsBonus = 2;
    factory->SetupBonus(maximum);
    Step();
    EXPECT_FLOAT_EQ(cache->Player->MovementSpeed, 4);
    EXPECT_EQ(settings->MaxMinions, 5);
    // A skipped bonus is worth a warning, not an error.
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

// "Demons drop bones", the robe's first line, switches on the set's core and is not handed on to it: the core finds it
// among the lines unlocked, and every demon may then drop a bone as it dies.
TEST_F(LichLordSet, DemonsDropBonesWhereTheLineThatSaysSoIsWorn) {
    tables.Add<DropDefinition>(30, "Bone")->DropType = DropType::BoneDrop;
    const auto bone = Make<CustomDropOnEntityReactionDefinition>();
    bone->Pool = {{100, Selection<IDropDefinition>(30), 1}};
    settings->BoneDrop = bone;
    const auto demons = EnemyKind();
    // Enemy kind, bone drop and unlocked lines are all in place before SetupCoreBonus, which has
    // to find them to make demons drop bones.
    cache->Enemies[1] = demons;
    configuration->UnlockedGearBonuses = {Make<LichGuardSummon>(), Make<LichLordBoneDrops>()};
    factory->SetupCoreBonus();
    Hero();
    // Runs the death reactions directly, without having to kill the demon in a fight.
    UnitReactions::React(&demons->ReactionsOnDeath, SpawnEnemy({2, 0, 0}));
    // The 100 and the 1 are those of the pool entry above.
    EXPECT_THAT(CombatFixture::factory->Calls, ElementsAre("drop 100 1"));
}

TEST_F(LichLordSet, EachNumberBonusAddsToTheLichLordSettings) {
    // The last number of each entry is a gain, not a final value: MaxMinions starts at 3, yet 2 is
    // expected. It is twice the bonus's amount throughout, as 0.5 gives 1 and 2 gives 4. The
    // lambdas read the settings when called, and cast whole numbers to float so that all entries
    // share one type.
    ExpectNumberBonuses(*factory, {{MakeWith<LichGuardMaximum>([](auto& bonus) { bonus.MaxMinionsBonus = 1; }),
                                    [this] { return static_cast<float>(settings->MaxMinions); }, 2},
                                   {MakeWith<LichLordBoneGeneration>([](auto& bonus) { bonus.BonesPerSecond = 0.5f; }),
                                    [this] { return settings->BonesPerSecond; }, 1},
                                   {MakeWith<BonusBoneDrop>([](auto& bonus) { bonus.BonusToAdd = 1; }),
                                    [this] { return static_cast<float>(settings->BonusBoneDrop); }, 2},
                                   {MakeWith<LichLordCriticalBones>([](auto& bonus) { bonus.BonesOnCritical = 2; }),
                                    [this] { return static_cast<float>(settings->BonusBonesOnCritical); }, 4}});
}

}  // namespace
}  // namespace Tarnwick::BattleTests
