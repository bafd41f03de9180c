// Each enemy logic on its main road: whom it targets and for how long, where it walks, when its normal attack and its
// special action come.
#include "LogicFixture.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AttackSystems.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationAgent.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::ElementsAre;

class EnemyLogics : public LogicFixture {
protected:
    EnemyLogics() { hero = Hero(); }

    /// A minion of the hero's that thinks nothing, with a body of that radius.
    Entity Bystander(Vector3 position, float bodyRadius = 1) {
        const Entity minion = SpawnMinion(position, MinionKind());
        GiveVisual(minion)->BodyRadius = bodyRadius;
        return minion;
    }
    /// Takes away a normal attack, as the attacking system does when it ends. True when there was one.
    static bool EndAttack(Entity demon) {
        if (!demon.Has<AttackComponent>()) return false;
        demon.Remove<AttackComponent>();
        demon.TryRemove<TargetComponent>();
        demon.TryRemove<DamagingComponent>();
        return true;
    }

    /// Of special actions only, turning to its target, with a reach of 6 m and an action that can be used at once and
    /// runs for 2 s.
    Ref<EnemyStats> Sentry() {
        const auto logic = Make<SpecialActionOnlyEnemyLogicDefinition>();
        logic->TurnToPlayer = true;
        return EnemyOf(logic, [](auto& enemy) {
            enemy.AttackRange = 6;
            const auto action = Make<CooldownSpecialActionDefinition>();
            action->CooldownTime = 2;
            enemy.SpecialAction = action;
        });
    }

    /// A keep-away demon that shoots 9 m and keeps 6 to 9 m off.
    Ref<EnemyStats> Spitter() {
        const auto logic = Make<CowardEnemyLogicDefinition>();
        logic->MinRange = 6;
        logic->MaxRange = 9;
        return EnemyOf(logic, [](auto& enemy) { enemy.AttackRange = 9; });
    }

    Entity hero;
};

struct TargetCase {
    const char* name;
    bool targetsPlayerOnly;
    Vector3 minion;
    bool provoked;
    bool choosesMinion;
};

TEST_F(EnemyLogics, AnEnemyTargetsTheHeroUnlessAMinionIsInReachOrProvokedIt) {
    const TargetCase cases[] = {
        {"a minion within reach of its body", false, {10, 0, 2.9f}, false, true},
        {"a minion just beyond that", false, {10, 0, 3.1f}, false, false},
        {"one that goes for the hero only", true, {10, 0, 2.9f}, false, false},
        {"a minion that provoked it, from afar", false, {10, 0, 12}, true, true},
        {"a provoker, by one that goes for the hero only", true, {10, 0, 12}, true, false},
    };
    for (const auto& [name, playerOnly, minionAt, provoked, choosesMinion] : cases) {
        const Entity minion = Bystander(minionAt);
        const Entity demon = Demon({10, 0, 0}, EnemyOf(Make<DefaultEnemyLogicDefinition>(), [&](auto& enemy) {
                                       enemy.AttackRange = 2;
                                       enemy.TargetsPlayerOnly = playerOnly;
                                   }));
        if (provoked) demon.Add(StickyTargetComponent{minion});
        Think();
        EXPECT_EQ(TargetOf(demon), choosesMinion ? minion : hero) << name;
        manager.DeleteEntity(minion);
        manager.DeleteEntity(demon);
    }
}

TEST_F(EnemyLogics, AnEnemyPastTheMinionsReachWalksOnToTheHeroPastAMinionWithinItsOwn) {
    // A broodmother's numbers, where the minions take on the demons within 9 m of the hero: a minion on that edge
    // was within her reach from 10.5 m off, and she stood there striking at it, where no minion struck back.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 9;
    const Entity minion = Bystander({8.8f, 0, 0}, 0.5f);
    const Entity demon = Demon(
        {10.5f, 0, 0}, EnemyOf(Make<DefaultEnemyLogicDefinition>(), [](auto& enemy) { enemy.AttackRange = 1.6f; }));
    Think();
    EXPECT_EQ(TargetOf(demon), hero);
    EXPECT_FALSE(demon.Has<AttackComponent>());
    ASSERT_TRUE(demon.Has<NavigationComponent>());
    EXPECT_THAT(Destination(demon), Near(Vector3{}));

    demon.Remove<TargetComponent>();
    demon.Get<PlacementComponent>().position = {9, 0, 0};
    Think();
    EXPECT_EQ(TargetOf(demon), minion) << "Within the range, the minion in its reach holds it.";
    EXPECT_TRUE(demon.Has<AttackComponent>());
}

TEST_F(EnemyLogics, AnEnemyPastTheMinionsReachWalksOnToTheHeroPastAMinionThatProvokedItAndWentBack) {
    // A broodmother that a minion had provoked kept after it as it went back to the hero, and stood 11 m off
    // striking at it, where no minion struck back.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 9;
    const Entity minion = Bystander({1.5f, 0, 0}, 0.5f);
    const Entity demon =
        Demon({11, 0, 0}, EnemyOf(Make<DefaultEnemyLogicDefinition>(), [](auto& enemy) { enemy.AttackRange = 1.6f; }));
    demon.Add(StickyTargetComponent{minion});
    Think();
    EXPECT_EQ(TargetOf(demon), hero);
    EXPECT_TRUE(demon.Has<StickyTargetComponent>()) << "The provoker is not forgotten.";

    demon.Remove<TargetComponent>();
    demon.Get<PlacementComponent>().position = {8.5f, 0, 0};
    Think();
    EXPECT_EQ(TargetOf(demon), minion) << "Within the range, the provoker holds it.";
}

TEST_F(EnemyLogics, AChosenTargetIsKeptForFiveStepsBeforeTheEnemyLooksAgain) {
    const Entity demon = Demon({10, 0, 0}, EnemyOf(Make<DefaultEnemyLogicDefinition>()));
    Think();
    const Entity minion = Bystander({10, 0, 1.5f});
    std::vector<Entity> targets{TargetOf(demon)};
    for (int step = 2; step <= 7; ++step) {
        Think();
        targets.push_back(demon.Has<TargetComponent>() ? TargetOf(demon) : Entity::None);
    }
    EXPECT_THAT(targets, ElementsAre(hero, hero, hero, hero, hero, Entity::None, minion));
    EXPECT_TRUE(demon.Has<AttackComponent>()) << "The minion is in reach.";
}

TEST_F(EnemyLogics, EveryAttackStrikesThoughTheStepsSpendTheTargetThatItGaveTheEnemy) {
    // The attacking system strikes only at a target. With no cooldown of its own the next attack is due as this one
    // ends: an attack that lost its target for a step would still be under way then, and the next would start on it
    // and never strike.
    AddSystem<AttackingSystem>();
    const Entity demon = Demon({0.5f, 0, 0}, EnemyOf(Make<DefaultEnemyLogicDefinition>(), [](auto& enemy) {
                                   enemy.AttackDuration = 0.9f;
                                   enemy.AttackTimings = {0.3f};
                                   enemy.StopWhileAttacking = true;
                               }));
    React(demon, &IUnitReactions::ReactionsOnAttack, "strike");
    for (int frame = 0; frame < 600; ++frame) Step(1.0f / 60);
    const auto states = States(demon);
    EXPECT_EQ(std::ranges::count(states, std::string("state 3")), 10)
        << "An attack every second: 0.9 s in whole steps of 0.2 s.";
    EXPECT_EQ(reactionLog.size(), 10u);
}

TEST_F(EnemyLogics, ANormalAttackWaitsForItsDurationAndCooldownInWholeSteps) {
    const Entity demon = Demon(
        {0.5f, 0, 0}, EnemyOf(Make<DefaultEnemyLogicDefinition>(), [](auto& enemy) { enemy.AttackCooldown = 1; }));
    Think();
    const auto& attack = demon.Get<AttackComponent>();
    EXPECT_THAT(attack.attackTimings, ElementsAre(0.1f)) << "No timings strike once, at 0.1 s.";
    EXPECT_EQ(demon.Get<DamagingComponent>().damage, 5);
    EXPECT_FALSE(demon.Has<NavigationComponent>()) << "It stops to strike.";
    EXPECT_THAT(demon.Get<PlacementComponent>().orientation, Near(Vector3::Left));
    EXPECT_THAT(States(demon), ElementsAre("state 1", "state 0", "state 3"));

    std::vector<int> attacks{1};
    EndAttack(demon);
    for (int step = 2; step <= 16; ++step) {
        Think();
        if (EndAttack(demon)) attacks.push_back(step);
    }
    EXPECT_THAT(attacks, ElementsAre(1, 9)) << "1.5 s of cooldown is spent in eight steps of 0.2 s.";
}

TEST_F(EnemyLogics, AnEnemyThatOnlyUsesAbilitiesWalksUpButNeverStrikes) {
    const Entity demon = Demon(
        {0.5f, 0, 0}, EnemyOf(Make<DefaultEnemyLogicDefinition>(), [](auto& enemy) { enemy.AbilityOnly = true; }));
    for (int step = 0; step < 10; ++step) {
        Think();
        ASSERT_FALSE(demon.Has<AttackComponent>()) << step;
    }
    EXPECT_THAT(Destination(demon), Near(Vector3{}));
}

TEST_F(EnemyLogics, AnEnemyPlansItsWayAgainFromWhereItStandsWheneverItsTargetMoved) {
    // A wall across the way, with the hero behind its middle: a step aside makes the way round its other end shorter.
    SceneFixture::Spawn("Wall: {at: [0, 0, 5], rotation: [0, 90, 0], NavigationObstacle: {Size: [1, 10]}}");
    Step(0);
    const auto moveHero = [&](Vector3 to) {
        hero.Get<PlacementComponent>().position = to;
        VisualOf(hero)->GetTransform()->SetPosition(to);
    };
    const Entity demon = Demon({0, 0, -10}, EnemyOf(Make<DefaultEnemyLogicDefinition>()));
    moveHero({-0.3f, 0, 10});
    Think();
    const auto agent = AgentOf(demon);
    ASSERT_TRUE(agent && agent->HasPath());
    const float westward = agent->GetRemainingDistance();
    ASSERT_GT(westward, 22) << "Round the wall.";

    moveHero({1.5f, 0, 10});
    Think();
    const auto fresh = NewComponent<NavigationAgent>();
    fresh->Warp(agent->GetTransform()->GetPosition());
    ASSERT_TRUE(fresh->SetDestination({1.5f, 0, 10}));
    EXPECT_THAT(agent->GetDestination(), Near(Vector3{1.5f, 0, 10}));
    EXPECT_NEAR(agent->GetRemainingDistance(), fresh->GetRemainingDistance(), 0.2f)
        << "Round the east end, as a plan from where it stands goes, not the west end's way with its end moved.";
}

TEST_F(EnemyLogics, AWalkLeavesTheNavigationSystemToGiveTheAgentAGoalThatMovedByLessThanTheWalkReplansFor) {
    struct Case {
        const char* name;
        Vector3 heroThen;
        bool leftToGive;
    };
    const Case cases[] = {
        {"a hero who stands still", {0, 0, 0}, false},
        {"one who moved by two micrometres", {2e-6f, 0, 0}, true},
        {"one who moved by a metre", {1, 0, 0}, false},
    };
    for (const auto& [name, heroThen, leftToGive] : cases) {
        hero.Get<PlacementComponent>().position = {};
        const Entity demon = Demon({0, 0, -10}, EnemyOf(Make<DefaultEnemyLogicDefinition>()));
        Think();
        const auto agent = AgentOf(demon);
        ASSERT_TRUE(agent && agent->HasPath()) << name;
        hero.Get<PlacementComponent>().position = heroThen;
        Think();
        EXPECT_EQ(Destination(demon), heroThen) << name;
        EXPECT_EQ(demon.Get<NavigationComponent>().refreshed, leftToGive) << name;
        EXPECT_EQ(agent->GetDestination(), leftToGive ? Vector3{} : heroThen) << name;
        manager.DeleteEntity(demon);
    }
}

struct CowardCase {
    const char* name;
    Vector3 at;
    std::optional<Vector3> destination;
    bool attacks;
};

TEST_F(EnemyLogics, ACowardKeepsTheHeroWithinItsBandAndNoFartherThanTheMinionsReachAndStillStrikesWhenInReach) {
    // The minions take on the demons within 7 m of the hero, short of the far end of the band.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 7;
    const CowardCase cases[] = {
        {"too near, it backs off as far again", {3, 0, 0}, Vector3{6, 0, 0}, false},
        {"within the band, it stands", {6, 0, 0}, {}, false},
        {"too far, it closes in", {std::sqrt(65.0f), 0, 0}, Vector3{}, false},
        {"within the band but past the minions' reach, it closes in", {7.5f, 0, 0}, Vector3{}, false},
        {"in reach, it strikes as it backs off", {0.5f, 0, 0}, {}, true},
    };
    for (const auto& [name, at, destination, attacks] : cases) {
        const auto logic = Make<CowardEnemyLogicDefinition>();
        logic->MinRange = 4;
        logic->MaxRange = 8;
        const Entity coward = Demon(at, EnemyOf(logic));
        Think();
        EXPECT_EQ(coward.Has<NavigationComponent>(), destination.has_value()) << name;
        if (destination) EXPECT_THAT(Destination(coward), Near(*destination)) << name;
        EXPECT_EQ(coward.Has<AttackComponent>(), attacks) << name;
        manager.DeleteEntity(coward);
    }
}

TEST_F(EnemyLogics, ACowardThatShootsAtAMinionKeepsItsBandFromTheHeroAndClosesInBeforeItShoots) {
    // A spitter's numbers: it shoots 9 m, and keeps 6 to 9 m off, as far as the hero's engagement range. Kept from
    // the minion that stands by the hero, the band left it 11 m from the hero, shooting at the minion for ever, out of
    // everyone's reach.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 9;
    const Entity minion = Bystander({3, 0, 0});
    const auto spitter = Spitter();
    const Entity coward = Demon({11, 0, 0}, spitter);
    Think();
    EXPECT_EQ(TargetOf(coward), hero) << "The minion is in its reach, but past the minions' range it takes none on.";
    ASSERT_TRUE(coward.Has<NavigationComponent>()) << "11 m from the hero, it closes in.";
    EXPECT_THAT(Destination(coward), Near(Vector3{}));
    EXPECT_FALSE(coward.Has<AttackComponent>()) << "A strike would hold it where it stands.";

    coward.Get<PlacementComponent>().position = {6.5f, 0, 0};
    Think();
    EXPECT_FALSE(coward.Has<NavigationComponent>()) << "Within the band, it stands.";
    EXPECT_TRUE(coward.Has<AttackComponent>());
    EXPECT_EQ(TargetOf(coward), minion);
}

struct ReachCase {
    const char* name;
    float minRange;
    float maxRange;
    float at;
    bool closesIn;
};

TEST_F(EnemyLogics, ACowardKeepsWithinTheArmysReachOfTheHeroThoughItsBandReachesToTheEngagementRange) {
    // A sword or a zombie goes for what comes within 7 m of it, and stands a step or two off the hero. At 8.5 m,
    // within a spitter's band and the hero's engagement range of 9 m, a spitter stood beyond the reach of every minion
    // on the hero's other side, and once those on its own side had fallen, of all but the archers: the last wave of a
    // stage waited half a minute for a few spitters while they wore the hero down.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 9;
    const ReachCase cases[] = {
        {"a spitter at the edge of the engagement range closes in", 6, 9, 8.5f, true},
        {"a spitter within the army's reach stands", 6, 9, 6.8f, false},
        {"a summoner that keeps 7 to 11 m off comes to 7 m", 7, 11, 8, true},
        {"a summoner 6.5 m off stands, its band drawn in to a metre", 7, 11, 6.5f, false},
    };
    for (const auto& [name, minRange, maxRange, at, closesIn] : cases) {
        const auto logic = Make<CowardEnemyLogicDefinition>();
        logic->MinRange = minRange;
        logic->MaxRange = maxRange;
        const Entity coward = Demon({0, 0, at}, EnemyOf(logic, [](auto& enemy) { enemy.AttackRange = 9; }));
        Think();
        EXPECT_EQ(coward.Has<NavigationComponent>(), closesIn) << name;
        if (closesIn && coward.Has<NavigationComponent>()) {
            EXPECT_THAT(Destination(coward), Near(Vector3{})) << name << ": to the hero, the screen unknown.";
        }
        EXPECT_EQ(coward.Has<AttackComponent>(), !closesIn) << name;
        manager.DeleteEntity(coward);
    }
}

TEST_F(EnemyLogics, ACowardThatStandsOutOfItsOwnReachIsHeldWhereItStandsAsAStrikeHoldsIt) {
    // A cultist's numbers: it keeps 6 to 7 m off and never comes within its 1.1 m of reach. Standing in its band with
    // neither a walk nor a movement, it was pushed off its place by the crowd while its placement, which only those
    // keep, stayed behind: the archers shot at where it no longer stood, and the wave before the pause waited over
    // two minutes for it. A standing movement has the movement system hold its body to its placement.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 9;
    const auto logic = Make<CowardEnemyLogicDefinition>();
    logic->MinRange = 7;
    logic->MaxRange = 11;
    const Entity coward = Demon({0, 0, 6.5f}, EnemyOf(logic, [](auto& enemy) { enemy.AttackRange = 1.1f; }));
    Think();
    EXPECT_FALSE(coward.Has<NavigationComponent>());
    EXPECT_FALSE(coward.Has<AttackComponent>());
    ASSERT_TRUE(coward.Has<MovementComponent>()) << "Nothing would keep its placement where its body stands.";
    EXPECT_THAT(coward.Get<MovementComponent>().velocity, Near(Vector3{}));

    coward.Get<PlacementComponent>().position = {0, 0, 12};
    Think();
    EXPECT_TRUE(coward.Has<NavigationComponent>()) << "Too far, it walks again.";
}

enum class Doing { Nothing, Calls, Shoots, CallsAndShoots };

struct RageCase {
    const char* name;
    bool abilityOnly;
    float attackRange;
    Doing action;
    bool comes;
};

TEST_F(EnemyLogics, AKeepAwayDemonThatOnlyCallsComesAtTheHeroWhileItRagesForTheLastDemonsAndOneThatShootsKeepsItsBand) {
    // A cultist's numbers, as the last test's, and those of ones that shoot. On chapter 2's first stage four to twelve
    // cultists stood 6 to 7.4 m off a hero who stood still, raging before the pause with only its circling wraiths and
    // an archer or two left, and the wave waited for them for ever: the director lets none of their imps be called
    // then, and nothing reached them. A keep-away demon strikes what comes within its reach, whether its kind is
    // marked to act only or not, so that one whose reach spans its band shoots from it.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 9;
    const auto summon = [] {
        const auto action = Make<SpawnEnemySpecialActionDefinition>();
        action->AbilityCooldown = 7;
        action->SpawnAmount = 3;
        return action;
    };
    // A warlock's bolts, which reach no one from here.
    const auto bolts = [] {
        const auto action = Make<ShootSpecialActionDefinition>();
        action->MaxAttackRange = 1;
        return action;
    };
    const RageCase cases[] = {
        {"a cultist, that only calls", true, 1.1f, Doing::Calls, true},
        {"a gazer, that spits", false, 9, Doing::Nothing, false},
        {"a warlock, whose action shoots", true, 1.1f, Doing::Shoots, false},
        {"one whose action calls and shoots", true, 1.1f, Doing::CallsAndShoots, false},
        {"one marked to act only, with no action", true, 1.1f, Doing::Nothing, true},
        {"a caller not marked to act only", false, 1.1f, Doing::Calls, true},
        {"a caller whose strike reaches across its band", true, 9, Doing::Calls, false},
    };
    for (const auto& [name, abilityOnly, attackRange, doing, comes] : cases) {
        const auto logic = Make<CowardEnemyLogicDefinition>();
        logic->MinRange = 7;
        logic->MaxRange = 11;
        const Entity demon = Demon({0, 0, 6.5f}, EnemyOf(logic, [&](auto& enemy) {
                                       enemy.AttackRange = attackRange;
                                       enemy.AbilityOnly = abilityOnly;
                                       if (doing == Doing::Calls) enemy.SpecialAction = summon();
                                       if (doing == Doing::Shoots) enemy.SpecialAction = bolts();
                                       if (doing == Doing::CallsAndShoots) {
                                           const auto both = Make<MultipleSpecialActionDefinition>();
                                           both->ActionDefinitions = {summon(), bolts()};
                                           enemy.SpecialAction = both;
                                       }
                                   }));
        // A new unit waits one cooldown before its action.
        Think();
        EXPECT_FALSE(demon.Has<NavigationComponent>()) << name << ": within its band, it stands while the waves run.";

        hero.Get<PlayerBehaviourComponent>().stats->BerserkOn = true;
        EndAttack(demon);
        Think();
        EXPECT_EQ(demon.Has<NavigationComponent>(), comes) << name;
        if (comes && demon.Has<NavigationComponent>()) EXPECT_THAT(Destination(demon), Near(Vector3{})) << name;

        hero.Get<PlayerBehaviourComponent>().stats->BerserkOn = false;
        EndAttack(demon);
        Think();
        EXPECT_FALSE(demon.Has<NavigationComponent>()) << name << ": the rage over, it keeps its band again.";
        manager.DeleteEntity(demon);
    }
}

TEST_F(EnemyLogics, ACultistThatCameAtTheRagingHeroStrikesItOnceWithinItsReach) {
    // A keep-away demon strikes what comes within its reach, a cultist as any other: come to the hero's feet, it
    // strikes there, as every demon that comes at the hero does, where it had stood by the hero doing nothing.
    const auto logic = Make<CowardEnemyLogicDefinition>();
    logic->MinRange = 7;
    logic->MaxRange = 11;
    const Entity cultist = Demon({0, 0, 1}, EnemyOf(logic, [](auto& enemy) {
                                     enemy.AttackRange = 1.1f;
                                     enemy.AbilityOnly = true;
                                     const auto summon = Make<SpawnEnemySpecialActionDefinition>();
                                     summon->AbilityCooldown = 7;
                                     enemy.SpecialAction = summon;
                                 }));
    hero.Get<PlayerBehaviourComponent>().stats->BerserkOn = true;
    Think();
    ASSERT_TRUE(cultist.Has<AttackComponent>());
    EXPECT_EQ(TargetOf(cultist), hero);
    EXPECT_FALSE(cultist.Has<NavigationComponent>()) << "It stands to strike.";
}

/// A screen narrower than it is tall about the hero at the origin, its sides 4 m off and its top and bottom 10 m and
/// 7 m, as an upright window shows the ground at the close zoom.
constexpr ScreenFootprint::Corners UprightScreen{{{-4, -7}, {-4, 10}, {4, 10}, {4, -7}}};

struct ScreenCase {
    const char* name;
    Vector3 at;
    ScreenFootprint::Corners screen;
    bool moves;
    bool attacks;
    /// Whether its walk to its place is under way.
    bool walking = false;
};

TEST_F(EnemyLogics, ACowardChoosesItsPlaceWithinItsBandWhereTheScreenShowsIt) {
    // A spitter's numbers, as the last test's. Off the screen it shot at the army unseen, 6 to 9 m off to the side of a
    // hero whose screen shows 4 m to each side.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 9;
    // A sliver of a screen that shows none of the band.
    constexpr ScreenFootprint::Corners sliver{{{-3, -4}, {-3, 5}, {3, 5}, {3, -4}}};
    const ScreenCase cases[] = {
        {"within the band, off the side of the screen, it walks on before it shoots",
         {6.5f, 0, 0},
         UprightScreen,
         true,
         false},
        {"within the band and on the screen, it stands and shoots", {0, 0, 6.5f}, UprightScreen, false, true},
        {"too near, while its strike cools down, it backs off onto the screen", {2, 0, 0}, UprightScreen, true, false},
        {"too far, it closes in onto the screen", {14, 0, 3}, UprightScreen, true, false},
        {"at its place just past the band's end, where a walk from afar stops short of it, it stands and shoots",
         {0, 0, 7.05f},
         UprightScreen,
         false,
         true},
        {"past its place by more than a walk stops short, on its way, it walks on",
         {0, 0, 7.6f},
         UprightScreen,
         true,
         false,
         true},
        {"where its walk ended a body's breadth from its place, which the mesh or the crowd kept it off, it stands and "
         "shoots",
         {0, 0, 7.6f},
         UprightScreen,
         false,
         true},
        {"farther from its place than a body's breadth, it walks on", {0, 0, 8.4f}, UprightScreen, true, false},
        {"off a screen that shows none of its band, it comes as near as the screen shows",
         {7, 0, 0},
         sliver,
         true,
         false},
    };
    const auto spitter = Spitter();
    for (const auto& [name, at, screen, moves, attacks, walking] : cases) {
        footprint->Show(screen);
        const Entity coward = Demon(at, spitter);
        if (walking) coward.Add(NavigationComponent{.destination = {0, 0, 6.85f}});
        // A strike stops it where it stands.
        if (Vector3(at).Length() < 6) coward.Get<EnemyBehaviourComponent>().attackCooldown = 1;
        Think();
        EXPECT_EQ(coward.Has<AttackComponent>(), attacks) << name;
        ASSERT_EQ(coward.Has<NavigationComponent>(), moves) << name;
        if (moves) {
            const Vector3 place = Destination(coward);
            EXPECT_TRUE(footprint->Contains(place)) << name << ": " << place.x << ", " << place.z;
            // As far off as the screen allows, with room about it, where it shows none of the band: 4 m ahead.
            const float least = screen == sliver ? 3.9f : 6;
            EXPECT_TRUE(place.Length() >= least && place.Length() <= 7) << name << ": " << place.Length() << " m off.";
        }
        manager.DeleteEntity(coward);
    }
}

TEST_F(EnemyLogics, ACowardChoosesAPlaceThatNoOtherDemonStandsAt) {
    // Two gazers came in to one place: the first stood there, and the second walked for ever a metre from it, where the
    // first one's body kept it, never to shoot.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 9;
    footprint->Show(UprightScreen);
    const auto spitter = Spitter();
    const Entity first = Demon({14, 0, 3}, spitter);
    Think();
    ASSERT_TRUE(first.Has<NavigationComponent>());
    const Vector3 place = Destination(first);
    first.Get<PlacementComponent>().position = place;
    Think();
    ASSERT_FALSE(first.Has<NavigationComponent>()) << "At its place, it stands.";

    const Entity second = Demon({14, 0, 3}, spitter);
    Think();
    ASSERT_TRUE(second.Has<NavigationComponent>());
    const Vector3 other = Destination(second);
    EXPECT_GT(Vector3::Distance(other, place), 0.75f) << "The place where the first stands is taken.";
    EXPECT_TRUE(footprint->Contains(other)) << other.x << ", " << other.z;
    EXPECT_TRUE(other.Length() >= 6 && other.Length() <= 7) << other.Length() << " m off.";

    // A demon that walks by leaves the place free.
    manager.DeleteEntity(first);
    manager.DeleteEntity(second);
    const Entity walker = Demon(place, EnemyOf(Make<DefaultEnemyLogicDefinition>()));
    Think();
    ASSERT_TRUE(walker.Has<NavigationComponent>());
    const Entity third = Demon({14, 0, 3}, spitter);
    Think();
    ASSERT_TRUE(third.Has<NavigationComponent>());
    EXPECT_THAT(Destination(third), Near(place));
}

TEST_F(EnemyLogics, AnEnemyOfSpecialActionsOnlyActsOnlyWhereTheScreenShowsIt) {
    footprint->Show(UprightScreen);
    // In its reach of 6 m, off the side of the screen.
    const Entity sentry = Demon({5.5f, 0, 0}, Sentry());
    const auto& action = sentry.Get<UnitSpecialActionComponent>();
    Think();
    ASSERT_TRUE(sentry.Has<NavigationComponent>());
    const Vector3 place = Destination(sentry);
    EXPECT_TRUE(footprint->Contains(place)) << place.x << ", " << place.z;
    EXPECT_LT(place.Length(), 6) << "Within its reach of the hero.";
    EXPECT_FALSE(action.actionLogic->IsInProgress(world.Scheduler.TotalTime(), *action.data));

    sentry.Get<PlacementComponent>().position = place;
    Think();
    EXPECT_FALSE(sentry.Has<NavigationComponent>()) << "There, it stops.";
    EXPECT_TRUE(action.actionLogic->IsInProgress(world.Scheduler.TotalTime(), *action.data));
}

TEST_F(EnemyLogics, ABulldozerRestsWhileItsCooldownRunsAndThenChargesThroughTheHero) {
    const Entity bulldozer = Demon({10, 0, 0}, EnemyOf(Make<BulldozerEnemyLogicDefinition>(), [](auto& enemy) {
                                       const auto rest = Make<CooldownSpecialActionDefinition>();
                                       rest->CooldownTime = 3;
                                       enemy.SpecialAction = rest;
                                   }));
    // Steps until it sets off.
    const auto rest = [&] {
        int steps = 0;
        for (; steps < 30 && !bulldozer.Has<NavigationComponent>(); ++steps) Think();
        return steps;
    };
    // One step to start its rest, and three seconds of it, give or take the rounding of the clock.
    const int firstRest = rest();
    EXPECT_GE(firstRest, 16);
    EXPECT_LE(firstRest, 17);
    EXPECT_THAT(Destination(bulldozer), Near(Vector3{-5, 0, 0})) << "Half as far again as the hero.";
    EXPECT_EQ(bulldozer.Get<DamagingComponent>().damage, 5);

    Think(3);
    EXPECT_TRUE(bulldozer.Has<NavigationComponent>()) << "Nothing else while it charges.";
    // It arrives.
    bulldozer.Remove<NavigationComponent>();
    bulldozer.Get<PlacementComponent>().position = {-5, 0, 0};
    const int secondRest = rest();
    EXPECT_GE(secondRest, 16);
    EXPECT_LE(secondRest, 17);
    EXPECT_THAT(Destination(bulldozer), Near(Vector3{2.5f, 0, 0}));
}

TEST_F(EnemyLogics, AGhostHomesOnItsTargetOffTheMesh) {
    const Entity ghost = Demon({5, 0, 0}, EnemyOf(Make<GhostEnemyLogicDefinition>()));
    Think();
    EXPECT_THAT(ghost.Get<MovementComponent>().velocity, Near(Vector3::Left));
    const auto& follow = ghost.Get<FollowTargetComponent>();
    EXPECT_EQ(follow.Speed, 3);
    EXPECT_FLOAT_EQ(follow.TargetDistance, 0.9f);
    EXPECT_EQ(TargetOf(ghost), hero);
    EXPECT_FALSE(ghost.Has<NavigationComponent>());
    EXPECT_FALSE(AgentOf(ghost)->IsOnMesh()) << "Its agent is off.";
    EXPECT_TRUE(ghost.Get<EnemyBehaviourComponent>().isOnNavmesh) << "It is over the ground all the same.";
    EXPECT_THAT(States(ghost), ElementsAre("state 1"));
}

TEST_F(EnemyLogics, AGhostIsOverTheMeshWhereTheMeshsNearestPointLiesWithinATenthOfAMetre) {
    // From the middle of the 60 m ground out past its edge, beyond the hero's reach of 50 m and on to where no ground
    // lies within that reach of the ghost either: there the nearest point is the ghost's own place.
    const auto kind = EnemyOf(Make<GhostEnemyLogicDefinition>());
    for (const float x :
         {0.0f, 29.0f, 29.7f, 29.9f, 30.1f, 30.5f, 31.5f, 33.0f, 45.0f, 49.9f, 50.1f, 60.0f, 79.0f, 81.0f, 120.0f}) {
        const Vector3 at{x, 0, 0};
        const bool over = Vector3::DistanceSquared(at, Navigation::NearestPoint(at, 50).value_or(at)) < 0.01f;
        if (x == 0 || x == 120) EXPECT_TRUE(over) << x;
        if (x == 45 || x == 60) EXPECT_FALSE(over) << x;
        const Entity ghost = Demon(at, kind);
        Think();
        EXPECT_EQ(ghost.Get<EnemyBehaviourComponent>().isOnNavmesh, over) << x;
        manager.DeleteEntity(ghost);
    }
}

struct StraightCase {
    const char* name;
    Vector3 at;
    Vector3 heading;
    bool dropped;
    bool screenKnown = true;
};

TEST_F(EnemyLogics, AStraightFlyingGhostCrossesTheFieldAndIsLetGoPastTheHeroOutOfTheArmysReachAndOffTheScreen) {
    configuration->MaxEnemyDistance = 20;
    // The minions take on the demons within 9 m of the hero.
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = 9;
    const auto logic = Make<GhostEnemyLogicDefinition>();
    logic->MovesInStraightLine = true;
    const StraightCase cases[] = {
        {"far and past the hero", {0, 0, -25}, Vector3::Back, true},
        {"far but on its way to the hero", {0, 0, -25}, Vector3::Forward, false},
        {"past the hero and out of the army's reach", {0, 0, -10}, Vector3::Back, true},
        {"flying off alongside, out of reach", {20, 0, 3}, Vector3::Forward, true},
        {"past the hero within the army's reach", {0, 0, -8}, Vector3::Back, false},
        {"on its way to the hero, out of reach", {0, 0, -10}, Vector3::Forward, false},
        {"past the hero and out of the army's reach, where the screen shows it", {0, 0, 9.5f}, Vector3::Forward, false},
        {"past the hero and out of the army's reach, the screen not known", {0, 0, -10}, Vector3::Back, false, false},
        {"farther behind than a demon may lag, the screen not known", {0, 0, -25}, Vector3::Back, true, false},
    };
    for (const auto& [name, at, heading, dropped, screenKnown] : cases) {
        screenKnown ? footprint->Show(UprightScreen) : footprint->Forget();
        const Entity ghost = Demon(at, EnemyOf(logic));
        ghost.Get<PlacementComponent>().orientation = heading;
        Think();
        EXPECT_THAT(ghost.Get<MovementComponent>().velocity, Near(heading * 3)) << name;
        EXPECT_FALSE(ghost.Has<AttackComponent>()) << name;
        EXPECT_EQ(ghost.Has<DamageSufferedComponent>(), dropped) << name;
        if (dropped) {
            EXPECT_EQ(ghost.Get<DamageSufferedComponent>().damageSuffered, 10) << name;
            const auto& loot = ghost.Get<LimitLootComponent>();
            EXPECT_TRUE(loot.doesntCountAsKill) << name;
            EXPECT_TRUE(loot.allowedLoot == DropTypeSet()) << name << ": nothing drops.";
        }
        manager.DeleteEntity(ghost);
    }
}

TEST_F(EnemyLogics, AnEnemyOfSpecialActionsOnlyTurnsToTheHeroUntilItsActionStarts) {
    const Entity caster = Demon({5, 0, 0}, Sentry());
    Think();
    EXPECT_THAT(caster.Get<PlacementComponent>().orientation, Near(Vector3::Left));
    EXPECT_EQ(caster.Get<MovementComponent>().velocity, Vector3::Zero);
    const auto& action = caster.Get<UnitSpecialActionComponent>();
    EXPECT_TRUE(action.actionLogic->IsInProgress(world.Scheduler.TotalTime(), *action.data));
    EXPECT_THAT(States(caster), ElementsAre("state 0"));

    hero.Get<PlacementComponent>().position = {5, 0, 5};
    Think();
    EXPECT_THAT(caster.Get<PlacementComponent>().orientation, Near(Vector3::Left)) << "Busy, it turns no more.";
    EXPECT_FALSE(caster.Has<NavigationComponent>());
    EXPECT_FALSE(caster.Has<AttackComponent>());
}

TEST_F(EnemyLogics, AnEnemyOfSpecialActionsOnlyWalksUpToTheHeroBeforeItActs) {
    // A sentry that stood where it came out of the ground, 20 m off, never acted nor was reached, and the pause that
    // waited for it waited for ever.
    const Entity sentry = Demon({20, 0, 0}, Sentry());
    const auto& action = sentry.Get<UnitSpecialActionComponent>();
    for (int step = 0; step < 3; ++step) {
        Think();
        ASSERT_TRUE(sentry.Has<NavigationComponent>()) << step;
        EXPECT_THAT(Destination(sentry), Near(Vector3{})) << step;
        EXPECT_FALSE(action.actionLogic->IsInProgress(world.Scheduler.TotalTime(), *action.data)) << step;
    }
    EXPECT_THAT(sentry.Get<PlacementComponent>().orientation, Near(Vector3::Left)) << "It faces the hero.";

    sentry.Get<PlacementComponent>().position = {5.5f, 0, 0};
    Think();
    EXPECT_FALSE(sentry.Has<NavigationComponent>()) << "In reach, it stops.";
    EXPECT_TRUE(action.actionLogic->IsInProgress(world.Scheduler.TotalTime(), *action.data));
}

}  // namespace
}  // namespace Tarnwick::BattleTests
