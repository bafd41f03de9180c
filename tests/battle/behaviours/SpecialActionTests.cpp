// The special actions on their own clocks: when each can be used, how long it keeps its unit busy, and what it leaves
// behind it. A test drives an action as the battle does: its update first in a frame, then the question of its use.
#include "LogicFixture.h"
#include "battle/director/ISpawnGate.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "platform/navigation/NavigationAgent.h"
#include "support/allocations/AllocationCount.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::ElementsAre;

// Each test builds one special action from a definition, hangs it on a unit and steps the battle's
// clock to see when it is busy, when it can be used and what it does to the world. Give returns a
// Use, which ties together the action, its unit and that unit's data; Frame moves the world first
// and may then use the action; Look turns the outcome into one letter, so that a whole run reads
// as a string. Effects are read from the factory's log of calls, from the unit's animator states
// and from the components left on the units. Lengths of time and distances are chosen so that the
// expected frame can be worked out by hand.
class ClosedGate final : public ISpawnGate {
public:
    bool IsSpawnAllowed() const override { return false; }
};

// GoogleTest makes a new fixture object for each test, so clock, log and hero start afresh;
// GlobalRandom is global, which is why the blink's helper seeds it.
class SpecialActions : public LogicFixture {
protected:
    SpecialActions() { hero = Hero(); }

    /// One unit's use of an action.
    struct Use {
        Ref<IUnitSpecialAction> action;
        Entity unit;
        // The action's memory of this one unit. It is passed into the calls instead of being kept
        // in the action, so one action can serve many units, as the wave of eight does further
        // down.
        Ref<Object> data;

        bool IsBusy(float now) const { return action->IsInProgress(now, *data); }
        bool CanBeUsed(float now) const { return action->CanBeUsed(now, unit, *data); }
    };

    /// The special action system updates it from now on.
    Use Give(const Ref<IUnitSpecialActionDefinition>& definition, Entity unit) {
        const auto action = registry.Resolve<IUnitSpecialActionFactory>()->Create(definition);
        unit.Add(UnitSpecialActionComponent(action));
        // The data is taken from the component that the unit now holds, so the test reads the same
        // object that the battle's update changes.
        return {action, unit, unit.Get<UnitSpecialActionComponent>().data};
    }
    /// A demon that thinks nothing, with a visual whose agent stands on the ground.
    Entity Caster(Vector3 position, Vector3 facing = Vector3::Forward) {
        const Entity demon = SpawnEnemy(position);
        demon.Get<PlacementComponent>().orientation = facing;
        // At 1 the scaling leaves a definition's multipliers as they are; the summoner's test sets
        // 2 to see them doubled.
        demon.Get<EnemyBehaviourComponent>().scalingMultiplier = 1;
        GiveAgent(demon);
        return demon;
    }
    /// A warlock's blink, into a ring 5 to 9 m round the hero, with the screen showing `shown` of the ground.
    Ref<TeleportSpecialActionDefinition> WarlockBlink(const ScreenFootprint::Corners& shown) {
        // Landing places are drawn from the global stream, so a fixed seed makes each run draw the
        // same ones.
        GlobalRandom.Seed(63);
        footprint->Show(shown);
        const auto blink = Make<TeleportSpecialActionDefinition>();
        blink->ChargeDuration = 0.5f;
        // Above the ring's outer 9 m, so a caster that has landed in the ring is still nearer to
        // the hero than this.
        blink->MaxDistanceToPlayer = 22;
        blink->MinDistance = 5;
        blink->MaxDistance = 9;
        blink->TeleportAwayVisualKey = "Vanish";
        blink->TeleportHereVisualKey = "vanish_effect";
        return blink;
    }
    float Now() const { return world.Scheduler.TotalTime(); }
    /// One frame: the action goes on, and is then used if it can be and `wanted` says so.
    void Frame(const Use& use, float seconds, bool wanted = false) {
        Step(seconds);
        // The use comes after the step, so the action's first update with it falls in the next
        // frame: used at second 10 in frames of a second, it is first updated at 11.
        if (wanted && use.CanBeUsed(Now())) use.action->Use(use.unit, Now(), *use.data);
    }
    /// Busy, usable, or neither.
    char Look(const Use& use) const { return use.IsBusy(Now()) ? 'b' : use.CanBeUsed(Now()) ? 'u' : '-'; }
    // The log grows through a test and is not emptied here, so a caller that wants only new calls
    // clears it first or compares with an earlier count.
    int32_t CallsStartingWith(std::string_view prefix) const {
        return static_cast<int32_t>(
            std::ranges::count_if(factory->Calls, [&](const std::string& call) { return call.starts_with(prefix); }));
    }

    Entity hero;
};

TEST_F(SpecialActions, ATimedActionChargesTakesEffectCalmsAndCoolsDownOnItsClock) {
    // The action names its blast by the key 7, so the tables need a row under that key.
    tables.Add<AoeDefinition>(7, "Blast")->Radius = 1;
    const auto blast = Make<AoeSpecialActionDefinition>();
    blast->ChargeDuration = 1;
    blast->CalmingDuration = 2;
    blast->Cooldown = 3;
    blast->Definition = 7;
    blast->Target = AoeTarget::Player;
    blast->Animation = SpecialActionAnimation::SpecialAction2;
    const Use use = Give(blast, Caster({4, 0, 0}));

    std::string timeline;
    int32_t blastAt = 0;
    for (int32_t second = 1; second <= 16; ++second) {
        // It is usable from second 4 but used only at 10, which shows that readiness lasts until
        // it is taken up. Charge 1 and calming 2 keep it busy until 13, and the cooldown of 3 ends
        // at 16, the last letter.
        Frame(use, 1, second == 10);
        timeline += Look(use);
        // Keeps the first second with a blast in the log; the count checked below shows that no
        // second one followed.
        if (blastAt == 0 && CallsStartingWith("area") > 0) blastAt = second;
    }
    EXPECT_EQ(timeline, "---uuuuuubbb---u") << "A new unit waits one cooldown; a use at 10 is busy until 13.";
    EXPECT_EQ(blastAt, 11);
    EXPECT_EQ(CallsStartingWith("area"), 1);
    EXPECT_THAT(factory->Calls.back(), testing::EndsWith(" 0 0")) << "It lands where the hero stands.";
    // Reading the states also empties them: the later check finds only the 9 and 0 of the
    // cancelled use, not this 9 again.
    EXPECT_THAT(States(use.unit), ElementsAre("state 9"));

    // Cancelled in its charge, it stands idle and may start again as soon as that charge would have ended.
    use.action->Use(use.unit, Now(), *use.data);
    // Used at 16 and cancelled at once, it is ready at 17, the end of its 1 s charge. A use that
    // ran its course would have held it until 22: 1 of charge, 2 of calming and 3 of cooldown.
    use.action->Cancel(use.unit, *use.data);
    EXPECT_EQ(Look(use), '-');
    Frame(use, 1);
    EXPECT_EQ(Look(use), 'u');
    EXPECT_THAT(States(use.unit), ElementsAre("state 9", "state 0"));
}

TEST_F(SpecialActions, ATeleportLandsInItsRingWhereTheScreenShowsIt) {
    // A warlock's ring, 5 to 9 m round the hero, of which an upright screen at the close zoom shows only the stretches
    // ahead and behind: a third of it. Landing anywhere in the ring, it often shot at the army from off the screen.
    const auto blink = WarlockBlink({{{-3.5f, -7}, {-3.5f, 10}, {3.5f, 10}, {3.5f, -7}}});
    blink->CalmingDuration = 0.5f;
    const Use use = Give(blink, Caster({0, 0, 7}));
    int32_t landings = 0;
    for (int32_t frame = 0; frame < 400; ++frame) {
        const Vector3 before = use.unit.Get<PlacementComponent>().position;
        // Asked for in each frame, the blink is used again as soon as it can be, which gives as
        // many landings as the time allows.
        Frame(use, 0.25f, true);
        const Vector3 after = use.unit.Get<PlacementComponent>().position;
        // A change of place is the sign of a landing; frames of charging, calming or waiting leave
        // the position exactly as it was.
        if (after == before) continue;
        ++landings;
        EXPECT_TRUE(footprint->Contains(after)) << "Landing " << landings << " at " << after.x << ", " << after.z;
        // The hero stands at the origin, so the length of the position is the distance to the
        // hero. The check below leaves 0.1 m of slack at either edge of the ring.
        const float off = after.Length();
        EXPECT_TRUE(off >= 4.9f && off <= 9.1f) << "Landing " << landings << " " << off << " m off.";
    }
    // 400 frames of 0.25 s make 100 s, and a blink takes at least 1 s of charge and calming. 40 is
    // well below that ceiling but enough to make a landing off the screen likely to show.
    EXPECT_GE(landings, 40);
}

TEST_F(SpecialActions, ATeleportThatLandsInItsRingDrawsNothingMoreOfTheSharedChance) {
    // The screen shows the whole ring, so that the ring's first draw lands: the elite's spot, which it only falls back
    // on, was drawn at every blink all the same, and the battle's chance then went by it.
    const auto blink = WarlockBlink({{{-20, -20}, {-20, 20}, {20, 20}, {20, -20}}});
    const Use use = Give(blink, Caster({0, 0, 7}));
    for (int32_t frame = 0; frame < 40; ++frame) {
        // The stream is copied before each frame, since it is not known beforehand in which one
        // the blink lands.
        const RandomStream before = GlobalRandom;
        const Vector3 from = use.unit.Get<PlacementComponent>().position;
        Frame(use, 0.25f, true);
        if (use.unit.Get<PlacementComponent>().position == from) continue;

        // A new helper's ring stands as the battle's did before its first blink: the same draws find the same place.
        RandomStream blinked = GlobalRandom;
        // Winds the shared stream back to before the blink, while the copy above keeps where the
        // blink left it. Both are needed: one to repeat the draws, the other to compare with.
        GlobalRandom = before;
        const auto fresh = NewComponent<NavMeshHelper>();
        Vector3 inRing;
        ASSERT_TRUE(fresh->TryGetBossTeleportPosition({}, 5, 9, blink->MinEdgeDistance, inRing));
        // Compared exactly: the same draws from the same start must give the same place to the
        // last bit.
        EXPECT_EQ(inRing, use.unit.Get<PlacementComponent>().position);
        // Had the blink drawn even one number more than the ring needs, the two streams would be
        // out of step here and the next values would differ.
        for (int32_t next = 0; next < 4; ++next) {
            EXPECT_EQ(blinked.Value(), GlobalRandom.Value()) << "Draw " << next << " after the blink.";
        }
        // Only the first landing can be compared, because a new helper matches the battle's helper
        // only until that one has been used.
        return;
    }
    // Without this, a blink that never landed in the 40 frames, 10 s, would let the test pass with
    // nothing checked.
    FAIL() << "The blink never landed.";
}

TEST_F(SpecialActions, ACooldownGivesOneUseUntilSomebodyCancelsIt) {
    const auto rest = Make<CooldownSpecialActionDefinition>();
    rest->CooldownTime = 2;
    const Use use = Give(rest, Caster({4, 0, 0}));
    EXPECT_EQ(use.action->Id(), "cooldown");

    std::string timeline;
    for (int32_t second = 1; second <= 5; ++second) {
        // Asked for in each frame: it is used at 1, busy at 1 and 2, and over at 3. Were it usable
        // again by itself, the letters after that would turn back to b.
        Frame(use, 1, true);
        timeline += Look(use);
    }
    EXPECT_EQ(timeline, "bb---");
    // Cancelling clears the spent use at once, without a further frame.
    use.action->Cancel(use.unit, *use.data);
    EXPECT_EQ(Look(use), 'u');
}

TEST_F(SpecialActions, ASetOfActionsTakesItsMembersInTurnOrTheFirstThatCanBeUsed) {
    for (const bool cycle : {true, false}) {
        const auto set = Make<MultipleSpecialActionDefinition>();
        set->Cycle = cycle;
        for (const auto slot : {SpecialActionAnimation::SpecialAction1, SpecialActionAnimation::SpecialAction2}) {
            const auto hit = Make<BaseAttackSpecialActionDefinition>();
            hit->ChargeDuration = 0.5f;
            hit->TargetPlayer = true;
            // The slot tells the two members apart in the animator's states: the first shows as 8,
            // the second as 9.
            hit->Animation = slot;
            set->ActionDefinitions.push_back(hit);
        }
        const Use use = Give(set, Caster({4, 0, 0}));
        // Each use is over within the second of frames after it.
        for (int32_t second = 1; second <= 4; ++second) {
            // The first frame takes the use and the 60 after it last a second, twice the 0.5 s
            // charge. So the first member is free again each time, and a set that does not cycle
            // takes it every time.
            Frame(use, 1.0f / 60, true);
            for (int32_t frame = 0; frame < 60; ++frame) Frame(use, 1.0f / 60);
        }
        // Both arms list four strings because the conditional needs one matcher type, and that
        // type depends on the number of elements.
        const auto uses = cycle ? ElementsAre("state 8", "state 9", "state 8", "state 9")
                                : ElementsAre("state 8", "state 8", "state 8", "state 8");
        EXPECT_THAT(States(use.unit), uses) << cycle;
        // Removed so that the first pass leaves no unit behind that would go on being updated in
        // the second.
        manager.DeleteEntity(use.unit);
    }
}

// Every demon of a wave has its own data of its kind's actions, made in the frame that it comes onto the field.
TEST_F(SpecialActions, EachUnitsDataOfASetOfActionsIsMadeAndDroppedWithoutTheHeap) {
    const auto set = Make<MultipleSpecialActionDefinition>();
    set->ActionDefinitions = {Make<CooldownSpecialActionDefinition>(), Make<BaseAttackSpecialActionDefinition>()};
    const auto action = registry.Resolve<IUnitSpecialActionFactory>()->Create(set);
    const auto round = [&] {
        // The array and its optionals live on the stack and are destroyed at the end of each
        // round, so any allocation counted comes from the components and their data.
        std::array<std::optional<UnitSpecialActionComponent>, 8> wave;
        for (auto& demon : wave) demon.emplace(action);
    };
    // The first round is not counted, as it may have to fetch memory that later rounds use again.
    // The 20 rounds after it make and drop 160 components.
    round();
    const int64_t before = AllocationCount();
    for (int32_t wave = 0; wave < 20; ++wave) round();
    EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(SpecialActions, ASummonerHandsItsSummonsToTheDirectorUnlessTheDirectorRefuses) {
    const auto summon = Make<SpawnEnemySpecialActionDefinition>();
    summon->AbilityCooldown = 2;
    summon->ChargingDuration = 1;
    summon->SpawningDuration = 1;
    summon->SpawnAmount = 3;
    summon->SpawnDistance = 2;
    summon->EnemyToSpawn = 42;
    summon->AttackScaleMultiplier = 0.5f;
    summon->HealthScaleMultiplier = 1.5f;
    summon->SpawnStyle = SpawnPattern::Front;
    summon->Animation = SpecialActionAnimation::SpecialAction3;
    const Use use = Give(summon, Caster({5, 0, 0}));
    // Set after the action was given and still counted: attack becomes 0.5 times 2, which is 1,
    // and health 1.5 times 2, which is 3.
    use.unit.Get<EnemyBehaviourComponent>().scalingMultiplier = 2;
    // A reference to the director's own queue, not a copy, so the sizes checked later include
    // whatever has been added since.
    const auto& queue = manager.GetListFor<GameDirectorStateComponent>().Values().front()->spawnerEnemiesToSpawn;

    std::string timeline;
    for (int32_t second = 1; second <= 6; ++second) {
        Frame(use, 1, second == 3);
        timeline += Look(use);
    }
    EXPECT_EQ(timeline, "--bbb-") << "It charges a second, queues on the next frame, then waits out its spawning.";
    ASSERT_EQ(queue.size(), 3u);
    for (const QueuedEnemySpawn& spawn : queue) {
        EXPECT_EQ(spawn.EnemyId, 42);
        EXPECT_FLOAT_EQ(spawn.AttackMul, 1) << "Its own scaling too.";
        EXPECT_FLOAT_EQ(spawn.HealthMul, 3);
        // The caster stands at x 5 and faces forward, along z, so a distance of 2 puts all three
        // summons at the same spot.
        EXPECT_THAT(spawn.OptionalPlacement->position, Near(Vector3{5, 0, 2})) << "All in front of it.";
    }
    EXPECT_THAT(States(use.unit), ElementsAre("state 10"));

    // Registered after the action was made and used once, the gate still decides the next use.
    registry.Register<ISpawnGate>(Make<ClosedGate>());
    // Two seconds on from the end of the last use at 6, the cooldown of 2 has passed, so it is the
    // gate and not the clock that holds the summons back.
    Frame(use, 2, true);
    EXPECT_EQ(Look(use), '-') << "Refused, it only cools down.";
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_THAT(States(use.unit), testing::IsEmpty());
}

TEST_F(SpecialActions, AMinionSpawnerFillsUpToItsKindsCountAndNeverReplacesTheFallen) {
    const auto kind = MinionKind([](MinionDefinition& minion) {
        minion.Id = 5;
        minion.MaxCount = 3;
        minion.KeepDistanceFromOwner = 2;
    });
    // The spawner knows its minion by the number 5 and finds the kind in the cache. The cache
    // holds the same object as the test, so the higher count set further down reaches it.
    registry.Resolve<IStatsCache>()->Minions[5] = kind;
    const auto spawner = Make<SpawnMinionsSpecialActionDefinition>();
    spawner->MinionToSpawn = 5;
    const Use use = Give(spawner, Spawn({4, 0, 0}).Add(HealthComponent(10, EntityElement{})));

    Frame(use, 0.1f, true);
    // The use is taken at the end of the frame before, so the minions appear in this one.
    Frame(use, 0.1f);
    EXPECT_EQ(CallsStartingWith("minion"), 3);
    for (const std::string& call : factory->Calls) {
        float x = 0;
        float z = 0;
        // Both numbers must be read, so the check also fails if the log holds anything but
        // minions.
        ASSERT_EQ(std::sscanf(call.c_str(), "minion %f %f", &x, &z), 2) << call;
        EXPECT_NEAR(Vector3::Distance({x, 0, z}, {4, 0, 0}), 2, 1e-3f) << call;
    }
    EXPECT_THAT(factory->MinionFacings, testing::Each(testing::Truly(IsFlatDirection)));
    EXPECT_TRUE(use.unit.Has<MinionFormationComponent>());
    EXPECT_FALSE(use.CanBeUsed(Now()));

    // Three have been made already, so a count of 5 leaves room for two.
    kind->MaxCount = 5;
    Frame(use, 0.1f, true);
    Frame(use, 0.1f);
    EXPECT_EQ(CallsStartingWith("minion"), 5) << "Only the two more.";
}

struct ChargeLengthCase {
    const char* name;
    float minDistance;
    float maxDistance;
    // Where the run should end. The caster starts at z -4 with the hero 4 ahead, so half as far
    // again is 6; cut to 5 it ends at z 1, stretched to 8 at z 4.
    Vector3 end;
};

TEST_F(SpecialActions, AnAimedChargeRunsHalfAsFarAgainAsItsVictimWithinItsLengthsAndPutsItsAgentBack) {
    const ChargeLengthCase cases[] = {
        {"cut to its longest", 0, 5, {0, 0, 1}},
        {"stretched to its shortest", 8, 20, {0, 0, 4}},
    };
    for (const auto& [name, minDistance, maxDistance, end] : cases) {
        const auto charge = Make<AimedChargeSpecialActionDefinition>();
        charge->AimingTime = 1;
        charge->LineDrawingTime = 0.5f;
        charge->WindDownTime = 0.2f;
        charge->AbilityCooldown = 2;
        charge->MaxDegreesPerSecond = 90;
        charge->MinDistance = minDistance;
        charge->MaxDistance = maxDistance;
        charge->SpeedAdded = 2;
        // The hero stands 4 ahead of it.
        const Use use = Give(charge, Caster({0, 0, -4}));
        // Held through the whole charge, so that speed and priority are read from the same agent
        // during the run and after it.
        const NavigationAgent& agent = *AgentOf(use.unit);
        ASSERT_EQ(Look(use), 'u') << name << ": it can charge at once.";
        use.action->Use(use.unit, Now(), *use.data);
        // Aiming and drawing the line take 1.5 s, and the loop allows 3. It stops at the first
        // frame of the run, while the raised speed and changed priority can still be seen.
        for (int32_t frame = 0; frame < 30 && !use.unit.Has<NavigationComponent>(); ++frame) Frame(use, 0.1f);
        ASSERT_TRUE(use.unit.Has<NavigationComponent>()) << name;
        EXPECT_THAT(Destination(use.unit), Near(end)) << name;
        EXPECT_TRUE(use.unit.Has<DamagingComponent>()) << name;
        EXPECT_FLOAT_EQ(agent.Speed, 2) << name << ": its own speed, 0, and the speed added.";
        EXPECT_EQ(agent.AvoidancePriority, 10) << name;

        // The limit of 6 s makes a charge that never ends fail the check below instead of hanging
        // the test. At speed 2 the longer run of 8 m needs 4 s, and the wind-down 0.2 s more.
        for (int32_t frame = 0; frame < 60 && use.IsBusy(Now()); ++frame) Frame(use, 0.1f);
        EXPECT_FALSE(use.IsBusy(Now())) << name;
        EXPECT_FALSE(use.unit.Has<NavigationComponent>()) << name;
        EXPECT_FALSE(use.unit.Has<DamagingComponent>()) << name;
        EXPECT_EQ(agent.Speed, 0) << name;
        EXPECT_EQ(agent.AvoidancePriority, 50) << name;
        EXPECT_FALSE(use.CanBeUsed(Now())) << name << ": its cooldown follows.";
        manager.DeleteEntity(use.unit);
    }
}

TEST_F(SpecialActions, AnAimedChargeTurnsToAVictimBehindItNoFasterThanItsRate) {
    const auto charge = Make<AimedChargeSpecialActionDefinition>();
    // Longer than the 2.5 s watched, so the unit is still aiming at the last sample.
    charge->AimingTime = 3;
    charge->MaxDegreesPerSecond = 90;
    charge->MaxDistance = 20;
    const Use use = Give(charge, Caster({0, 0, 4}));
    use.action->Use(use.unit, Now(), *use.data);
    std::vector<float> turned;
    for (int32_t frame = 0; frame < 25; ++frame) {
        Frame(use, 0.1f);
        // The angle has no sign, so it does not matter to which side the unit turns towards a
        // victim exactly behind it.
        turned.push_back(Vector3::Angle(use.unit.Get<PlacementComponent>().orientation, Vector3::Forward));
    }
    EXPECT_NEAR(turned[0], 9, 0.01f) << "A tenth of a second at 90 degrees a second.";
    EXPECT_NEAR(turned[9], 90, 0.01f);
    // The half turn is done at the 20th frame, so this 25th sample also shows that it stops there
    // and does not swing past.
    EXPECT_NEAR(turned[24], 180, 0.01f) << "It faces its victim after two seconds.";
}

TEST_F(SpecialActions, AFireBreathStreamsVolleysAtItsPaceForItsTime) {
    const auto flame = tables.Add<ProjectileDefinition>(9, "Flame");
    flame->BulletCount = 1;
    flame->Speed = 5;
    flame->ProjectileGenerator = Make<ForwardProjectileGeneratorDefinition>();
    const auto breath = Make<FireBreathSpecialActionDefinition>();
    breath->FireRange = 10;
    breath->AimingTime = 0.3f;
    breath->FireTime = 1;
    breath->InnerFireTime = 0.25f;
    breath->AbilityCooldown = 2;
    breath->Projectile = 9;
    const Use use = Give(breath, Caster({5, 0, 0}));
    EXPECT_EQ(use.action->Id(), "firebreath");
    ASSERT_EQ(Look(use), 'u');

    use.action->Use(use.unit, Now(), *use.data);
    Frame(use, 0.1f);
    EXPECT_THAT(use.unit.Get<PlacementComponent>().orientation, Near(Vector3::Left)) << "It turns to the hero.";
    EXPECT_EQ(use.unit.Get<MovementComponent>().velocity, Vector3::Zero);
    for (int32_t frame = 0; frame < 30 && use.IsBusy(Now()); ++frame) Frame(use, 0.1f);
    // The prefix holds the direction as well, so a volley fired any other way than towards the
    // hero is not counted. Volleys are due at 0, 0.25, 0.5 and 0.75 s; a fifth would show that the
    // one at 1 s was let through.
    EXPECT_EQ(CallsStartingWith("shot -90"), 4) << "At once, then after each 0.25 s, for a second.";
    EXPECT_FALSE(use.unit.Has<DamagingComponent>());
    EXPECT_EQ(Look(use), '-');
}

struct PullCase {
    const char* name;
    bool hasProjectile;
    float force;
    // The velocity expected on the hero. The caster stands at x 5 and the hero at 0, so towards
    // the caster is positive x and away from it is negative.
    Vector3 heroPushed;
};

TEST_F(SpecialActions, ATelekineticPullShootsOrElseMovesTheHeroByItsForce) {
    const auto bolt = tables.Add<ProjectileDefinition>(9, "Bolt");
    bolt->BulletCount = 1;
    bolt->ProjectileGenerator = Make<ForwardProjectileGeneratorDefinition>();
    const PullCase cases[] = {
        {"a negative force pulls", false, -4, {4, 0, 0}},
        {"a positive one pushes", false, 4, {-4, 0, 0}},
        {"none does nothing", false, 0, {}},
        {"a projectile is fired instead", true, -4, {}},
    };
    for (const auto& [name, hasProjectile, force, heroPushed] : cases) {
        const auto pull = Make<TelekinesisPullSpecialActionDefinition>();
        pull->FireRange = 10;
        pull->AimingTime = 0.2f;
        pull->FireTime = 0.2f;
        pull->Force = force;
        if (hasProjectile) pull->Projectile = 9;
        // The cases share one hero and one log, so a shove or shot left from the case before would
        // be taken for this one's.
        hero.TryRemove<KnockbackComponent>();
        factory->Calls.clear();
        const Use use = Give(pull, Caster({5, 0, 0}));
        use.action->Use(use.unit, Now(), *use.data);
        for (int32_t frame = 0; frame < 20 && use.IsBusy(Now()); ++frame) Frame(use, 0.1f);
        const auto* shove = hero.TryGet<KnockbackComponent>();
        // No knockback component at all counts as no push, which is what the last two cases
        // expect.
        EXPECT_THAT(shove ? shove->remainingVelocity : Vector3::Zero, Near(heroPushed)) << name;
        EXPECT_EQ(CallsStartingWith("shot"), hasProjectile ? 1 : 0) << name;
        manager.DeleteEntity(use.unit);
    }
}

TEST_F(SpecialActions, ALaserCanStartAtOnceAndStopsWithoutCooldownWhenItsVictimGoesDuringTheCharge) {
    const auto laser = Make<LaserSpecialActionDefinition>();
    laser->ChargeDuration = 1;
    laser->Cooldown = 5;
    laser->MaxRange = 4;
    // The hero is 10 away, beyond the range of 4, so the minion placed at 3 is the one victim
    // within reach.
    const Use use = Give(laser, Caster({0, 0, 10}));
    const Entity victim = SpawnMinion({0, 0, 7}, MinionKind());
    GiveVisual(victim);
    Frame(use, 0.1f);
    ASSERT_EQ(Look(use), 'u') << "A minion 3 away is within its range.";

    use.action->Use(use.unit, Now(), *use.data);
    Frame(use, 0.1f);
    EXPECT_EQ(use.unit.Get<MovementComponent>().velocity, Vector3::Zero);
    // The victim goes after 0.1 s of a 1 s charge, before the laser has fired.
    manager.DeleteEntity(victim);
    Frame(use, 0.1f);
    EXPECT_FALSE(use.IsBusy(Now()));

    const Entity next = SpawnMinion({0, 0, 7}, MinionKind());
    GiveVisual(next);
    Frame(use, 0.1f);
    EXPECT_EQ(Look(use), 'u') << "No cooldown after a charge that came to nothing.";
    EXPECT_THAT(States(use.unit), ElementsAre("state 109", "state 110"));
}

TEST_F(SpecialActions, AnAreaTauntDrawsTheFreeEnemiesWithinItsRadiusOntoItselfBetweenItsTwoBlows) {
    tables.Add<AoeDefinition>(7, "Slam")->Radius = 1;
    const auto taunt = Make<AreaTauntSpecialActionDefinition>();
    taunt->Radius = 4;
    taunt->AimingTime = 0.5f;
    taunt->StartChannelAoe = 7;
    taunt->StartChannelAoeDelay = 0.3f;
    taunt->ChannelTime = 1;
    taunt->GetUpTime = 0.5f;
    taunt->StopChannelAoe = 7;
    taunt->StopChannelAoeDelay = 0.2f;
    const Entity guard = SpawnMinion({0, 0, 10}, MinionKind());
    GiveAgent(guard);
    // The taunting unit is a minion here, so the enemies it draws are the demons spawned below.
    const Use use = Give(taunt, guard);
    const Entity near = SpawnEnemy({0, 0, 13});
    const Entity far = SpawnEnemy({0, 0, 15});
    const Entity claimed = SpawnEnemy({2, 0, 10});
    // At 2 away it is well within the radius, so its existing target alone keeps it from being
    // drawn.
    claimed.Add(StickyTargetComponent{hero});
    Frame(use, 0.1f);

    use.action->Use(use.unit, Now(), *use.data);
    std::string blows;
    for (int32_t frame = 0; frame < 40 && use.IsBusy(Now()); ++frame) {
        const int32_t before = CallsStartingWith("area");
        Frame(use, 0.1f);
        // Each blow is noted by whether the near enemy is taunted by then, which fixes the order
        // of blow, taunt and blow without naming exact frames.
        if (CallsStartingWith("area") > before) blows += near.Has<StickyTargetComponent>() ? 't' : 'b';
    }
    EXPECT_EQ(blows, "bt") << "The first blow falls before the taunt, the second after it.";
    ASSERT_TRUE(near.Has<StickyTargetComponent>());
    // Checked after the action has ended, so the taunt outlasts the action that set it.
    EXPECT_EQ(near.Get<StickyTargetComponent>().targetEntity, guard);
    EXPECT_FALSE(far.Has<StickyTargetComponent>()) << "5 away, outside its radius of 4.";
    EXPECT_EQ(claimed.Get<StickyTargetComponent>().targetEntity, hero) << "An enemy that is after somebody stays so.";
    EXPECT_THAT(States(guard), ElementsAre("state 104", "state 105"));
    EXPECT_FALSE(use.IsBusy(Now()));
}

}  // namespace
}  // namespace Tarnwick::BattleTests
