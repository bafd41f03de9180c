/*
 * Checks what unit event reactions do when they are run on a source and, for some, a second party.
 * Reactions are made from definitions by the registered factory and then called directly; their
 * effects are read from components, from the director's queue or from the calls recorded by the
 * battle factory. Two longer tests follow raised minions over time. The other kinds share one
 * parameterised test, whose table pairs a definition with its own check on a small scene of hero,
 * minion and enemy.
 */
#include "CombatFixture.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/StatsCache.h"
#include "battle/systems/DamageSystems.h"
#include "battle/systems/StatusEffectSystems.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class Reactions : public CombatFixture {};

TEST_F(Reactions, MinionsRaisedOneAfterAnotherRiseWhereTheirSourceLastStood) {
    registry.Resolve<IStatsCache>()->Minions[5] = MinionKind();
    const auto definition = Make<SpawnMinionReactionDefinition>();
    definition->MinionDefinition = 5;
    definition->Amount = 3;
    definition->HealthMultiplier = 1;
    const auto reaction =
        registry.Resolve<IUnitEventReactionFactory>()->Create(Ref<IUnitEventReactionDefinition>(definition));
    SpawnPlayer({});
    const Entity source = SpawnEnemy({2, 0, 3});
    // Each minion now stays unfinished until ReleaseMinion, which lets the test move and delete
    // the source between two of them.
    factory->HoldMinions = true;

    ASSERT_TRUE(reaction->React(source));
    // The first minion has already been placed at (2, 3), so this move can only affect the ones
    // after it.
    source.Get<PlacementComponent>().position = {4, 0, 5};
    factory->ReleaseMinion();
    // The source is gone while the last one is made, and another stands in its slot.
    manager.DeleteEntity(source);
    // The new entity must get the old id, or the test would prove nothing: a reaction that looked
    // its source up by id alone would raise the last minion at (9, 9).
    ASSERT_EQ(Spawn({9, 0, 9}).id, source.id);
    factory->ReleaseMinion();
    factory->ReleaseMinion();
    // The last one rises at (4, 5), the last place known while the source still existed.
    EXPECT_THAT(factory->Calls, ElementsAre("minion 2 3", "minion 4 5", "minion 4 5"));
    EXPECT_THAT(factory->MinionFacings, testing::Each(testing::Truly(IsFlatDirection)));
}

TEST_F(Reactions, AMinionRaisedToDecayWastesAwayThoughItsKindBringsNoDecayOfItsOwn) {
    AddSystem<DecaySystem>();
    AddSystem<ApplyDamageSystem>();
    const auto kind = MinionKind();
    kind->Health = 100;
    registry.Resolve<IStatsCache>()->Minions[5] = kind;
    const auto definition = Make<SpawnMinionReactionDefinition>();
    definition->MinionDefinition = 5;
    definition->Amount = 1;
    definition->HealthMultiplier = .5f;
    definition->PermanentDeath = true;
    // A share of the kind's full health of 100, so 5 points a second; the halved starting health
    // doesn't lower it.
    definition->DecayPercentDamage = 5;
    const auto reaction =
        registry.Resolve<IUnitEventReactionFactory>()->Create(Ref<IUnitEventReactionDefinition>(definition));
    SpawnPlayer({});

    ASSERT_TRUE(reaction->React(SpawnEnemy({2, 0, 3})));
    Entity raised;
    // The definition's PermanentDeath sets this component on the raised minion, and nothing else
    // in the battle has it, so the search finds just that one.
    Queries::ForEach<PermanentDeathComponent>(manager, [&](int32_t id, auto&) { raised = manager.GetEntity(id); });
    ASSERT_FALSE(raised.IsNone());
    // The battle's factory gives it the kind's health, which the reaction halves.
    raised.Add(HealthComponent(50, 100, EntityElement{}));
    // Nine seconds take 9 * 5 = 45 of the 50 points. The tenth takes the last 5, upon which the
    // health component goes and the dying one comes.
    for (int second = 0; second < 9; ++second) Step(1);
    ASSERT_EQ(raised.Get<HealthComponent>().health, 5) << "Five in a hundred of its health, every second.";
    Step(1);
    EXPECT_FALSE(raised.Has<HealthComponent>());
    EXPECT_TRUE(raised.Has<DyingComponent>());
}

/// Writes down each start as "start <radius> <duration>".
class RecordingEffect final : public Component, public IVFXPlayer {
public:
    const std::string& Key() const override { return key; }
    void StartAnimation(const EffectParameter& parameter) override {
        const auto [radius, duration] = std::get<std::pair<float, float>>(parameter);
        Calls.push_back(fmt::format("start {} {}", radius, duration));
    }
    void StopAnimation() override { Calls.push_back("stop"); }

    // Has to equal the VisualComponentVFXKey of the definition under test.
    std::string key = "Glow";
    std::vector<std::string> Calls;
};

/// The hero to the side, a minion of its at the origin and an enemy 4 m ahead of that, with the tables that the
/// reactions name: an area (1), a projectile (2) and a gold drop (3).
class ReactionKinds : public CombatFixture {
public:
    ReactionKinds() {
        tables.Add<AoeDefinition>(1, "Burst");
        const auto bolt = tables.Add<ProjectileDefinition>(2, "Bolt");
        // One bullet, so that a shot is recorded as a single call.
        bolt->BulletCount = 1;
        bolt->ProjectileGenerator = Make<ForwardProjectileGeneratorDefinition>();
        tables.Add<DropDefinition>(3, "Gold")->DropType = DropType::GoldDrop;
        hero = SpawnPlayer({-6, 0, 0});
        // Health of 40 makes the 25 percent channelled to the owner come out as 10.
        hero.Get<HealthComponent>() = HealthComponent(40, EntityElement{});
        minion = SpawnMinion({}, MinionKind());
        enemy = SpawnEnemy({0, 0, 4});
        // The 3 comes back as the damage in the recorded area calls.
        enemy.Add(DamagingComponent{3});
    }

    // Goes through the registered factory, so a row also checks that its kind of definition is
    // known there.
    Ref<AUnitEventReaction> Create(const Ref<AUnitEventReactionDefinition>& definition) {
        return registry.Resolve<IUnitEventReactionFactory>()->Create(Ref<IUnitEventReactionDefinition>(definition));
    }
    /// A bolt of the minion's.
    Entity Projectile() { return Spawn({1, 0, 1}).Add(ProjectileComponent{}).Add(OwnerComponent{minion}); }
    // Reads the healing noted on the unit, not its health. A unit without the component counts as
    // 0, so the checks can ask about units that were never healed.
    int32_t Healed(Entity unit) const {
        const auto* healed = unit.TryGet<HealthHealedComponent>();
        return healed ? healed->healthHealed : 0;
    }
    bool Slowed(Entity unit) const { return unit.Has<SlowComponent>(); }

    using CombatFixture::director;
    using CombatFixture::factory;
    using CombatFixture::GiveVisual;
    using CombatFixture::PositionOf;

    // Public, like the using-declarations above, because the checks in the table are lambdas
    // outside the class.
    Entity hero;
    Entity minion;
    Entity enemy;
};

// The definition is a function, not an object, so that it is built inside the running test and no
// two tests share one.
struct ReactionCase {
    const char* kind;
    std::function<Ref<AUnitEventReactionDefinition>()> definition;
    /// Runs the reaction made from the definition and checks what it did.
    std::function<void(ReactionKinds&, AUnitEventReaction&)> effect;
};

// Wraps the making of a T in a function that returns a fresh, edited definition on each call. The
// edit is captured by value, as the table outlives the temporary passed in. With none given the
// definition keeps its defaults; the check matters because calling an empty std::function throws.
template <class T>
std::function<Ref<AUnitEventReactionDefinition>()> Defined(std::function<void(T&)> edit = {}) {
    return [edit] {
        auto definition = Make<T>();
        if (edit) edit(*definition);
        return Ref<AUnitEventReactionDefinition>(definition);
    };
}

Ref<IStatusDefinition> Slow() {
    const auto slow = Make<SlowStatusDefinition>();
    slow->Duration = 2;
    slow->Amount = 30;
    return slow;
}

// Points to row 3 of the fixture's tables by id. The chance runs from 0 to 100.
CustomDropPoolItem Gold(float chancePercents, int32_t value) {
    return {chancePercents, Selection<IDropDefinition>(3), value};
}

// In the checks, the first argument of React is the source and the second is the other party. The
// enemy takes the first place in some rows and the second in others, so look at the call before
// reading the expectations.
const ReactionCase reactionCases[] = {
    {"ApplyStatusToOther", Defined<ApplyStatusToOtherDefinition>([](auto& reaction) { reaction.Status = Slow(); }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         EXPECT_TRUE(reaction.React(f.minion, f.enemy));
         EXPECT_TRUE(f.Slowed(f.enemy));
         EXPECT_FALSE(f.Slowed(f.minion));
     }},
    {"ApplyStatusToSource", Defined<ApplyStatusToSourceDefinition>([](auto& reaction) { reaction.Status = Slow(); }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         EXPECT_TRUE(reaction.React(f.enemy, f.minion));
         EXPECT_TRUE(f.Slowed(f.enemy));
         EXPECT_FALSE(f.Slowed(f.minion));
     }},
    {"MultiplyValue", Defined<MultiplyValueReactionDefinition>([](auto& reaction) { reaction.Multiplier = 1.5f; }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         // Truncated toward zero.
         int32_t value = 7;
         // The value is changed in place: 7 * 1.5 = 10.5 becomes 10, and -3 * 1.5 = -4.5 becomes
         // -4, where rounding down would give -5.
         EXPECT_TRUE(reaction.React(f.minion, f.enemy, value));
         EXPECT_EQ(value, 10);
         value = -3;
         EXPECT_TRUE(reaction.React(f.minion, f.enemy, value));
         EXPECT_EQ(value, -4);
     }},
    {"ModifyDamage", Defined<ModifyDamageReactionDefinition>([](auto& reaction) { reaction.DamageMultiplier = 0.35f; }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         int32_t value = 10;
         EXPECT_TRUE(reaction.React(f.minion, f.enemy, value));
         // 10 * 0.35 = 3.5 loses its fraction; rounding to the nearest would give 4.
         EXPECT_EQ(value, 3);
     }},
    {"Interruption", Defined<InterruptionReactionDefinition>(),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         int32_t value = 10;
         // All three forms of React answer false, and the one with a value leaves it as it was.
         EXPECT_FALSE(reaction.React(f.enemy));
         EXPECT_FALSE(reaction.React(f.enemy, f.minion));
         EXPECT_FALSE(reaction.React(f.enemy, f.minion, value));
         EXPECT_EQ(value, 10);
     }},
    {"Shoot", Defined<ShootReactionDefinition>([](auto& reaction) { reaction.Projectile = 2; }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         // Along the way the enemy faces.
         EXPECT_TRUE(reaction.React(f.enemy));
         EXPECT_THAT(f.factory->Calls, ElementsAre("shot 0 false"));
     }},
    {"HealSource", Defined<HealSourceReactionDefinition>([](auto& reaction) {
         reaction.ChancePercents = 100;
         reaction.HealthPercents = 50;
     }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         EXPECT_TRUE(reaction.React(f.enemy, f.minion));
         // Half of the enemy's 10 points of health.
         EXPECT_EQ(f.Healed(f.enemy), 5);
         EXPECT_EQ(f.Healed(f.minion), 0);
     }},
    {"HealSourceByChance", Defined<HealSourceReactionDefinition>([](auto& reaction) { reaction.HealthPercents = 50; }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         // No chance is set in this row. A heal that doesn't come up still returns true, so the
         // result of React doesn't tell whether anyone was healed.
         EXPECT_TRUE(reaction.React(f.enemy));
         EXPECT_EQ(f.Healed(f.enemy), 0);
     }},
    {"ChannelHealToOwner", Defined<ChannelHealToOwnerReactionDefinition>([](auto& reaction) {
         reaction.ChancePercents = 100;
         reaction.HealthPercents = 25;
     }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         EXPECT_TRUE(reaction.React(f.minion, f.enemy));
         EXPECT_EQ(f.Healed(f.hero), 10);
         // Clears the first heal, so the 10 below can only come from the second reaction.
         f.hero.Remove<HealthHealedComponent>();
         // A bolt of the minion's heals the minion's owner too.
         EXPECT_TRUE(reaction.React(f.Projectile(), f.enemy));
         // Ownership is followed over two steps, from the bolt to the minion and from there to the
         // hero.
         EXPECT_EQ(f.Healed(f.hero), 10);
         EXPECT_EQ(f.Healed(f.minion), 0);
     }},
    {"ExplosionOnSource", Defined<ExplosionOnSourceDefinition>([](auto& reaction) { reaction.AoeDefinition = 1; }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         EXPECT_TRUE(reaction.React(f.enemy, f.minion));
         // The area belongs to the enemy and lies at its place (0, 4), although a second party was
         // given.
         EXPECT_THAT(f.factory->Calls, ElementsAre(fmt::format("area {} 3 0 4", f.enemy.id)));
     }},
    {"CurseMarkExplosionOnSource",
     Defined<CurseMarkExplosionOnSourceDefinition>([](auto& reaction) { reaction.AoeDefinition = 1; }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         EXPECT_TRUE(reaction.React(f.enemy));
         // With a second party it goes off where that one stands.
         f.minion.Get<PlacementComponent>().position = {2, 0, 0};
         // Only the place changes to (2, 0); the area still belongs to the enemy, with its damage
         // of 3.
         EXPECT_TRUE(reaction.React(f.enemy, f.minion));
         EXPECT_THAT(f.factory->Calls,
                     ElementsAre(fmt::format("area {} 3 0 4", f.enemy.id), fmt::format("area {} 3 2 0", f.enemy.id)));
     }},
    {"CustomDropOnEntity", Defined<CustomDropOnEntityReactionDefinition>([](auto& reaction) {
         reaction.Entity = EntitySelector::Both;
         // The entry with chance 0 can't win, so the value is 25 and never 7. Both parties are
         // selected, which makes two drops.
         reaction.Pool = {Gold(0, 7), Gold(100, 25)};
     }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         // The first entry whose roll succeeds, once on each party.
         EXPECT_TRUE(reaction.React(f.minion, f.enemy));
         EXPECT_THAT(f.factory->Calls, ElementsAre("drop 1 25", "drop 1 25"));
     }},
    {"CustomDropFromEntity", Defined<CustomDropFromEntityReactionDefinition>([](auto& reaction) {
         reaction.Side = AuthorSelector::Minion;
         reaction.Pool = {Gold(100, 4)};
     }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         // Only for a minion or what it shot.
         EXPECT_TRUE(reaction.React(f.enemy, f.hero));
         // The hero in the call before leaves no drop, yet React returns true there as well; only
         // this call and the next one add to the list.
         EXPECT_TRUE(reaction.React(f.enemy, f.minion));
         EXPECT_TRUE(reaction.React(f.enemy, f.Projectile()));
         EXPECT_THAT(f.factory->Calls, ElementsAre("drop 1 4", "drop 1 4"));
     }},
    {"LeapOnSource", Defined<LeapOnSourceReactionDefinition>([](auto& reaction) { reaction.DistanceFromTarget = 1; }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         f.GiveVisual(f.enemy);
         EXPECT_TRUE(reaction.React(f.minion, f.enemy));
         // The minion leaps from the origin toward the enemy at z = 4 and stops 1 short of it, at
         // 3.
         EXPECT_EQ(f.PositionOf(f.minion), (Vector3{0, 0, 3}));
     }},
    {"SelfHarmOnSource", Defined<SelfHarmOnSourceDefinition>([](auto& reaction) {
         reaction.DynamicAmount = 0.5f;
         reaction.StaticAmount = 2;
     }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         // Returns false although the harm is done. The amount is the static 2 plus half of the
         // enemy's 10 health, so 7, and the enemy is noted as its own attacker.
         EXPECT_FALSE(reaction.React(f.enemy, f.minion));
         EXPECT_EQ(f.enemy.Get<DamageSufferedComponent>().damageSuffered, 7);
         EXPECT_EQ(f.enemy.Get<DamageSufferedComponent>().lastDamageSource, f.enemy);
     }},
    {"SpawnEnemy", Defined<SpawnEnemyReactionDefinition>([](auto& reaction) {
         reaction.EnemyDefinition = 9;
         reaction.Amount = 2;
         reaction.SpawnPattern = SpawnPattern::Behind;
         reaction.SpawnDistance = 3;
         reaction.HealthScaleMultiplier = 2;
     }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         // The enemy's own scaling carries over to what it spawns: 1.5 * 2 = 3.
         f.enemy.Get<EnemyBehaviourComponent>().scalingMultiplier = 1.5f;
         EXPECT_TRUE(reaction.React(f.enemy));
         // The reaction puts the enemies into the director's queue and doesn't spawn them itself.
         const auto& queued = f.director.Get<GameDirectorStateComponent>()->spawnerEnemiesToSpawn;
         ASSERT_EQ(queued.size(), 2u);
         EXPECT_EQ(queued.back().EnemyId, 9);
         EXPECT_FLOAT_EQ(queued.back().HealthMul, 3);
         // The source stands at z = 4, and 3 behind it is z = 1.
         EXPECT_EQ(queued.back().OptionalPlacement->position, (Vector3{0, 0, 1}));
     }},
    {"PlayVisualComponentVFX", Defined<PlayVisualComponentVFXDefinition>([](auto& reaction) {
         reaction.VisualComponentVFXKey = "Glow";
         reaction.Radius = 2;
         reaction.Duration = 5;
     }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         // The effect must be on the visual of the source before the reaction runs; the other
         // party has none here.
         const auto effect = f.GiveVisual(f.enemy)->GetSceneObject()->AddComponent<RecordingEffect>();
         EXPECT_TRUE(reaction.React(f.enemy, f.minion));
         EXPECT_THAT(effect->Calls, ElementsAre("start 2 5"));
     }},
    {"AoePath", Defined<AoePathReactionDefinition>([](auto& reaction) {
         reaction.AoePath.Aoe = 1;
         reaction.AoePath.Period = 3;
         reaction.AoePath.BombFromStart = true;
     }),
     [](ReactionKinds& f, AUnitEventReaction& reaction) {
         EXPECT_TRUE(reaction.React(f.enemy));
         const auto& path = f.enemy.Get<AoePathComponent>();
         EXPECT_FLOAT_EQ(path.Distance, 3);
         // The distance covered starts out equal to the target, both at the period of 3, because
         // BombFromStart is set.
         EXPECT_FLOAT_EQ(path.TargetDistance, 3);
         EXPECT_TRUE(path.Aoe);

         // The same kind of definition also ends a trail. It needs only TurnOn cleared, since the
         // area and period matter just for starting one.
         auto off = Make<AoePathReactionDefinition>();
         off->TurnOn = false;
         const auto turnOff = f.Create(off);
         EXPECT_TRUE(turnOff->React(f.enemy, f.minion));
         EXPECT_FALSE(f.enemy.Has<AoePathComponent>());
         EXPECT_FALSE(turnOff->React(f.enemy)) << "There is no trail left to end.";
     }},
};

// Lets GoogleTest name the row in a failure message instead of dumping its bytes.
void PrintTo(const ReactionCase& reaction, std::ostream* out) {
    *out << reaction.kind;
}

class EachReactionKind : public ReactionKinds, public testing::WithParamInterface<ReactionCase> {};

TEST_P(EachReactionKind, HasItsEffect) {
    // The definition is built only now, when the fixture has filled the tables that its ids point
    // to.
    const auto reaction = Create(GetParam().definition());
    ASSERT_TRUE(reaction);
    GetParam().effect(*this, *reaction);
}

// Each kind must be unique here, which is why the second heal row is called HealSourceByChance.
INSTANTIATE_TEST_SUITE_P(Reactions, EachReactionKind, testing::ValuesIn(reactionCases),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
}  // namespace Tarnwick::BattleTests
