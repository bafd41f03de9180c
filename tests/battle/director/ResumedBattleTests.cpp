// A battle cut short after a wave and started again from what the stage service saved of it: the hero comes back as
// the wave left it.
#include <gtest/gtest.h>

#include "battle/factories/GamePoolManager.h"
#include "battle/model/AbilitySelection.h"
#include "battle/model/BattleServices.h"
#include "battle/model/Components.h"
#include "battle/model/stats/AbilityTree.h"
#include "battle/visuals/sound/BattleSound.h"
#include "battle/world/NavMeshHelper.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "platform/scene/SceneObject.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

/// Keeps what the between-wave window is given: the battle's report to the stage service.
class ReportingHud final : public SilentHud {
public:
    // Takes the summary over whole. A later pause would replace an earlier report, so the test
    // reads it as soon as it arrives.
    void TriggerWavePause(WavePauseSummary summary) override { report = std::move(summary); }
    // Empty until the first pause is reached, which makes it the sign that the first wave has
    // ended.
    std::optional<WavePauseSummary> report;
};

/// What a player sees of the hero.
struct Hero {
    // Keyed by tree id and not by tree object, so that the maps of two separate battles can be
    // compared.
    OrderedMap<int64_t, int32_t> treeLevels;
    int32_t level = 0;
    int32_t minions = 0;
    int32_t health = 0;
    int32_t maxHealth = 0;
    int32_t gold = 0;
    int32_t kills = 0;
    int32_t revives = 0;
    int64_t boost = 0;
};

/// The hero with the scythe on the main road's rules, against a short wave of imps, a pause and a long wave.
class StageBattle final : public GameTablesBattle {
public:
    // A null run starts the stage afresh, and a saved one resumes it. The order matters: the HUD,
    // the loadout, the ground and the configuration must all be in place before CreateSession, and
    // the session starts last.
    explicit StageBattle(Ref<IActiveStage> run) {
        hud = reportingHud;
        auto road = AddRoadStage(9002, "Resumed");
        BattleSetup& setup = road.Setup;
        const auto enemies = road.Enemies;
        // The 4 s wave is there to be finished and reported at the pause. The 600 s wave outlasts
        // the 20 s the test waits for the resumed hero, so that battle cannot end meanwhile.
        enemies->StageWaves = {Wave(4, 1, Spawn("Imp", 1)), Make<WaveDefinitionPause>(), Wave(600, 1, Spawn("Imp", 1))};
        enemies->SpawnDistance = 10;
        enemies->MinSpawnDistance = 6;
        Enlist(setup.Loadout, "Skeleton");
        setup.Loadout.ActiveStage = std::move(run);
        setup.StartingAbilityTrees = {setup.Loadout.PlayerWeaponDefinition->WeaponTree.GetOrDefault()};
        LayGround(40);
        configuration = BattleConfiguration::CreateInstance(setup);
        configuration->SkipPlayerCreation = false;
        sfxManager = Assets::Instantiate(BattleSfxManager::AssetKey);
        CreateSession();
        session->Start();
    }

    // Abandons the battle in the destructor's body, before the members of this class go, so the
    // HUD is still there while the battle is taken down.
    ~StageBattle() override { Abandon(); }

    // Counts time in frames, 60 to the second, so 20 s is at most 1200 frames. The condition is
    // tested before each frame and once after the last, and no frame runs after it has come true:
    // what the caller reads next belongs to that same moment.
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        for (int32_t frame = 0; frame < seconds * 60; ++frame) {
            if (condition()) return true;
            RunFrames(1);
        }
        return condition();
    }

    Entity Player() const { return registry->Resolve<IPlayerLookup>()->Entity(); }
    ProgressionStateComponent& Progression() const { return Player().Get<ProgressionStateComponent>(); }
    // The hero must be looked for first, since Progression reads a component of an entity that may
    // not exist yet.
    bool Fighting() const { return !Player().IsNone() && Progression().basicAbilityGiven; }

    // Throws for a name the battle has no tree for, so a wrong name ends the test there instead of
    // passing a null tree on to the selector.
    Ref<IAbilityTree> Tree(std::string_view name) const {
        for (const auto& tree : configuration->AbilityTrees) {
            if (tree->Name == name) return tree;
        }
        throw KeyNotFoundException(std::string(name));
    }

    void Take(std::string_view tree, std::string_view ability) const {
        registry->Resolve<IAbilitySelector>()->SelectAbility(Tree(tree), Row<AbilityDefinition>(ability));
    }

    void Boost(std::string_view ability) const {
        registry->Resolve<IPreBattleBoostSelector>()->SelectBoost(Row<AbilityDefinition>(ability));
    }

    // Needs a living session with a hero in it; callers wait for Fighting first. It copies plain
    // values, so the result can outlive the battle it was taken from.
    Hero Look() const {
        const ProgressionStateComponent& progression = Progression();
        Hero hero;
        for (const auto& [tree, level] : progression.abilities) hero.treeLevels[tree->Id] = level;
        hero.level = progression.level;
        hero.minions = registry->Resolve<IEntityManager>()->GetListFor<MinionBehaviourComponent>().Count();
        const auto& health = Player().Get<HealthComponent>();
        hero.health = health.health;
        hero.maxHealth = health.maxHealth;
        hero.gold = static_cast<int32_t>(progression.gold);
        // Kills still waiting to be added count too, so the figure does not depend on whether they
        // have been booked yet.
        hero.kills = progression.kills + progression.killsToAdd;
        hero.revives = progression.reviveCount;
        hero.boost = progression.preBattleBoost ? progression.preBattleBoost->Id : 0;
        return hero;
    }

    Ref<ReportingHud> reportingHud = Make<ReportingHud>();

private:
    void TestBody() override {}
};

/// The stage service's record after it took the report of the first wave, and the revives it sold.
Ref<ActiveStage> SavedRun(const WavePauseSummary& report, int32_t goldCollected, int32_t revives) {
    const auto run = Make<ActiveStage>();
    run->Stage = 9002;
    run->WavesFinished = 1;
    run->CollectedGold = goldCollected;
    run->UnlockedAbilitiesAfterWave = report.UnlockedAbilities;
    run->AdvancedUnlockedAbilitiesAfterWave = report.AdvancedUnlockedAbilities;
    run->EnemyKills = report.EnemyKills;
    run->CurrencyCollected = report.CurrencyCollected;
    run->HealthAfterWave = report.PlayerHealth;
    run->PreBattleBoostAbility = report.PreBattleBoostAbility;
    run->ReviveCount = revives;
    return run;
}

TEST(ResumedBattle, TheHeroComesBackWithItsLevelAbilitiesArmyHealthGoldKillsRevivesAndBoost) {
    Hero left;
    Ref<ActiveStage> run;
    {
        // The first battle lives in a block of its own, so it is abandoned before the resumed one
        // is made. What has to survive it, the hero's figures and the record, is declared outside.
        StageBattle battle(nullptr);
        ASSERT_TRUE(battle.RunUntil([&] { return battle.Fighting(); }, 20)) << "The first wave never began";
        battle.Boost("Vigour_2");
        battle.Take("Horde_Tree", "Horde_Unlock");
        battle.Take("Horde_Tree", "Horde_More");
        battle.Take("Vigour_Tree", "Vigour_1");
        battle.Progression().goldToAdd += 25;
        auto& health = battle.Player().Get<HealthComponent>();
        // Half health, set after the boost and the health ability were taken, lets the test tell a
        // restored value from a hero who simply starts with full health.
        health.health = health.maxHealth / 2;
        ASSERT_TRUE(battle.RunUntil([&] { return battle.reportingHud->report.has_value(); }, 90))
            << "The first wave never ended";
        // No frame has run since the report came, so these figures and the report describe the
        // same moment.
        left = battle.Look();
        run = SavedRun(*battle.reportingHud->report, left.gold, 2);
    }
    // Without these three checks the comparisons below could hold for nothing: no minions equal no
    // minions, and full health equals full health.
    ASSERT_GT(left.minions, 0) << "The horde came";
    ASSERT_GT(left.kills, 0) << "The wave was a fight";
    ASSERT_LT(left.health, left.maxHealth);

    StageBattle resumed(run);
    // The army is waited for as well as the hero, since the comparison below needs all of it.
    // Fighting stands first because Look cannot be called without a hero.
    ASSERT_TRUE(resumed.RunUntil([&] { return resumed.Fighting() && resumed.Look().minions >= left.minions; }, 20))
        << "The resumed battle never began with its army";
    const Hero back = resumed.Look();
    EXPECT_EQ(back.treeLevels, left.treeLevels);
    int32_t levels = 0;
    // The level is expected to be the sum over the trees: one tree at 2 and another at 1 would
    // make level 3.
    for (const auto& [tree, level] : left.treeLevels) levels += level;
    EXPECT_EQ(back.level, levels) << "The hero stands at the level of what it took";
    EXPECT_EQ(back.minions, left.minions);
    EXPECT_EQ(back.maxHealth, left.maxHealth) << "The boost and the health ability apply once more";
    EXPECT_EQ(back.health, left.health) << "and heal nothing";
    EXPECT_EQ(back.gold, left.gold);
    EXPECT_EQ(back.kills, left.kills);
    // The 2 was put into the record alone and does not come from the first battle, so it shows
    // that the record is what is read.
    EXPECT_EQ(back.revives, 2);
    EXPECT_EQ(back.boost, left.boost);
    // Look gives 0 for a hero without a boost, so the equality above would also hold if both
    // battles had lost it.
    EXPECT_NE(back.boost, 0);
}

}  // namespace
}  // namespace Tarnwick
