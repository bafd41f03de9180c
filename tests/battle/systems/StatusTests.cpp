/*
 * Tests how statuses are put on units, counted down, taken away and turned into damage or changed
 * speed. The status system counts down only registered component types, so the fixture registers
 * the standard ones before a test begins. The first tests add components or sources directly and
 * step the clock. The rest form a table in which each row makes a definition, and one
 * parameterised test turns it into a source and hands that to the row's own check.
 */
#include "CombatFixture.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/systems/StatusEffectSystems.h"

namespace Tarnwick::BattleTests {
namespace {

class Statuses : public CombatFixture {
public:
    // The system is added first and then told of the standard types; without the second step their
    // time would not run down.
    Statuses() : statusSystem(AddSystem<StatusSystem>()) { statusSystem.RegisterStandardStatuses(); }

    StatusSystem& statusSystem;
};

TEST_F(Statuses, AnUnstoppableUnitTakesOnlyInvulnerabilityAndSpeedUp) {
    SpawnPlayer({});
    const Entity elite = SpawnEnemy({1, 0, 0});
    GiveVisual(elite);
    elite.Add(UnstoppableComponent{});
    statusManager->AddStatusBySource(
        elite, Status<StunStatusDefinition>(2, [](auto& stun) { stun.EffectName = "StunEffect"; }));
    statusManager->AddStatusBySource(elite, Status<SlowStatusDefinition>(2, [](auto& slow) { slow.Amount = 30; }));
    statusManager->AddStatusBySource(elite, Status<InvulnerabilityStatusDefinition>(2));
    statusManager->AddStatusBySource(elite, Status<GradualSpeedupStatusDefinition>(2, [](auto& speedup) {
                                         speedup.SpeedupMultiplier = 1.2f;
                                         speedup.Tick = 1;
                                     }));
    // A null source is accepted and must change nothing.
    statusManager->AddStatusBySource(elite, nullptr);

    EXPECT_FALSE(elite.Has<StunComponent>());
    EXPECT_FALSE(elite.Has<SlowComponent>());
    EXPECT_TRUE(elite.Has<InvulnerabilityStatusComponent>());
    EXPECT_TRUE(elite.Has<GradualSpeedupComponent>());

    // The control: the same stun takes hold on an enemy without UnstoppableComponent, so that
    // component is what kept it off the first one.
    const Entity common = SpawnEnemy({2, 0, 0});
    GiveVisual(common);
    statusManager->AddStatusBySource(
        common, Status<StunStatusDefinition>(2, [](auto& stun) { stun.EffectName = "StunEffect"; }));
    EXPECT_TRUE(common.Has<StunComponent>());
}

TEST_F(Statuses, AnExpiredStatusRunsItsRemoveActionOnceAndOnlyThen) {
    const Entity unit = SpawnEnemy({});
    std::vector<Entity> removed;
    // The inner braces hold the part shared by statuses: the action to run on removal, then the
    // time left. Of 0.05, the first step leaves 0.02 and the second goes past the end.
    unit.Add(StunComponent{{[&](Entity entity) { removed.push_back(entity); }, 0.05f}});
    Step(0.03f);
    EXPECT_TRUE(unit.Has<StunComponent>());
    EXPECT_FLOAT_EQ(unit.Get<StunComponent>().TimeLeft, 0.02f);

    Step(0.03f);
    EXPECT_FALSE(unit.Has<StunComponent>());
    EXPECT_THAT(removed, ElementsAre(unit));
    // One more step after the end, to show that the action does not run again.
    Step(0.03f);
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(Statuses, TakingStatusesAwayRunsNoRemoveAction) {
    const Entity unit = SpawnEnemy({});
    int32_t actions = 0;
    // One counter shared by the three statuses, so a single remove action run by either way of
    // removal would show at the end.
    const auto count = [&](Entity) { ++actions; };
    unit.Add(StunComponent{{count, 5}});
    unit.Add(PoisonComponent{{count, 5}});
    unit.Add(SlowComponent{{count, 5}});
    statusManager->RemoveStatus<SlowComponent>(unit, false);
    EXPECT_FALSE(unit.Has<SlowComponent>());

    statusManager->RemoveAllStatuses(unit);
    EXPECT_FALSE(unit.Has<StunComponent>());
    EXPECT_FALSE(unit.Has<PoisonComponent>());
    EXPECT_EQ(actions, 0);
}

TEST_F(Statuses, ATypeIsCountedOnlyOnceItIsRegisteredAndOnlyOnce) {
    // The component's list is made by hand, as the status system has not been told of the type
    // yet.
    manager.CreateSmallComponentList<FrostBiteComponent>();
    const Entity unit = SpawnEnemy({});
    unit.Add(FrostBiteComponent{{nullptr, 1}});
    Step(0.5f);
    EXPECT_FLOAT_EQ(unit.Get<FrostBiteComponent>().TimeLeft, 1);

    statusSystem.RegisterStatusComponent<FrostBiteComponent>();
    Step(0.5f);
    EXPECT_FLOAT_EQ(unit.Get<FrostBiteComponent>().TimeLeft, 0.5f);
    // A second registration is refused with an exception. If it were accepted, the same component
    // could be counted down twice in a step.
    EXPECT_THROW(statusSystem.RegisterStatusComponent<FrostBiteComponent>(), ArgumentException);
    EXPECT_EQ(statusManager->StatusTypes().size(), 15u);
}

TEST_F(Statuses, PoisonHurtsOnItsGridWithNoKillerNamed) {
    configuration->PoisonTickInterval = 0.5f;
    AddSystem<PoisonSystem>();
    const Entity unit = SpawnEnemy({}, true, 100);
    // No remove action, 10 seconds left, the first tick due at 0.5 and a power of 12.
    unit.Add(PoisonComponent{{nullptr, 10}, 0.5f, 12});

    std::vector<int32_t> ticks;
    for (int frame = 0; frame < 12; ++frame) {
        Step(0.1f);
        if (auto* damage = unit.TryGet<DamageSufferedComponent>()) {
            ticks.push_back(damage->damageSuffered);
            EXPECT_TRUE(damage->lastDamageSource.IsNone());
            // Damage adds up in this component until something takes it away, so it is removed
            // each frame to make the next reading that frame's alone.
            unit.Remove<DamageSufferedComponent>();
        } else {
            ticks.push_back(0);
        }
    }
    // With frames of 0.1 and an interval of 0.5, the ticks fall in the fifth and tenth frames. The
    // time between them must read 0.
    EXPECT_THAT(ticks, ElementsAre(0, 0, 0, 0, 12, 0, 0, 0, 0, 12, 0, 0));
}

TEST_F(Statuses, DecayTakesAShareOfMaximumHealthAndAnUnlimitedOneNeverEnds) {
    AddSystem<DecaySystem>();
    const Entity unit = SpawnEnemy({}, true, 130);
    // Only 2 seconds are left at the start, yet the status outlasts five one-second steps because
    // it is unlimited and its ticks renew it.
    unit.Add(DecayComponent{{nullptr, 2}, 1, 1, true, 5});
    for (int second = 0; second < 5; ++second) Step(1);

    EXPECT_TRUE(unit.Has<DecayComponent>());
    // Five percent of 130 is 6.5, dealt as 6 whole points. Nothing removes the damage between
    // steps, so five ticks add up to 30.
    EXPECT_EQ(unit.Get<DamageSufferedComponent>().damageSuffered, 6 * 5);
}

TEST_F(Statuses, AGradualSpeedUpGrowsToItsCapAndTheUnitFollows) {
    AddSystem<SpeedupSystem>();
    const Entity unit = SpawnEnemy({});
    const auto visual = GiveVisual(unit);
    unit.Add(MovementComponent{{}, 2});
    unit.Add(SlowComponent{{nullptr, 100}, 50});
    // Multiplies by 1.2 at each tick up to a cap of 1.5: 1.2, then 1.44, then 1.728, which is held
    // at 1.5.
    unit.Add(GradualSpeedupComponent{{nullptr, 100}, 1.2f, 1.5f, 0, 1, 1});

    std::vector<float> values;
    for (int tick = 0; tick < 4; ++tick) {
        Step(1);
        values.push_back(unit.Get<GradualSpeedupComponent>().CurrentValue);
    }
    EXPECT_THAT(values, ElementsAre(testing::FloatEq(1.2f), testing::FloatEq(1.44f), testing::FloatEq(1.5f),
                                    testing::FloatEq(1.5f)));
    // The base of 2 is multiplied by the capped speed-up and by what a slow of 50 percent leaves,
    // so the two effects combine: 2 * 1.5 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(unit.Get<MovementComponent>().movementCoefficient, 2 * 1.5f * 0.5f);
}

TEST_F(Statuses, TheHerosSpeedUpRaisesHerMovementSpeed) {
    AddSystem<SpeedupSystem>();
    const Entity player = SpawnPlayer({});
    GiveVisual(player);
    auto& stats = *player.Get<PlayerBehaviourComponent>().stats;
    // Set before the first step, because the speed-up is worked out from the speed it finds when
    // it starts.
    stats.MovementSpeed = 4;
    player.Add(GradualSpeedupComponent{{nullptr, 100}, 2, 3, 0, 1, 1});
    Step(1);
    Step(1);

    // The value goes from 2 to 4, capped at 3, and 4 * 3 = 12. The base speed is multiplied each
    // time; multiplying the speed already raised would give 4 * 2 * 3 = 24.
    EXPECT_FLOAT_EQ(stats.MovementSpeed, 12);
}

TEST_F(Statuses, TheThinkingCooldownEndsAtItsTime) {
    AddSystem<DisabledCooldownSystem>();
    const Entity unit = SpawnEnemy({});
    unit.Add(DisabledCooldownComponent{0.5f});
    // Leaves 0.2 of the 0.5, so the component must still be there; the second step goes past the
    // end.
    Step(0.3f);
    EXPECT_TRUE(unit.Has<DisabledCooldownComponent>());
    Step(0.3f);
    EXPECT_FALSE(unit.Has<DisabledCooldownComponent>());
}

/// An enemy of 100 health and a minion that causes the status, with a blow of 10 and a credit of its own.
class StatusKinds : public Statuses {
public:
    StatusKinds() {
        SpawnPlayer({0, 0, -10});
        target = SpawnEnemy({}, true, 100);
        causer = SpawnMinion({2, 0, 0}, MinionKind());
        causer.Add(DamagingComponent{10}).Add(StatisticComponent{AbilityType::Minion, 41});
    }

    using CombatFixture::configuration;
    using CombatFixture::factory;
    using CombatFixture::Status;
    using CombatFixture::statusManager;
    using CombatFixture::Step;

    Entity target;
    Entity causer;
};

struct StatusCase {
    const char* kind;
    // A maker rather than a finished definition: the table is built before the tests run, and each
    // test then gets a definition of its own.
    std::function<Ref<IStatusDefinition>()> definition;
    /// Puts the source made from the definition on the target and checks what it did.
    std::function<void(StatusKinds&, IStatusSource&)> effect;
};

// GoogleTest finds this overload through the argument's namespace and prints the kind in its
// messages instead of the raw bytes of the struct.
void PrintTo(const StatusCase& status, std::ostream* out) {
    *out << status.kind;
}

// Builds a maker for definitions of type T. The duration is set first and the edit, if there is
// one, runs after it, so an edit can override the duration. Both are captured by value, since the
// maker outlives this call.
template <class T>
std::function<Ref<IStatusDefinition>()> Lasting(float duration, std::function<void(T&)> edit = {}) {
    return [duration, edit] {
        auto definition = Make<T>();
        definition->Duration = duration;
        if (edit) edit(*definition);
        return Ref<IStatusDefinition>(definition);
    };
}

// Each kind becomes part of a test name, so it has to be unique and made of letters and digits. A
// check can change the target and the causer freely, because GoogleTest builds a new fixture for
// each row.
const StatusCase statusCases[] = {
    {"Overheal",
     Lasting<OverhealStatusDefinition>(1,
                                       [](auto& overheal) {
                                           overheal.PercentOfMaxHealthToAdd = 50;
                                           overheal.StaticHealthToAdd = 5;
                                       }),
     [](StatusKinds& f, IStatusSource& source) {
         auto& health = f.target.Get<HealthComponent>();
         health.health = 80;
         source.AddSelfToEntity(f.target);
         // Fifty percent of the maximum of 100 plus the static 5 is 55, added both to the maximum
         // and to the current health: 80 + 55 = 135.
         EXPECT_EQ(health.maxHealth, 155);
         EXPECT_EQ(health.health, 135);
         // A second one takes the first back before it adds its own.
         source.AddSelfToEntity(f.target);
         EXPECT_EQ(f.target.Get<HealthComponent>().maxHealth, 155);
         EXPECT_EQ(f.target.Get<HealthComponent>().health, 135);
         // Past the duration of 1. Expiry takes the same 55 back from both numbers, which returns
         // the health to 80 and not to the maximum.
         f.Step(1.1f);
         EXPECT_FALSE(f.target.Has<OverhealComponent>());
         EXPECT_EQ(f.target.Get<HealthComponent>().maxHealth, 100);
         EXPECT_EQ(f.target.Get<HealthComponent>().health, 80);
     }},
    {"Shield",
     Lasting<ShieldStatusDefinition>(1,
                                     [](auto& shield) {
                                         shield.PercentOfMaxHealthToAdd = 50;
                                         shield.StaticAmount = 4;
                                     }),
     [](StatusKinds& f, IStatusSource& source) {
         const auto bar = Make<RecordingBar>();
         // The bar is in place before the shield is added, so the one call recorded at the end
         // shows that expiry reports to it and that adding the shield did not.
         f.target.Add(HealthBarAnchorComponent{bar});
         source.AddSelfToEntity(f.target);
         // Fifty percent of the maximum health of 100 plus the static 4.
         EXPECT_EQ(f.target.Get<ShieldComponent>().Shield, 54);
         EXPECT_EQ(f.target.Get<ShieldComponent>().MaxShield, 54);
         f.Step(1.1f);
         EXPECT_FALSE(f.target.Has<ShieldComponent>());
         EXPECT_THAT(bar->Calls, ElementsAre("shield 0 1"));
     }},
    {"Poison", Lasting<PoisonStatusDefinition>(2),
     [](StatusKinds& f, IStatusSource& source) {
         // The power comes from the causer's blow, so poison without a causer throws, and it must
         // do so before a component is added.
         EXPECT_THROW(source.AddSelfToEntity(f.target), InvalidOperationException);
         EXPECT_FALSE(f.target.Has<PoisonComponent>());
         // A share of the causer's blow; a stronger dose raises the power and restarts the time, a weaker one only
         // restarts it.
         source.AddSelfToEntity(f.target, f.causer);
         // The causer's blow of 10 times the PoisonPowerMultiplier of 0.5. The first tick comes a
         // whole interval of 0.5 after the start rather than at once.
         EXPECT_EQ(f.target.Get<PoisonComponent>().Power, 5);
         EXPECT_FLOAT_EQ(f.target.Get<PoisonComponent>().NextTickTime, 0.5f);
         // A blow of 30 gives 15, which replaces the 5. The later blow of 2 gives only 1, so the
         // 15 stays while the time left, down to 1 after the step, goes back to 2.
         f.causer.Get<DamagingComponent>().damage = 30;
         f.Step(1);
         source.AddSelfToEntity(f.target, f.causer);
         EXPECT_EQ(f.target.Get<PoisonComponent>().Power, 15);
         f.causer.Get<DamagingComponent>().damage = 2;
         f.Step(1);
         source.AddSelfToEntity(f.target, f.causer);
         EXPECT_EQ(f.target.Get<PoisonComponent>().Power, 15);
         EXPECT_FLOAT_EQ(f.target.Get<PoisonComponent>().TimeLeft, 2);
     }},
    {"Decay",
     Lasting<DecayStatusDefinition>(9,
                                    [](auto& decay) {
                                        // Being unlimited, the status does not use the duration of
                                        // 9: its time left is two cycles of 1.5, which is 3.
                                        decay.Unlimited = true;
                                        decay.PercentDamage = 5;
                                        decay.CycleDuration = 1.5f;
                                    }),
     [](StatusKinds& f, IStatusSource& source) {
         // Moves the clock to 1 before the status starts, to show that NextTick is a point in time
         // and not a countdown: 1 + 1.5 = 2.5.
         f.Step(1);
         source.AddSelfToEntity(f.target);
         const auto& decay = f.target.Get<DecayComponent>();
         // An unlimited one has two cycles, which each tick renews.
         EXPECT_FLOAT_EQ(decay.TimeLeft, 3);
         EXPECT_FLOAT_EQ(decay.NextTick, 2.5f);
         EXPECT_FLOAT_EQ(decay.PercentDamage, 5);
         EXPECT_TRUE(decay.Unlimited);
         // One that is under way is left alone.
         f.target.Get<DecayComponent>().PercentDamage = 1;
         source.AddSelfToEntity(f.target);
         EXPECT_FLOAT_EQ(f.target.Get<DecayComponent>().PercentDamage, 1);
     }},
    {"TerminalDeath", Lasting<TerminalDeathDefinition>(1, [](auto& death) { death.ProgressbarPrefab = "Countdown"; }),
     [](StatusKinds& f, IStatusSource& source) {
         source.AddSelfToEntity(f.target);
         f.Step(0.5f);
         source.AddSelfToEntity(f.target);
         EXPECT_FLOAT_EQ(f.target.Get<TerminalDeathComponent>().TimeLeft, 0.5f) << "It cannot be restarted.";
         EXPECT_FLOAT_EQ(f.target.Get<TerminalDeathComponent>().TotalDuration, 1);
         // The exact list shows one countdown bar, although the source was added twice.
         EXPECT_THAT(f.factory->Calls, ElementsAre(fmt::format("bar {} Countdown true", f.target.id)));
         EXPECT_FALSE(f.target.Has<DamageSufferedComponent>());
         // Goes past the 0.5 left. Death comes as suffered damage equal to the full health of 100,
         // with no source named, and none of it is dealt earlier.
         f.Step(0.6f);
         EXPECT_EQ(f.target.Get<DamageSufferedComponent>().damageSuffered, 100);
         EXPECT_TRUE(f.target.Get<DamageSufferedComponent>().lastDamageSource.IsNone());
     }},
    {"CriticalBonus",
     Lasting<CriticalBonusStatusDefinition>(1,
                                            [](auto& bonus) {
                                                bonus.CriticalToAddBonusChancePercent = 10;
                                                bonus.CriticalToMultBonusChance = 2;
                                                bonus.IncreaseAll = true;
                                            }),
     [](StatusKinds& f, IStatusSource& source) {
         source.AddSelfToEntity(f.target);
         const auto& bonus = f.target.Get<CriticalBonusStatusComponent>();
         // The chance to add is given in percent and stored as a fraction, 10 becoming 0.1, while
         // the multiplier is stored as it was given.
         EXPECT_FLOAT_EQ(bonus.BonusAdd, 0.1f);
         EXPECT_FLOAT_EQ(bonus.BonusMult, 2);
         EXPECT_TRUE(bonus.ApplyAll);
         EXPECT_FLOAT_EQ(bonus.TimeLeft, 1);
     }},
    {"Chain",
     Lasting<ChainStatusDefinition>(3,
                                    [](auto& chain) {
                                        chain.ChainStatus = Make<ChainLightningStatusDefinition>();
                                        chain.AttackTiming = 0.5f;
                                        chain.TargetCount = 2;
                                        chain.Range = 6;
                                        chain.BounceCount = 3;
                                    }),
     [](StatusKinds& f, IStatusSource& source) {
         // On its own the carrier passes on its own blow; caused by another, that one's blow and credit.
         f.target.Add(DamagingComponent{7});
         source.AddSelfToEntity(f.target);
         EXPECT_EQ(f.target.Get<ChainComponent>().Damage, 7);
         // With no causer given, the credit goes to Weapon.
         EXPECT_EQ(f.target.Get<ChainComponent>().StatisticAbilityType, AbilityType::Weapon);
         source.AddSelfToEntity(f.target, f.causer);
         const auto& chain = f.target.Get<ChainComponent>();
         // The second application overwrites the first: the causer's 10 takes the place of the
         // carrier's 7, and its owner id and ability type come along.
         EXPECT_EQ(chain.Damage, 10);
         EXPECT_EQ(chain.StatisticOwnerDefinitionId, 41);
         EXPECT_EQ(chain.StatisticAbilityType, AbilityType::Minion);
         EXPECT_FLOAT_EQ(chain.AttackTiming, 0.5f);
         EXPECT_EQ(chain.TargetCount, 2);
         EXPECT_FLOAT_EQ(chain.Range, 6);
         EXPECT_EQ(chain.BounceCount, 3);
         EXPECT_FLOAT_EQ(chain.TimeLeft, 3);
     }},
    {"Slow", Lasting<SlowStatusDefinition>(1, [](auto& slow) { slow.Amount = 40; }),
     [](StatusKinds& f, IStatusSource& source) {
         f.target.Add(MovementComponent{{}, 1});
         source.AddSelfToEntity(f.target);
         // A slow of 40 percent leaves 0.6 of the speed. The coefficient changes as soon as the
         // status is added, with no step in between.
         EXPECT_FLOAT_EQ(f.target.Get<MovementComponent>().movementCoefficient, 0.6f);
         // A stronger slow takes the place of the first rather than adding to it.
         f.statusManager->AddStatusBySource(f.target,
                                            f.Status<SlowStatusDefinition>(1, [](auto& slow) { slow.Amount = 70; }));
         // What 70 percent leaves of the full speed; stacked on the first slow it would be 0.6 *
         // 0.3 = 0.18.
         EXPECT_FLOAT_EQ(f.target.Get<MovementComponent>().movementCoefficient, 0.3f);
         f.Step(1.1f);
         EXPECT_FALSE(f.target.Has<SlowComponent>());
         EXPECT_FLOAT_EQ(f.target.Get<MovementComponent>().movementCoefficient, 1);
     }},
};

class EachStatusKind : public StatusKinds, public testing::WithParamInterface<StatusCase> {
protected:
    EachStatusKind() {
        // These are set after the base fixture is built and before the test makes its status. The
        // numbers of the poison row follow from them.
        configuration->PoisonPowerMultiplier = 0.5f;
        configuration->PoisonTickInterval = 0.5f;
    }
};

TEST_P(EachStatusKind, HasItsEffect) {
    const auto source = Status(GetParam().definition());
    // Stops here if no source was made for the kind, because the next line dereferences it.
    ASSERT_TRUE(source);
    GetParam().effect(*this, *source);
}

INSTANTIATE_TEST_SUITE_P(Statuses, EachStatusKind, testing::ValuesIn(statusCases),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
}  // namespace Tarnwick::BattleTests
