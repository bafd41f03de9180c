#include "BattleFixture.h"
#include "CombatFixture.h"
#include "RecordingAction.h"
#include "battle/behaviours/actions/APhasedAction.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AimingSystem.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/EnemyBehaviourSystem.h"
#include "battle/systems/HUDTimerUpdateSystem.h"
#include "battle/systems/IIntroGate.h"
#include "battle/systems/MinionBehaviourSystem.h"
#include "battle/systems/PlayerBehaviourSystem.h"
#include "battle/systems/SpecialActionSystem.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "battle/visuals/AttackVisuals.h"
#include "battle/world/NavMeshHelper.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class Joystick final : public IPlayerInputSystem {
public:
    Vector2 InputDirection() const override { return Direction; }
    Vector2 Direction;
};

class Intro final : public IIntroGate {
public:
    bool IsStateInIntro() const override { return Playing; }
    bool Playing = true;
};

/// Counts the steps of the units it serves; given a run context, it notes each enemy step's frame time too.
class CountingLogic final : public IMinionLogic, public IEnemyLogic {
public:
    void Run(int32_t entityId, MinionBehaviourComponent&, PlacementComponent&, OwnerComponent&) override {
        Runs.push_back(entityId);
    }
    using IEnemyLogic::CustomSetupOnCreate;
    void CustomSetupOnCreate(Entity, const Ref<MinionStats>&) override {}
    void Run(int32_t entityId, EnemyBehaviourComponent&, HealthComponent&) override {
        Runs.push_back(entityId);
        if (Context) Steps.push_back(Context->DeltaTime());
    }

    std::vector<int32_t> Runs;
    const IRunContext* Context = nullptr;
    std::vector<float> Steps;
};

class Refusal final : public IUnitEventReaction {
public:
    bool React(Entity) override { return false; }
};

class Behaviour : public BattleFixture {
protected:
    Behaviour() {
        registry.Register<IPlayerInputSystem>(joystick);
        registry.Register<INavMeshLocator>(NewComponent<NavMeshHelper>());
        registry.Register<IAnimationStateChangeQueue>(registry.Create<AnimationStateSystem>());
    }

    /// The hero with the trees refilled before it thinks, and the animations applied after.
    Entity Hero(const std::function<void(PlayerDefinition&, PlayerWeaponDefinition&)>& edit = {}) {
        AddSystem<TargetingTreeSystem>();
        AddSystem<PlayerBehaviourSystem>();
        world.Scheduler.AddSystem(registry.Resolve<IAnimationStateChangeQueue>());
        const Entity player = SpawnPlayer({}, PlayerKind([&](PlayerDefinition& hero, PlayerWeaponDefinition& weapon) {
                                              hero.MovementSpeed = 4;
                                              weapon.AttackRange = 3;
                                              weapon.AttackDuration = 0.5f;
                                              hero.AttackPower = 10;
                                              if (edit) edit(hero, weapon);
                                          }));
        GiveVisual(player);
        return player;
    }
    std::vector<std::string> States(Entity unit) {
        std::vector<std::string> states;
        for (const std::string& call : AnimatorOf(unit).Calls) {
            if (call.starts_with("state")) states.push_back(call);
        }
        return states;
    }

    Ref<Joystick> joystick = Make<Joystick>();
};

TEST_F(Behaviour, TheHeroWalksOnlyBeyondTheDeadZoneAndWindsDownAfterwards) {
    const Entity player = Hero();
    joystick->Direction = {0.3f, 0};
    Step();
    EXPECT_FALSE(player.Has<MovementComponent>()) << "A deflection of exactly 0.3 is still standing.";

    joystick->Direction = {0, 0.5f};
    Step();
    EXPECT_EQ(player.Get<MovementComponent>().velocity, (Vector3{0, 0, 2}));
    EXPECT_EQ(player.Get<PlacementComponent>().orientation, Vector3::Forward);
    EXPECT_THAT(States(player), ElementsAre("state 1"));

    joystick->Direction = {};
    AnimatorOf(player).Calls.clear();
    Step();
    EXPECT_FALSE(player.Has<MovementComponent>());
    EXPECT_THAT(AnimatorOf(player).Calls, ElementsAre("ratio 0.48"));
    for (int frame = 0; frame < 30; ++frame) Step();
    EXPECT_EQ(AnimatorOf(player).Calls.size(), 24u) << "Down by 0.02 a frame, and then no more.";
}

TEST_F(Behaviour, TheHeroAttacksTheNearestEnemyInRange) {
    const Entity player = Hero();
    SpawnEnemy({3.5f, 0, 0});
    Step();
    EXPECT_FALSE(player.Has<AttackComponent>());
    EXPECT_THAT(hud->Calls, IsEmpty()) << "No timer moves without an enemy in range.";

    const Entity enemy = SpawnEnemy({0, 0, 2.9f});
    Step();
    ASSERT_TRUE(player.Has<AttackComponent>());
    const auto& attack = player.Get<AttackComponent>();
    EXPECT_THAT(attack.attackTimings, ElementsAre(0.01f)) << "A weapon without timings strikes at once.";
    EXPECT_TRUE(attack.attackByPhysics);
    EXPECT_EQ(player.Get<TargetComponent>().targetEntity, enemy);
    EXPECT_EQ(player.Get<DamagingComponent>().damage, 10);
    EXPECT_THAT(hud->Calls, ElementsAre("RestartHexTimer 0 0.5"));
    EXPECT_THAT(States(player), ElementsAre("state 3"));

    Step();
    EXPECT_THAT(hud->Calls, ElementsAre("RestartHexTimer 0 0.5", "AdvanceHexTimer 0 0.5"));
}

TEST_F(Behaviour, ADeadTargetIsSwappedForTheNearestInRange) {
    const Entity player = Hero();
    const Entity first = SpawnEnemy({1, 0, 0});
    const Entity second = SpawnEnemy({0, 0, 2});
    Step();
    first.Remove<HealthComponent>();
    Step();
    EXPECT_EQ(player.Get<TargetComponent>().targetEntity, second);
    EXPECT_EQ(player.Get<TargetComponent>().groundPosition, (Vector3{0, 0, 2}));
}

TEST_F(Behaviour, AReactionThatRefusesHoldsTheAttackBack) {
    const Entity player = Hero();
    const auto reactions = Make<AReactiveStats>();
    reactions->ReactionsOnAttackSequence.push_back(Make<Refusal>());
    player.Add(UnitReactionsComponent{reactions});
    SpawnEnemy({1, 0, 0});
    Step();
    EXPECT_FALSE(player.Has<AttackComponent>());
    EXPECT_THAT(hud->Calls, ElementsAre("RestartHexTimer 0 0.5"));
}

struct AttackLook {
    const char* name;
    bool ranged;
    EvolutionType evolution;
    int32_t meleeAttacks;
    bool doubleMelee;
    bool specialShoot;
    int32_t state;
};

TEST_F(Behaviour, TheAttackPlaysByTheWeapon) {
    const Entity player = Hero();
    auto& stats = *player.Get<PlayerBehaviourComponent>().stats;
    const ProjectileDefinition shot;
    const auto projectile = [&] {
        return Make<ProjectileStats>(shot, *registry.Resolve<IStatusFactory>(),
                                     *registry.Resolve<IProjectileGeneratorFactory>());
    };
    stats.Projectile = projectile();
    stats.EvolvedProjectile1 = projectile();
    stats.EvolvedProjectile2 = projectile();
    TakeErrors();  // Their volleys have no generator here.
    const AttackLook looks[] = {
        {"one blow", false, EvolutionType::None, 1, false, false, AnimationStates::ATTACK},
        {"two blows", false, EvolutionType::None, 2, false, false, AnimationStates::DOUBLE_ATTACK},
        {"a double blow", false, EvolutionType::None, 1, true, false, AnimationStates::DOUBLE_ATTACK},
        {"no blows", false, EvolutionType::None, 0, false, false, AnimationStates::TRIPLE_ATTACK},
        {"four blows", false, EvolutionType::None, 4, false, false, AnimationStates::TRIPLE_ATTACK},
        {"a shot", true, EvolutionType::None, 1, false, false, AnimationStates::SHOOT},
        {"an evolved shot", true, EvolutionType::Evolution1, 1, false, false, AnimationStates::SHOOT},
        {"a special shot", true, EvolutionType::Evolution2, 1, false, true, AnimationStates::SPECIAL_SHOOT},
    };
    const Entity enemy = SpawnEnemy({1, 0, 0});
    for (const auto& [name, ranged, evolution, meleeAttacks, doubleMelee, specialShoot, state] : looks) {
        stats.IsRanged = ranged;
        stats.Evolution = evolution;
        stats.NumberOfMeleeAttacks = meleeAttacks;
        stats.HasDoubleMeleeAttack = doubleMelee;
        stats.HasSpecialShootAttack = specialShoot;
        AnimatorOf(player).Calls.clear();
        Step();
        ASSERT_TRUE(player.Has<AttackComponent>()) << name;
        EXPECT_THAT(States(player), ElementsAre(fmt::format("state {}", state))) << name;
        const Ref<ProjectileStats> projectile = !ranged                                  ? nullptr
                                                : evolution == EvolutionType::Evolution1 ? stats.EvolvedProjectile1
                                                : evolution == EvolutionType::Evolution2 ? stats.EvolvedProjectile2
                                                                                         : stats.Projectile;
        EXPECT_EQ(player.Get<AttackComponent>().projectileStats, projectile) << name;
        player.Remove<AttackComponent>();
    }
    (void)enemy;
}

TEST_F(Behaviour, TheHeroWaitsForTheIntroToEnd) {
    const auto intro = Make<Intro>();
    registry.Register<IIntroGate>(intro);
    const Entity player = Hero();
    SpawnEnemy({1, 0, 0});
    joystick->Direction = {1, 0};
    Step();
    EXPECT_FALSE(player.Has<MovementComponent>());
    EXPECT_FALSE(player.Has<AttackComponent>());

    intro->Playing = false;
    Step();
    EXPECT_TRUE(player.Has<MovementComponent>());
    EXPECT_TRUE(player.Has<AttackComponent>());
}

TEST_F(Behaviour, MinionsThinkInStepsOverTheEnemiesInTheEngagementZone) {
    AddSystem<TargetingTreeSystem>();
    AddSystem<MinionBehaviourSystem>(0.2f);
    const auto logic = Make<CountingLogic>();
    const auto kind = MinionKind();
    kind->MinionLogic = logic;
    const Entity player = SpawnPlayer({});
    player.Get<PlayerBehaviourComponent>().stats->EngagementRange = 5;
    const Entity thinking = SpawnMinion({1, 0, 0}, kind);
    SpawnMinion({1, 0, 0}, kind).Add(StunComponent{});
    SpawnMinion({1, 0, 0}, kind).Add(ResurrectionComponent{});
    const Entity inside = SpawnEnemy({4, 0, 0});
    SpawnEnemy({6, 0, 0});
    SpawnEnemy({1, 0, 1}, false);

    Step(0.1f);
    EXPECT_THAT(logic->Runs, ElementsAre(thinking.id)) << "One step so far.";
    EXPECT_EQ(targeting->GetNearestEnemyInEngagementZone({10, 0, 0}).first, inside);
    Step(0.3f);
    EXPECT_EQ(logic->Runs.size(), 3u);

    playerLookup->SetActivePlayer(Entity::None);
    Step(1);
    EXPECT_EQ(logic->Runs.size(), 3u) << "Nothing thinks without a hero.";
}

TEST_F(Behaviour, EnemiesThinkOnlyAwakeAndUnstunned) {
    AddSystem<EnemyBehaviourSystem>(0.2f);
    const auto logic = Make<CountingLogic>();
    SpawnPlayer({});
    const Entity awake = SpawnEnemy({});
    SpawnEnemy({}).Add(StunComponent{});
    SpawnEnemy({}).Add(DisabledCooldownComponent{5});
    for (const Entity enemy : {awake}) enemy.Get<EnemyBehaviourComponent>().stats->EnemyLogic = logic;
    manager.GetListFor<EnemyBehaviourComponent>().Values()[1].stats->EnemyLogic = logic;
    manager.GetListFor<EnemyBehaviourComponent>().Values()[2].stats->EnemyLogic = logic;

    Step(0.3f);
    EXPECT_THAT(logic->Runs, ElementsAre(awake.id, awake.id));
}

TEST_F(Behaviour, AHordeThinksTogetherAtEveryStepWhileThereIsAHero) {
    AddSystem<EnemyBehaviourSystem>(0.2f);
    const auto logic = Make<CountingLogic>();
    logic->Context = &world.Scheduler;
    SpawnPlayer({});
    for (int i = 0; i < 36; ++i) SpawnEnemy({}).Get<EnemyBehaviourComponent>().stats->EnemyLogic = logic;

    // Frames of 1/60 s up to 0.98 s: the steps at 0, 0.2, 0.4, 0.6 and 0.8, each the whole horde's.
    std::vector<size_t> thinking;
    for (int frame = 0; frame < 59; ++frame) {
        Step();
        if (!logic->Runs.empty()) thinking.push_back(std::exchange(logic->Runs, {}).size());
    }
    EXPECT_THAT(thinking, ElementsAre(36u, 36u, 36u, 36u, 36u));
    ASSERT_EQ(logic->Steps.size(), 5u * 36);
    EXPECT_THAT(logic->Steps, testing::Each(0.2f)) << "Each think is one step long.";

    playerLookup->SetActivePlayer(Entity::None);
    Step(1);
    EXPECT_THAT(logic->Runs, IsEmpty()) << "Nothing thinks without a hero.";
}

TEST_F(Behaviour, TheWaveClockReachesTheHudOnceASecond) {
    AddSystem<HUDTimerUpdateSystem>(1);
    const auto state = Make<GameDirectorStateComponent>();
    state->aggregatedWaveEndTime = 60;
    state->runTime = 15;
    manager.CreateEntity().Add(state);

    for (int frame = 0; frame < 150; ++frame) Step();
    EXPECT_THAT(hud->Calls, ElementsAre("UpdateTimeInBattle 45", "UpdateTimeInBattle 45", "UpdateTimeInBattle 45"));
}

TEST_F(Behaviour, SpecialActionsGoOnForTheLivingEveryFrame) {
    AddSystem<SpecialActionSystem>();
    const auto action = Make<RecordingAction>();
    const Entity living = Spawn({}).Add(UnitSpecialActionComponent(action)).Add(HealthComponent(1, {}));
    Spawn({}).Add(UnitSpecialActionComponent(action));

    Step();
    Step();
    EXPECT_THAT(action->Updated, ElementsAre(living, living));
}

}  // namespace
}  // namespace Tarnwick::BattleTests

namespace Tarnwick::BattleTests {
namespace {

class Aiming : public BattleFixture {
protected:
    Aiming() {
        registry.Register<IGamePoolManager>(NewComponent<GamePoolManager>());
        AddSystem<AimingSystem>();
    }
};

TEST_F(Aiming, TheAimFollowsItsDirectionUntilItsChargeHasPlayedOut) {
    const auto visual = NewComponent<AimVisual>();
    visual->Setup(SceneObject::Create("Owner")->GetTransform(), 10);
    AimingComponent aiming;
    aiming.VisualStarted = true;
    aiming.Visual = visual;
    aiming.Direction = {1, 0, 0};
    const Entity unit = Spawn({}).Add(aiming);

    Step();
    SteppedWorld::Step();
    EXPECT_GT(Vector3::Dot(visual->GetTransform()->GetForward(), Vector3::Right), 0.99f);
    unit.Get<AimingComponent>().Direction = {0, 0, 1};
    Step();
    SteppedWorld::Step();
    EXPECT_GT(Vector3::Dot(visual->GetTransform()->GetForward(), Vector3::Forward), 0.99f);
    EXPECT_TRUE(unit.Has<AimingComponent>());

    visual->Pause(true);
    Step();
    EXPECT_FALSE(unit.Has<AimingComponent>());
    EXPECT_FALSE(visual->GetSceneObject()->IsActiveSelf()) << "Back in the pool.";
}

}  // namespace
}  // namespace Tarnwick::BattleTests

namespace Tarnwick::BattleTests {
namespace {

class Charges : public CombatFixture {};

TEST_F(Charges, ACancelledDashLeavesTheMinionWithoutItsDashAndWithItsBody) {
    const auto charge = Make<ChargeSpecialActionDefinition>();
    charge->ChargeRange = 6;
    charge->ReadyingTime = 0.1f;
    charge->ChargeSpeed = 12;
    charge->AttackMul = 2;
    charge->RecoveryTime = 0.5f;
    // The head flies as a volley while the body is hidden.
    const auto skull = tables.Add<ProjectileDefinition>(1, "Skull");
    skull->BulletCount = 1;
    skull->ProjectileGenerator = Make<CurvingProjectileGeneratorDefinition>();
    const auto headCharge = Make<HeadChargeSpecialActionDefinition>();
    headCharge->ChargeRange = 6;
    headCharge->ReadyingTime = 0.1f;
    headCharge->ChargeSpeed = 12;
    headCharge->IdleTimeInCharge = 0.3f;
    headCharge->AttackMul = 2;
    headCharge->RecoveryTime = 0.5f;
    headCharge->Projectile = 1;
    SpawnPlayer({});
    SpawnEnemy({3, 0, 0});

    for (const auto& [name, definition] :
         {std::pair<const char*, Ref<IUnitSpecialActionDefinition>>{"charge", charge},
          std::pair<const char*, Ref<IUnitSpecialActionDefinition>>{"head charge", headCharge}}) {
        const auto action = registry.Resolve<IUnitSpecialActionFactory>()->Create(definition);
        ASSERT_TRUE(action) << name;
        const Entity minion = SpawnMinion({0, 0, 0}, MinionKind());
        const auto body = VisualFor(minion)->GetSceneObject();
        const Ref<Object> data = action->InitEntityData();

        action->Use(minion, world.Scheduler.TotalTime(), *data);
        for (int frame = 0; frame < 12 && !minion.Has<DamagingComponent>(); ++frame) {
            Step();
            action->Update(world.Scheduler, minion, *data);
        }
        ASSERT_TRUE(minion.Has<DamagingComponent>()) << name << ": the dash set off.";
        ASSERT_TRUE(minion.Has<MovementComponent>()) << name;
        ASSERT_EQ(body->IsActiveSelf(), definition == charge) << name << ": only the head charge hides the body.";

        // An ability that replaces the action in the middle of the dash.
        action->Cancel(minion, *data);
        EXPECT_FALSE(minion.Has<MovementComponent>()) << name;
        EXPECT_FALSE(minion.Has<DamagingComponent>()) << name;
        EXPECT_TRUE(body->IsActiveSelf()) << name;
        EXPECT_FALSE(action->IsInProgress(world.Scheduler.TotalTime(), *data)) << name;
    }
}

}  // namespace
}  // namespace Tarnwick::BattleTests
