/*
 * Drives the progression system frame by frame and checks how queued experience, kills, gold and
 * granted choices turn into levels, offers and applied abilities. Tests write to the hero's
 * progression component, run a step, and read the result from that component, from the calls
 * recorded by the HUD and from an applicator that only notes names. The system is made on the
 * first call of System(), so configuration or saved state that it should start from is set before
 * that. The first unpaused step of a new run also gives the weapon, which is why many tests spend
 * one step before their own.
 */
#include "BattleFixture.h"
#include "battle/abilities/ProgressionSystem.h"
#include "battle/model/stats/AbilityTree.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::EndsWith;
using testing::StartsWith;

/// Writes down the names of the abilities that it is given.
class RecordingApplicator final : public IAbilityApplicator {
public:
    void Apply(const IAbilityDefinition& ability) override { Applied.push_back(ability.Name); }
    // The operations themselves are ignored; only the context string is kept, in the same list as
    // the ability names.
    void ApplyOperations(const std::vector<Ref<IAbilityOperation>>&, const std::string& context) override {
        Applied.push_back(context);
    }

    // In the order of the calls, so tests can check the sequence as well as the content.
    std::vector<std::string> Applied;
};

class Progression : public BattleFixture {
protected:
    Progression() {
        auto table = Make<StageXpDefinition>();
        table->MaxLevel = 6;
        // Entry i is the cost of leaving level i + 1: 10 leaves level 1 and 50 leaves level 5. Six
        // levels therefore need five entries.
        table->XpToNextLevel = {10, 20, 30, 40, 50};
        configuration->XpTable = table;
        configuration->NewSkillSystem = true;
        configuration->abilityRarities = {{AbilityRarity::Common, 1}, {AbilityRarity::Unlock, 1}};
        configuration->BonusTreeWeight = 1;
        configuration->BonusTreeUnownedWeight = 1;

        weapon = Tree(1, "Scythe", true);
        configuration->AbilityTrees.push_back(weapon);
        // Has to be registered before System() builds the progression system from the registry.
        registry.Register<IAbilityApplicator>(applicator);

        auto stats = PlayerKind();
        auto weaponTree = Make<AbilityTreeDefinition>();
        // The same id as the Scythe tree in the configuration, which makes that tree the hero's
        // weapon.
        weaponTree->Id = 1;
        stats->WeaponTree = weaponTree;
        player = SpawnPlayer({}, stats);
        // Matches the first entry of the table, as the hero starts at level 1.
        player.Add(ProgressionStateComponent{.xpToNextLevel = 10});
    }

    Ref<AbilityDefinition> Ability(int64_t id, std::string name, AbilityRarity rarity = AbilityRarity::Common,
                                   int32_t levels = 1) {
        auto ability = Make<AbilityDefinition>();
        ability->Id = id;
        ability->Name = std::move(name);
        ability->Rarity = rarity;
        ability->LevelAmount = levels;
        return ability;
    }
    /// With one unlock ability and two common upgrades of different kinds.
    Ref<AbilityTree> Tree(int64_t id, const std::string& name, bool active) {
        // Ability ids follow from the tree's: tree 1 gets 100 for the unlock and 101 and 102 for
        // the upgrades. Abilities that tests add by hand use other ids, such as 150 and 190.
        auto tree = Make<AbilityTree>(AbilityTreeDefinition{}, EntityElement::Neutral, true);
        tree->Id = id;
        tree->Name = name;
        tree->ActiveAbility = active;
        tree->Weight = 1;
        tree->WeightMultiplierPerLevel = 1;
        tree->UnlockAbilities = {Ability(id * 100, name + " unlock", AbilityRarity::Unlock)};
        auto first = Ability(id * 100 + 1, name + " up");
        first->UpgradeType = "a";
        auto second = Ability(id * 100 + 2, name + " more");
        second->UpgradeType = "b";
        tree->Abilities = {first, second};
        return tree;
    }
    // Builds the system on the first call and returns the same one afterwards. Until then a step
    // runs no progression, so a test that relies on Step must call this first.
    ProgressionSystem& System() {
        // A battle with no director.
        if (!system) system = world.Scheduler.AddSystem(registry.Create<ProgressionSystem>(nullptr)).Get();
        return *system;
    }
    // Looks the component up on every call, so it stays right when a test removes the component
    // and adds it again.
    ProgressionStateComponent& State() { return player.Get<ProgressionStateComponent>(); }

    Ref<RecordingApplicator> applicator = Make<RecordingApplicator>();
    Ref<AbilityTree> weapon;
    Entity player;
    ProgressionSystem* system = nullptr;
};

TEST_F(Progression, GivesTheWeaponsUnlockAbilityInTheFirstFrame) {
    System();
    Step();
    Step();
    // Two steps but one entry: basicAbilityGiven keeps the second frame from giving it again.
    EXPECT_THAT(applicator->Applied, ElementsAre("Scythe unlock"));
    EXPECT_EQ(State().abilities.GetOr(weapon), 1);
    EXPECT_EQ(State().activeAbilitiesCount, 1);
    EXPECT_TRUE(State().basicAbilityGiven);
}

TEST_F(Progression, ExperienceCrossingThreeThresholdsGivesThreeLevelUpsOneAFrame) {
    System();
    State().xpToAdd = 65;  // 10 + 20 + 30, and 5 over.
    Step();
    // The HUD is told of all three level-ups in the first frame, although only one of them is
    // carried out in it.
    EXPECT_THAT(hud->Calls, Contains(AllOf(StartsWith("LevelUp "), EndsWith(" 3 true"))));
    EXPECT_EQ(State().level, 2);
    EXPECT_EQ(State().xpToNextLevel, 20);
    EXPECT_FLOAT_EQ(State().xp, 0);

    hud->Calls.clear();
    Step();
    EXPECT_EQ(State().level, 3);
    Step();
    EXPECT_EQ(State().level, 4);
    // A frame takes only what fills the current level. The 65 shrinks to 55, 35 and then 5, and
    // that rest moves into xp in the fourth frame, where it is too little for a level.
    EXPECT_FLOAT_EQ(State().xp, 0);
    EXPECT_FLOAT_EQ(State().xpToAdd, 5);
    Step();
    EXPECT_EQ(State().level, 4);
    EXPECT_FLOAT_EQ(State().xp, 5);
    // The list was cleared after the first frame, so these two belong to levels 3 and 4.
    EXPECT_EQ(std::ranges::count_if(hud->Calls, [](const auto& call) { return call.starts_with("LevelUp"); }), 2);
}

TEST_F(Progression, AtTheTopLevelOnlyGoldAndKillsMove) {
    System();
    Step();
    // Level 6 is the table's MaxLevel. The step before has already given the weapon, so nothing
    // from that reaches the cleared HUD list.
    State().level = 6;
    State().xpToAdd = 100;
    State().eliteAbilitiesToAdd = 1;
    State().killsToAdd = 3;
    State().goldToAdd = 7.5f;
    hud->Calls.clear();
    Step();
    EXPECT_EQ(State().kills, 3);
    EXPECT_FLOAT_EQ(State().gold, 7.5f);
    // Experience and the elite choice stay queued unspent, not thrown away.
    EXPECT_FLOAT_EQ(State().xpToAdd, 100);
    EXPECT_EQ(State().eliteAbilitiesToAdd, 1);
    EXPECT_THAT(hud->Calls, IsEmpty());
}

TEST_F(Progression, APausedProgressionDoesNothing) {
    System();
    events->PauseProgression();
    State().killsToAdd = 2;
    Step();
    EXPECT_EQ(State().kills, 0);
    // The pause holds back even the weapon's unlock ability. The two kills stay queued and count
    // once the pause ends.
    EXPECT_THAT(applicator->Applied, IsEmpty());
    events->UnpauseProgression();
    Step();
    EXPECT_EQ(State().kills, 2);
}

TEST_F(Progression, TheLevelUpOfferHasAnActiveCardThenAPassiveOne) {
    const auto passive = Tree(2, "Bones", false);
    const auto other = Tree(3, "Hex", true);
    // The passive tree is listed first on purpose: its second place in the offer then can't come
    // from the order of the configuration.
    configuration->AbilityTrees = {passive, weapon, other};
    System();
    Step();  // The weapon is owned now.
    State().xpToAdd = 10;
    Step();

    const auto& offers = hud->LastOffers;
    ASSERT_EQ(offers.size(), 3u);
    // Either the weapon or Hex may be drawn here, so the test asks only for an active tree.
    EXPECT_TRUE(offers[0].Tree->ActiveAbility);
    EXPECT_EQ(offers[1].Tree, passive);
    // A tree not yet owned is offered through its unlock ability, at level 1.
    EXPECT_EQ(offers[1].Ability->Name, "Bones unlock");
    EXPECT_EQ(offers[1].Level, 1);
    for (const auto& offer : offers) {
        if (offer.Tree == weapon) EXPECT_EQ(offer.Level, 2);  // An upgrade of the owned weapon.
    }
}

TEST_F(Progression, ARerollDrawsAsManyCardsAgain) {
    configuration->AbilityTrees = {weapon, Tree(2, "Bones", false), Tree(3, "Hex", true)};
    System();
    Step();
    // The size of the vector says how many cards to draw; the empty offers are filled in place.
    std::vector<AbilityOffer> offers(2);
    System().RerollAbilities(offers, RerollSource::AbilityChest);
    ASSERT_EQ(offers.size(), 2u);
    for (const auto& offer : offers) EXPECT_TRUE(offer.Tree && offer.Ability);
}

TEST_F(Progression, ReachingTheEvolutionLevelQueuesTheEvolutionBeforeTheNextLevelUp) {
    weapon->Evolution = true;
    weapon->LevelOfEvo = 2;
    weapon->EvolutionAbilities = {Ability(190, "Scythe evolved", AbilityRarity::Evolution)};
    System();
    Step();
    // The first step brought the weapon to level 1, and this choice takes it to 2, its LevelOfEvo,
    // which queues the evolution.
    System().SelectAbility(weapon, weapon->Abilities.front());
    EXPECT_THAT(State().evolutionsToAdd, ElementsAre(weapon));

    State().xpToAdd = 10;
    hud->Calls.clear();
    Step();
    EXPECT_THAT(hud->Calls, Contains("LevelUp 1 1 false"));
    // An evolution comes as a single card, and its level is the tree's present 2, not the next
    // one.
    ASSERT_EQ(hud->LastOffers.size(), 1u);
    EXPECT_EQ(hud->LastOffers[0].Ability->Name, "Scythe evolved");
    EXPECT_EQ(hud->LastOffers[0].Level, 2);
    EXPECT_EQ(State().level, 1);  // The level-up waits for the next frame.

    System().SelectAbility(weapon, hud->LastOffers[0].Ability);
    EXPECT_THAT(State().evolvedAbilities, ElementsAre(weapon));
    // Choosing the evolution must not queue the same tree a second time.
    EXPECT_TRUE(State().evolutionsToAdd.empty());  // Already past its evolution level.
}

TEST_F(Progression, AnOwnedTreeWithNothingUnlockedLeavesTheDraw) {
    weapon->IgnoreRarities = true;
    configuration->IsAbilityUnlocked = [](const IAbilityDefinition&) { return false; };
    System();
    Step();
    // Set after the system has already run a frame, and the row 900 is added later still, so the
    // fallback has to be looked up at the draw.
    configuration->AbilitiesAfterLimit = {Selection<IAbilityDefinition>(900)};
    tables.Add<AbilityDefinition>(900, "Gold")->Weight = 1;
    std::vector<AbilityOffer> offers(3);
    System().RerollAbilities(offers, RerollSource::Default);
    // Three cards were asked for and one came back, so the vector can shrink and callers must not
    // count on its old size.
    ASSERT_EQ(offers.size(), 1u);  // Only the fallback is left.
    EXPECT_EQ(offers[0].Tree->Id, OneOffTreeId);
}

TEST_F(Progression, GrantedChoicesThatFindNothingAreSpentWithoutAWindow) {
    System();
    Step();
    State().crateAbilitiesToAdd = 1;  // The crate pool is empty.
    hud->Calls.clear();
    Step();
    // The grant is used up even without an offer, so an empty pool isn't tried again every frame.
    EXPECT_EQ(State().crateAbilitiesToAdd, 0);
    EXPECT_THAT(hud->Calls, IsEmpty());
}

TEST_F(Progression, OneOffPseudoTreesChangeNoLevel) {
    auto oneOff = Make<AbilityTree>(AbilityTreeDefinition{}, EntityElement::Neutral, true);
    oneOff->Id = OneOffTreeId;
    const auto gold = Ability(900, "Gold");
    oneOff->Abilities = {gold};
    System();
    Step();
    const auto before = State().abilities.size();
    // The ability is applied all the same, but the returned level is 0 and the tree doesn't enter
    // the hero's map of owned trees.
    EXPECT_EQ(System().SelectAbility(oneOff, gold), 0);
    EXPECT_EQ(State().abilities.size(), before);
    EXPECT_EQ(applicator->Applied.back(), "Gold");
}

TEST_F(Progression, OperationsTrackedBeforeTheHeroExistsCountOnTheNextChoice) {
    player.Remove<ProgressionStateComponent>();
    auto bullets = Make<AddProjectileOperation>();
    bullets->Path = "<Player>/Projectile";
    bullets->StepsNumber = 2;
    // There is no component to write the totals to yet, so the system has to hold them until the
    // choice below.
    System().TrackAbilityOperations({bullets});

    player.Add(ProgressionStateComponent{.xpToNextLevel = 10});
    auto multiply = Make<NumberAbilityOperation>();
    multiply->Path = "Attack";
    multiply->Operation = NumericCalculation::Multiply;
    multiply->Value = 1.5f;
    const auto ability = Ability(150, "Sharper");
    ability->Operations = {multiply};
    System().SelectAbility(weapon, ability);

    // Paths are matched in lower case. An added total starts at 0, so two steps give 2.
    EXPECT_FLOAT_EQ(State().abilityCaps.GetOr("<player>/projectile"), 2);
    EXPECT_FLOAT_EQ(State().abilityCaps.GetOr("attack"), 1.5f);  // A multiplied total starts at 1.
}

TEST_F(Progression, AResumedRunRestoresItsTreesAndTotals) {
    const auto passive = Tree(2, "Bones", false);
    configuration->AbilityTrees = {weapon, passive};
    auto& saved = playerLookup->Stats()->InitialStats;
    saved.InitialHealth = 50;
    // Pairs of tree id and level: the Scythe at 2 and Bones at 1.
    saved.InitialUnlockedAbilities = {{1, 2}, {2, 1}};
    saved.EnemyKills = {{7, 3}, {8, 4}};
    saved.InitialGold = 40;
    System();
    Step();

    EXPECT_EQ(State().abilities.GetOr(weapon), 2);
    EXPECT_EQ(State().abilities.GetOr(passive), 1);
    // The tree levels add up to the hero's level, 2 + 1 = 3, and the table's third entry gives the
    // 30 to the next one. The kills are summed over the kinds of enemy, 3 + 4 = 7.
    EXPECT_EQ(State().level, 3);
    EXPECT_EQ(State().xpToNextLevel, 30);
    EXPECT_EQ(State().kills, 7);
    EXPECT_FLOAT_EQ(State().gold, 40);
    // Restored levels replay the trees' upgrades in their listed order, and the unlock abilities
    // aren't applied.
    EXPECT_THAT(applicator->Applied, ElementsAre("Scythe up", "Scythe more", "Bones up"));
    EXPECT_TRUE(State().evolutionsToAdd.empty());
}

TEST_F(Progression, NumberOfLevelUpsIsBoundByTheTable) {
    const struct {
        int32_t level;
        float xp;
        float xpToAdd;
        int32_t expected;
    } cases[] = {{1, 0, 9, 0}, {1, 5, 5, 1}, {1, 0, 60, 3}, {5, 0, 1000, 1}, {6, 0, 1000, 0}};
    for (const auto& row : cases) {
        // A loose component, not the hero's, so the count depends on these fields and the table
        // alone. Reaching a threshold exactly is enough: 5 + 5 gives one level, and 60 = 10 + 20 +
        // 30 gives three. From level 5 even 1000 gives just one, as the table ends at 6.
        ProgressionStateComponent progression{.level = row.level, .xp = row.xp, .xpToAdd = row.xpToAdd};
        EXPECT_EQ(System().GetNumberOfLevelUps(progression), row.expected) << row.level << " " << row.xpToAdd;
    }
}

TEST_F(Progression, ABoostIsTakenOnceAndEndsTheBoostOffer) {
    System();
    const auto boost = Ability(500, "Boost");
    System().SelectBoost(boost);
    EXPECT_EQ(State().preBattleBoost, boost);
    EXPECT_EQ(hud->OwnedBlessing, boost) << "The owned skills that the pause window shows hold it.";
    EXPECT_THAT(applicator->Applied, ElementsAre("Boost"));
    // With the boost taken, the pool has nothing more to offer.
    EXPECT_THAT(System().GetAbilitiesFromPool(), IsEmpty());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
