/*
 * Runs ability operations through an AbilityApplicator and checks what they leave in the cached
 * stats, on spawned units and in the calls recorded by the HUD and the unit factory. The fixture
 * fills a StatsCache with live and default stats. A test then sets its starting values, spawns
 * units where the effect needs them, passes a list of operations to Apply and reads the results.
 * Stats are held by shared references, so a test sees the applicator's changes through the objects
 * it already has. Failures don't surface as exceptions here: they are logged, and a test that
 * provokes them collects them with TakeErrors.
 */
#include "CombatFixture.h"
#include "RecordingAction.h"
#include "battle/abilities/AbilityApplicator.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class Applicator : public CombatFixture {
protected:
    // Live and default stats come from separate calls, so they are separate objects: a test can
    // change one and leave the other as it was, which calculations based on the default rely on.
    // OnCacheInitialized comes last, once the player and both sets of minions are in place.
    Applicator() {
        applicator = registry.Create<AbilityApplicator>();
        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        cache->DefaultPlayer = PlayerKind();
        cache->OnPlayerAdded(cache->Player);
        minion = AddMinionKind("Skeleton", cache->Minions, cache->MinionsByFamilyName, cache->MinionsByName);
        AddMinionKind("Skeleton", cache->DefaultMinions, cache->DefaultMinionsByFamilyName,
                      cache->DefaultMinionsByName);
        cache->OnCacheInitialized();
    }

    // Fills whichever set of maps it is given, so the same steps serve the live and the default
    // minions. The fixed id 5 is the one that the expected HUD calls name, and MaxCount 3 is the
    // army size that later tests count from.
    Ref<MinionStats> AddMinionKind(const std::string& family, OrderedMap<int64_t, Ref<MinionStats>>& byId,
                                   OrderedMap<std::string, Ref<MinionStats>>& byFamily,
                                   OrderedMap<std::string, Ref<MinionStats>>& byName) {
        auto stats = MinionKind();
        stats->Id = 5;
        stats->Name = family + " warrior";
        stats->FamilyName = family;
        stats->Health = 40;
        stats->MaxCount = 3;
        // One object goes under all three keys, so a change made through one map shows through the
        // others.
        byId[stats->Id] = byFamily[family] = byName[stats->Name] = stats;
        cache->OnMinionAdded(stats);
        return stats;
    }

    // The path says what the operation acts on: a stat such as "Attack", a family such as
    // "Skeleton", or nothing where the operation type alone decides. The edit runs before this
    // returns and isn't kept, so its lambda may capture locals by reference.
    template <class T>
    Ref<T> Operation(std::string path, const std::function<void(T&)>& edit = {}) {
        auto operation = Make<T>();
        operation->Path = std::move(path);
        if (edit) edit(*operation);
        return operation;
    }
    Ref<NumberAbilityOperation> Number(std::string path, NumericCalculation calculation, float value) {
        return Operation<NumberAbilityOperation>(std::move(path), [&](auto& number) {
            number.Operation = calculation;
            number.Value = value;
        });
    }
    // The name "test" ends up in the message logged for a failed operation, which one of the tests
    // matches.
    void Apply(std::vector<Ref<IAbilityOperation>> operations) { applicator->ApplyOperations(operations, "test"); }

    Ref<AbilityApplicator> applicator;
    Ref<StatsCache> cache;
    // The live Skeleton stats, not the default ones, so tests read the effects of operations here.
    Ref<MinionStats> minion;
};

// The defaults of 8 differ from the live 10, which shows which one a percentage is taken of: 10 +
// 50% of 8 is 14, while 50% of the live value would give 15. The lower-case "attack" must find the
// same stat as "Attack". Attack is a whole number, so 10 * 1.15 = 11.5 is cut to 11. For the flag,
// the rows fit a result of exactly 1 meaning on: 0.5 and 1 + 1 = 2 both turn it off, and 1 + 0
// keeps it on.
TEST_F(Applicator, CalculatesEachKindOfNumber) {
    auto& player = *cache->Player;
    cache->DefaultPlayer->CriticalChance = 8;
    cache->DefaultPlayer->Attack = 8;
    const struct {
        std::function<void()> set;
        Ref<NumberAbilityOperation> operation;
        std::function<float()> get;
        float expected;
    } cases[] = {
        {[&] { player.CriticalChance = 10; }, Number("CriticalChance", NumericCalculation::AddDefaultPercent, 50),
         [&] { return player.CriticalChance; }, 14},
        {[&] { player.Attack = 10; }, Number("attack", NumericCalculation::AddDefaultPercent, 50),
         [&] { return static_cast<float>(player.Attack); }, 14},
        {[&] { player.Attack = 10; }, Number("Attack", NumericCalculation::Multiply, 1.15f),
         [&] { return static_cast<float>(player.Attack); }, 11},
        {[&] { player.Attack = 10; }, Number("Attack", NumericCalculation::Subtract, 3),
         [&] { return static_cast<float>(player.Attack); }, 7},
        {[&] { player.BerserkOn = false; }, Number("BerserkOn", NumericCalculation::Set, 1),
         [&] { return player.BerserkOn ? 1.0f : 0.0f; }, 1},
        {[&] { player.BerserkOn = true; }, Number("BerserkOn", NumericCalculation::Set, 0.5f),
         [&] { return player.BerserkOn ? 1.0f : 0.0f; }, 0},
        {[&] { player.BerserkOn = true; }, Number("BerserkOn", NumericCalculation::Add, 1),
         [&] { return player.BerserkOn ? 1.0f : 0.0f; }, 0},
        {[&] { player.BerserkOn = true; }, Number("BerserkOn", NumericCalculation::Add, 0),
         [&] { return player.BerserkOn ? 1.0f : 0.0f; }, 1},
    };
    for (const auto& row : cases) {
        // The rows share one player, so each sets its own starting value before its operation
        // runs.
        row.set();
        // A list of its own for each row: a failing operation would otherwise keep the later rows
        // from running.
        Apply({row.operation});
        EXPECT_FLOAT_EQ(row.get(), row.expected) << row.operation->Path << " " << row.operation->Value;
    }
}

// Attack goes 10, 11, then 12, as the unknown stat in between is only logged and skipped. Remove
// is no calculation for a number, so it fails and the final + 100 is never reached; had the list
// gone on, Attack would be 112.
TEST_F(Applicator, AFailedOperationEndsItsListButAMissingPropertyDoesNot) {
    cache->Player->Attack = 10;
    Apply({Number("Attack", NumericCalculation::Add, 1), Number("NoSuchStat", NumericCalculation::Add, 1),
           Number("Attack", NumericCalculation::Add, 1), Number("Attack", NumericCalculation::Remove, 1),
           Number("Attack", NumericCalculation::Add, 100)});
    EXPECT_EQ(cache->Player->Attack, 12);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[1], testing::HasSubstr("Failed to find a property: NoSuchStat"));
    // The index counts from zero and includes the skipped operation, so the fourth entry is 3.
    EXPECT_THAT(errors[2], testing::HasSubstr("Failed to apply new test's operation at index 3"));
}

// With AddOnEnd the value counts from the last element: 0.3 after 0.5 appends 0.8, and in an empty
// list it is stored as it is.
TEST_F(Applicator, AddsToAndClearsLists) {
    auto& timings = cache->Player->AttackTimings;
    timings = {};
    const auto add = Operation<AddToListOperation>("AttackTimings", [](auto& list) {
        list.AddOnEnd = true;
        list.Value = 0.3f;
    });
    Apply({add});
    EXPECT_THAT(timings, ElementsAre(0.3f));
    timings = {0.2f, 0.5f};
    Apply({add});
    // ElementsAre compares floats exactly, which works here because 0.5f + 0.3f gives the same
    // float as 0.8f.
    EXPECT_THAT(timings, ElementsAre(0.2f, 0.5f, 0.8f));
    Apply({Operation<ClearListOperation>("AttackTimings")});
    EXPECT_THAT(timings, IsEmpty());
}

// A change of maximum health moves the current health by the same amount instead of refilling it.
// The hero at 70 of 100 gains 20 and stands at 90 of 120. The multiplier of 1.5 takes the minion's
// 40 to 60, so the wounded skeleton goes from 25 to 45.
TEST_F(Applicator, HealthChangesReachTheHeroAndTheMinions) {
    const Entity hero = SpawnPlayer({}, cache->Player);
    hero.Get<HealthComponent>() = HealthComponent(70, 100, EntityElement{});
    cache->Player->Health = 100;
    Apply({Number("<Player>/Health", NumericCalculation::Set, 120)});
    EXPECT_EQ(hero.Get<HealthComponent>().health, 90);
    EXPECT_EQ(hero.Get<HealthComponent>().maxHealth, 120);

    const Entity skeleton = SpawnMinion({}, minion, hero);
    skeleton.AddOrReplace(HealthComponent(25, 40, EntityElement{}));
    cache->Player->MinionHealthMultiplier = 1;
    Apply({Number("MinionHealthMultiplier", NumericCalculation::Set, 1.5f)});
    EXPECT_EQ(minion->Health, 60);
    EXPECT_EQ(skeleton.Get<HealthComponent>().health, 45);
    // Low enough that taking the bonus back would kill the unit, if the loss weren't stopped at 1.
    skeleton.Get<HealthComponent>().health = 3;
    Apply({Number("MinionHealthMultiplier", NumericCalculation::Set, 1)});
    EXPECT_EQ(minion->Health, 40);
    EXPECT_EQ(skeleton.Get<HealthComponent>().health, 1);  // 3 - 20 would be below 1.
}

// No hero is spawned, so there is no HealthComponent to carry the 20 over to.
TEST_F(Applicator, AHealthBonusBeforeTheHeroExistsOnlyChangesTheStats) {
    cache->Player->Health = 100;
    Apply({Number("Health", NumericCalculation::Add, 20), Number("Attack", NumericCalculation::Set, 9)});
    EXPECT_EQ(cache->Player->Health, 120);
    EXPECT_EQ(cache->Player->Attack, 9);  // The hook's failure would have dropped this one.
}

// MinionsAdded is a factor when Multiply is set and a plain addition otherwise: from 3, a factor
// of 2 gives 6, and adding 2 gives 5. The HUD is told the minion id and the difference, not the
// new total, and is called even when a factor of 1 changes nothing.
TEST_F(Applicator, GrowsAndShrinksTheArmy) {
    SpawnPlayer({}, cache->Player);
    const struct {
        bool multiply;
        int32_t added;
        int32_t expectedCount;
        std::string expectedHud;
    } cases[] = {{true, 2, 6, "AddMinions 5 3"}, {true, 1, 3, "AddMinions 5 0"}, {false, 2, 5, "AddMinions 5 2"}};
    for (const auto& row : cases) {
        // Operations build on the current count, so each row starts again from 3.
        minion->MaxCount = 3;
        hud->Calls.clear();
        Apply({Operation<AddMinionsOperation>("Skeleton", [&](auto& add) {
            add.Multiply = row.multiply;
            add.MinionsAdded = row.added;
        })});
        EXPECT_EQ(minion->MaxCount, row.expectedCount);
        EXPECT_THAT(hud->Calls, ElementsAre(row.expectedHud));
    }

    minion->MaxCount = 3;
    const Entity first = SpawnMinion({}, minion);
    const Entity second = SpawnMinion({}, minion);
    hud->Calls.clear();
    // Asking for 5 of an army of 3 stops at zero, and the HUD hears of the 3 really taken away.
    // The two living skeletons have no place left in the army and are marked as destroyed.
    Apply({Operation<RemoveMinionOperation>("Skeleton", [](auto& remove) { remove.MinionsRemoved = 5; })});
    EXPECT_EQ(minion->MaxCount, 0);
    EXPECT_THAT(hud->Calls, ElementsAre("AddMinions 5 -3"));
    EXPECT_TRUE(first.Has<DestroyedComponent>() && second.Has<DestroyedComponent>());
}

// Adding steps in fan mode raises only the bullet count: 1 + 2 steps of 1 = 3, with no attack
// timings. Switching to a sequence brings the count down to SequenceBulletCount and puts entries
// into AttackTimings instead.
TEST_F(Applicator, ProjectileStepsAddFanBulletsAndSequenceTimings) {
    auto& player = *cache->Player;
    // Live and default stats each get a projectile object of their own, so raising the live bullet
    // count can't change the default.
    for (auto* stats : {&player, cache->DefaultPlayer.Get()}) {
        stats->Projectile = Make<ProjectileStats>(ProjectileDefinition{}, *registry.Resolve<IStatusFactory>(),
                                                  *registry.Resolve<IProjectileGeneratorFactory>());
    }
    player.Projectile->BulletCount = 1;
    player.ProjectileUpgradeDefinition = Make<ProjectileUpgradeDefinition>();
    player.ProjectileUpgradeDefinition->FanProjectilesStep = 1;
    Apply({Operation<AddProjectileOperation>("", [](auto& add) { add.StepsNumber = 2; })});
    EXPECT_EQ(player.Projectile->BulletCount, 3);
    EXPECT_THAT(player.AttackTimings, IsEmpty());

    auto sequence = Make<ProjectileUpgradeDefinition>();
    sequence->SequenceProjectilesStep = 2;
    sequence->AttackTimingRelative = 0.1f;
    player.Projectile->BulletCount = 5;
    Apply({Operation<SwitchProjectileUpgradeOperation>("", [&](auto& flip) {
        flip.FlipDirection = ProjectileUpgradeDirection::ToSequence;
        flip.NewValues = sequence;
        flip.SequenceBulletCount = 1;
    })});
    EXPECT_EQ(player.Projectile->BulletCount, 1);
    EXPECT_EQ(player.AttackTimings.size(), 4u);
}

// The same operation runs twice and both land under one key: 2% + 2% is a share of 0.04 per tick.
// The component sits on the hero's entity, so the hero must be spawned first.
TEST_F(Applicator, RegenerationAccumulatesInOneEntry) {
    const Entity hero = SpawnPlayer({}, cache->Player);
    const auto regen = Operation<PercentRegenAbilityOperation>("", [](auto& share) { share.Value = 2; });
    Apply({regen, regen});
    const auto& regenerations = hero.Get<HealthRegenerationComponent>().Regenerations;
    ASSERT_EQ(regenerations.size(), 1u);
    EXPECT_FLOAT_EQ(regenerations.at("AbilityRegen").SharePerTick, 0.04f);
}

// TagToDelete needn't equal the whole tag: "rage" removes both "rage-1" and "rage-2" and leaves
// "calm".
TEST_F(Applicator, AddsAndForgetsTaggedReactions) {
    const auto add = [](std::string tag) {
        const auto reaction = Make<InterruptionReactionDefinition>();
        reaction->OptionalTag = std::move(tag);
        auto operation = Make<AddReactionOperation>();
        operation->ReactionEvent = ReactionEvent::OnKill;
        operation->Reaction = reaction;
        return Ref<IAbilityOperation>(operation);
    };
    auto& kills = cache->Player->ReactionsOnKill;
    // Starts from an empty list, so the sizes below count only the reactions added here.
    kills.clear();
    Apply({add("rage-1"), add("calm"), add("rage-2")});
    ASSERT_EQ(kills.size(), 3u);
    EXPECT_FALSE(kills.front()->React(Entity::None, Entity::None)) << "The reaction of the definition.";
    EXPECT_TRUE(cache->Player->ReactionsOnHitting.empty());

    Apply({Operation<ForgetReactionOperation>("", [](auto& forget) {
        forget.ReactionEvent = ReactionEvent::OnKill;
        forget.TagToDelete = "rage";
    })});
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills.front()->Tag, "calm");
}

// Spawners don't merge as regeneration does: adding the same definition twice gives the hero two
// entries.
TEST_F(Applicator, AddsASpawnerToTheHero) {
    const Entity player = SpawnPlayer({}, cache->Player);
    const auto spawner = Make<MinionSpawnerDefinition>();
    spawner->CoolDown = 4;
    Apply({Operation<AddSpawnerOperation>("", [&](auto& add) { add.Definition = spawner; })});
    Apply({Operation<AddSpawnerOperation>("", [&](auto& add) { add.Definition = spawner; })});
    const auto& spawners = player.Get<MinionSpawnerComponent>().spawnerData;
    ASSERT_EQ(spawners.size(), 2u);
    EXPECT_EQ(spawners.back().Definition, spawner);
}

// Three units tell the cases apart: one of the family with the old action running, one of the
// family without it, and one of another kind that runs the same action object. Only the first is
// cancelled, both of the family end up with the new action and data for it, and the third keeps
// the old one.
TEST_F(Applicator, ANewSpecialActionCutsTheOldOneShortOnEveryMinionOfTheFamily) {
    SpawnPlayer({}, cache->Player);
    const auto old = Make<RecordingAction>();
    minion->SpecialAction = old;
    const Entity first = SpawnMinion({}, minion);
    const Entity second = SpawnMinion({1, 0, 0}, minion);
    first.Add(UnitSpecialActionComponent(old));
    const auto stranger = MinionKind();
    const Entity other = SpawnMinion({2, 0, 0}, stranger);
    other.Add(UnitSpecialActionComponent(old));

    const auto action = MakeWith<CooldownSpecialActionDefinition>([](auto& cooldown) { cooldown.CooldownTime = 3; });
    Apply({Operation<SetSpecialActionOperation>("Skeleton", [&](auto& set) { set.Action = action; })});
    EXPECT_THAT(old->Cancelled, ElementsAre(first)) << "Only a minion of the family that had the action running.";
    ASSERT_TRUE(minion->SpecialAction);
    EXPECT_NE(minion->SpecialAction, Ref<IUnitSpecialAction>(old));
    for (const Entity unit : {first, second}) {
        EXPECT_EQ(unit.Get<UnitSpecialActionComponent>().actionLogic, minion->SpecialAction);
        EXPECT_TRUE(unit.Get<UnitSpecialActionComponent>().data);
    }
    EXPECT_EQ(other.Get<UnitSpecialActionComponent>().actionLogic, Ref<IUnitSpecialAction>(old));

    // An unknown family is logged and leaves the stats of the known one alone.
    const auto now = minion->SpecialAction;
    Apply({Operation<SetSpecialActionOperation>("Nobody", [&](auto& set) { set.Action = action; })});
    EXPECT_EQ(minion->SpecialAction, now);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Failed to find a minion Nobody")));
}

TEST_F(Applicator, UnlockingAFamilyRaisesItsWholeArmyAroundTheHero) {
    const Entity hero = SpawnPlayer({}, cache->Player);
    const auto family = tables.Add<MinionFamilyDefinition>(70, "Skeleton");
    // The fixture doesn't fill the map by family id, through which the unlock finds the minion's
    // stats.
    cache->MinionsByFamilyId[family->Id] = minion;
    minion->MinionIconAssetKey = "skull";
    minion->KeepDistanceFromOwner = 2;
    Apply({Operation<UnlockMinionFamilyOperation>("", [&](auto& unlock) { unlock.MinionFamily = family->Id; })});
    // One factory call for each place in the army, as MaxCount is 3.
    ASSERT_EQ(factory->Calls.size(), 3u);
    for (const std::string& call : factory->Calls) {
        float x = 0;
        float z = 0;
        ASSERT_EQ(std::sscanf(call.c_str(), "minion %f %f", &x, &z), 2) << call;
        // The hero stands at the origin, as checked below, so the length of (x, z) is the distance
        // from the hero.
        EXPECT_NEAR(std::hypot(x, z), 2, 1e-4f) << "At the keep distance from the hero.";
    }
    EXPECT_THAT(factory->MinionFacings, testing::Each(testing::Truly(IsFlatDirection)));
    EXPECT_EQ(minion->MaxCount, 3);
    EXPECT_THAT(hud->Calls, ElementsAre("UnlockMinions skull 5 3"));
    EXPECT_EQ(hero.Get<PlacementComponent>().position, Vector3::Zero);

    hud->Calls.clear();
    Apply({Operation<UnlockMinionFamilyOperation>("", [&](auto& unlock) { unlock.MinionFamily = 71; })});
    EXPECT_THAT(hud->Calls, IsEmpty()) << "A family that is not in the game unlocks nothing.";
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("parameter: MinionFamily")));
}

// The operation names the hex by its definition's id, and the stats stored in the cache under that
// id are the very object the hero receives. The factory is then called with the hero's entity id
// and the hex's name, and the HUD with the icon key and the id.
TEST_F(Applicator, UnlockingAHexArmsTheHeroWithIt) {
    const Entity hero = SpawnPlayer({}, cache->Player);
    const auto definition = tables.Add<HexDefinition>(80, "Acid flask");
    definition->HexIcon.Asset2DKey = "flask";
    const auto hex = Make<HexStats>(*definition, 10, *registry.Resolve<IStatusFactory>(),
                                    *registry.Resolve<IProjectileGeneratorFactory>());
    cache->Hexes[hex->Id] = hex;
    // Cleared so that the check below sees only the unlocked hex.
    cache->Player->HexStats.clear();
    Apply({Operation<UnlockHexOperation>("", [&](auto& unlock) { unlock.HexDefinition = definition->Id; })});
    EXPECT_THAT(cache->Player->HexStats, ElementsAre(hex));
    EXPECT_THAT(factory->Calls, ElementsAre(fmt::format("hexes {} Acid flask", hero.id)));
    EXPECT_THAT(hud->Calls, ElementsAre("UnlockHex flask 80"));
}

}  // namespace
}  // namespace Tarnwick::BattleTests
