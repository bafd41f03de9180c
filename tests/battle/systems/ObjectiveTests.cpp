#include "CombatFixture.h"
#include "battle/director/WaveManagers.h"
#include "battle/factories/TriggerActionFactory.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/DropSystems.h"
#include "battle/systems/ObjectiveSystem.h"
#include "battle/visuals/DropTransferAnimation.h"
#include "battle/visuals/ObjectiveVisuals.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

// Stands in for the director of waves: the tests switch the wave with `inProgress` and read the
// progress values in the order they were reported.
class StubWaveManager final : public IObjectiveWaveManager {
public:
    const Ref<ObjectiveWaveDefinition>& Definition() const override { return definition; }
    bool IsWaveInProgress() const override { return inProgress; }
    void StartWave(Ref<ObjectiveWaveDefinition>) override {}
    void UpdateObjectiveProgress(const ObjectiveComponent& objective) override {
        reported.push_back(objective.stats->Progress);
    }
    Task<> EndObjectiveWave(bool) override { co_return; }

    bool inProgress = true;
    std::vector<float> reported;

private:
    Ref<ObjectiveWaveDefinition> definition;
};

/// Does what the test tells it to in each update.
class ScriptedLogic final : public IObjectiveLogic {
public:
    bool IsPlayerInRange(ObjectiveStats&) override { return true; }
    // A completed objective gets no further updates from this logic, so the script runs no more
    // once it has set that state.
    bool CanBeUpdated(ObjectiveStats& stats) override { return stats.State != ObjectiveState::Completed; }
    void Start() override {}
    void Update(IRunContext&, ObjectiveStats& stats, ObjectiveVisualComponent&,
                ObjectiveSpecialVisualComponent*) override {
        // The script may be left unset, and the objective then runs through its states without
        // interference.
        if (OnUpdate) OnUpdate(stats);
    }
    void Finish() override {}

    std::function<void(ObjectiveStats&)> OnUpdate;
};

class Objectives : public CombatFixture {
protected:
    // `waveManager` and `logic` are member initialisers, so they exist before this body. The wave
    // manager is registered before the system that works with it is added.
    Objectives() {
        manager.CreateComponentList<ObjectiveVisualComponent>(10);
        registry.Register<IObjectiveWaveManager>(waveManager);
        AddSystem<ObjectiveSystem>();
    }

    Entity Objective() {
        const Entity entity = Spawn({});
        ObjectiveComponent objective;
        objective.stats = Make<ObjectiveStats>(Make<ObjectiveDefinition>());
        // Objectives made here share one logic, so a script set on it applies to each of them.
        objective.logic = logic;
        objective.triggers[ObjectiveTriggerState::OnSpawned] =
            Make<ObjectiveConditionalTriggerAction>([this](Entity, const TriggerPlacements&) { ++spawnedActions; }, 0);
        entity.Add(objective);
        GiveVisual(entity, NewComponent<ObjectiveVisualComponent>());
        return entity;
    }
    // The component holds a reference to the stats, so a change made through the result is seen by
    // the system in the next frame.
    ObjectiveStats& StatsOf(Entity entity) const { return *entity.Get<ObjectiveComponent>().stats; }

    Ref<StubWaveManager> waveManager = Make<StubWaveManager>();
    Ref<ScriptedLogic> logic = Make<ScriptedLogic>();
    int32_t spawnedActions = 0;
};

TEST_F(Objectives, ProgressMovesAHundredthAFrameTowardsItsTarget) {
    const Entity entity = Objective();
    StatsOf(entity).Progress = 0.5f;
    // The script sets the target and the progress already moves in the same frame, so the logic
    // runs before the progress does.
    logic->OnUpdate = [](ObjectiveStats& stats) { stats.TargetProgress = 0.8f; };
    Step();
    EXPECT_FLOAT_EQ(StatsOf(entity).Progress, 0.51f);

    // Only 0.005 is left to go, less than the usual 0.01, so the progress lands on the target and
    // does not pass it.
    logic->OnUpdate = [](ObjectiveStats& stats) { stats.TargetProgress = 0.515f; };
    Step();
    EXPECT_FLOAT_EQ(StatsOf(entity).Progress, 0.515f);
    EXPECT_THAT(waveManager->reported, ElementsAre(testing::FloatEq(0.51f), testing::FloatEq(0.515f)));
}

TEST_F(Objectives, TheFirstUpdateStillSeesTheSpawningState) {
    const Entity entity = Objective();
    Step();
    Step();
    EXPECT_EQ(StatsOf(entity).State, ObjectiveState::Available);
    // Two frames have run but the action has fired once, on the way out of the spawning state.
    EXPECT_EQ(spawnedActions, 1);
}

TEST_F(Objectives, OutsideAWaveNothingMoves) {
    waveManager->inProgress = false;
    const Entity entity = Objective();
    logic->OnUpdate = [](ObjectiveStats& stats) { stats.TargetProgress = 1; };
    Step();
    EXPECT_EQ(StatsOf(entity).State, ObjectiveState::Spawning);
    EXPECT_EQ(spawnedActions, 0);
}

TEST_F(Objectives, AFinishedObjectiveGoesAfterItsDelayWhateverTheWaveDoes) {
    const Entity entity = Objective();
    StatsOf(entity).DelayBeforeDespawn = 0.5f;
    logic->OnUpdate = [](ObjectiveStats& stats) { stats.State = ObjectiveState::Completed; };
    Step();
    // The wave ends while the delay is running. After 0.3 s the objective is still there, and
    // after 0.6 s the delay of 0.5 s has passed, so the countdown does not need a wave.
    waveManager->inProgress = false;
    StepSeconds(0.3f);
    EXPECT_FALSE(entity.Has<DestroyedComponent>());
    StepSeconds(0.3f);
    EXPECT_TRUE(entity.Has<DestroyedComponent>());
}

struct InstantFlightDefinition final : ObjectDropTransferAnimationDefinition {};

/// Starts an item at once, and lands each one `FlightFrames` updates after its start.
class InstantFlight final : public IDropTransferAnimationLogic {
public:
    explicit InstantFlight(Ref<InstantFlightDefinition>) {}

    int32_t AnimatedCount() const override { return static_cast<int32_t>(inFlight.size()); }
    void Play(int64_t, Vector3, Vector3 destination) override {
        Destination = destination;
        // Each item counts down on its own. Since they all start from the same number, the oldest
        // is at the front and lands first.
        inFlight.push_back(FlightFrames);
        if (OnItemTransferStarted) OnItemTransferStarted();
    }
    void Update() override {
        for (auto& frames : inFlight) --frames;
        while (!inFlight.empty() && inFlight.front() <= 0) {
            // The item is taken out before the callback, so AnimatedCount no longer includes it
            // when the landing is handled.
            inFlight.erase(inFlight.begin());
            if (OnItemTransferEnded) OnItemTransferEnded();
        }
    }

    // Six frames of 1/60 s make a flight of 0.1 s, shorter than the 0.3 s between two launches.
    static constexpr int FlightFrames = 6;
    Vector3 Destination;

private:
    std::vector<int> inFlight;
};

/// Real logics made from their conditions, as the entity factory makes them, beside a hero who stands in or out.
class ObjectiveLogics : public Objectives {
protected:
    static constexpr int64_t SOUL = 7;

    ObjectiveLogics() {
        if (!manager.Contains<DropTransferAnimationComponent>())
            manager.CreateComponentList<DropTransferAnimationComponent>();
        AddSystem<DropTransferAnimationSystem>();
        // Ties the definition type to the flight above, so a condition that carries an
        // InstantFlightDefinition gets an InstantFlight.
        registry.Resolve<IDropTransferAnimationFactory>()->CreateFactory<InstantFlightDefinition, InstantFlight>();
        hero = SpawnPlayer({10, 0, 0}).Add(ProgressionStateComponent{});
    }

    Entity ObjectiveWith(Ref<IObjectiveCondition> condition, float defaultCooldown = 0) {
        auto definition = Make<ObjectiveDefinition>();
        definition->Condition = std::move(condition);
        const Entity entity = Spawn({});
        ObjectiveComponent objective;
        objective.stats = Make<ObjectiveStats>(definition);
        objective.stats->DefaultCooldown = defaultCooldown;
        objective.logic = registry.Resolve<IObjectiveLogicFactory>()->Create(definition->Condition);
        entity.Add(objective);
        GiveVisual(entity, NewComponent<ObjectiveVisualComponent>());
        return entity;
    }
    Entity Timed(float duration, float decayMultiplier, float defaultCooldown = 0) {
        auto condition = Make<TimedObjectiveCondition>();
        condition->Duration = duration;
        condition->DecayMultiplier = decayMultiplier;
        return ObjectiveWith(condition, defaultCooldown);
    }
    Entity Reach(float timeLimit) {
        auto condition = Make<ReachObjectiveCondition>();
        condition->TimeLimit = timeLimit;
        return ObjectiveWith(condition);
    }
    Entity Collecting(int32_t required) {
        auto condition = Make<CollectingObjectiveCondition>();
        condition->Drop = SOUL;
        condition->RequiredCount = required;
        condition->TransferAnimationDefinition = Make<InstantFlightDefinition>();
        return ObjectiveWith(condition);
    }

    // Sets the range flag directly. The hero stays at {10, 0, 0}, and its distance to the
    // objective plays no part.
    void Stand(Entity objective, bool inside) {
        Cast<ObjectiveVisualComponent>(objective.Get<AVisualComponent>())->PlayerInRange = inside;
    }
    void StepFor(float seconds) {
        // Rounding keeps the frame count right where the product falls just short of a whole
        // number, which a plain cast would cut by one.
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60)); ++frame) Step();
    }
    int32_t& Held() { return hero.Get<ProgressionStateComponent>().objectiveDrops[SOUL]; }
    // An unset target reads as -1, which keeps it apart from a target of 0.
    float Target(Entity objective) { return StatsOf(objective).TargetProgress.value_or(-1); }

    Entity hero;
};

TEST_F(ObjectiveLogics, ATimedObjectiveFillsInItsDurationAndDrainsByItsMultiplierWhenLeft) {
    // Inside, it fills a quarter per second, so 2 s give 0.5. The multiplier scales the duration
    // and not the rate: 4 x 0.5 = 2 s from full, so half a second outside takes 0.25 away and the
    // next 0.6 s empties it.
    const Entity objective = Timed(4, 0.5f);
    Stand(objective, true);
    StepFor(2);
    EXPECT_EQ(StatsOf(objective).State, ObjectiveState::Completing);
    EXPECT_NEAR(StatsOf(objective).Progress, 0.5f, 0.01f);

    Stand(objective, false);
    StepFor(0.5f);
    EXPECT_EQ(StatsOf(objective).State, ObjectiveState::Decaying);
    EXPECT_NEAR(StatsOf(objective).Progress, 0.25f, 0.01f) << "It drains in 4 x 0.5 = 2 s from full.";
    StepFor(0.6f);
    EXPECT_EQ(StatsOf(objective).State, ObjectiveState::Available);
    EXPECT_EQ(StatsOf(objective).Progress, 0);

    Stand(objective, true);
    StepFor(4.05f);
    EXPECT_EQ(StatsOf(objective).State, ObjectiveState::Completed);
    EXPECT_EQ(StatsOf(objective).Progress, 1);
    // Without a cooldown, completion is final.
    EXPECT_FALSE(objective.Get<ObjectiveComponent>().logic->CanBeUpdated(StatsOf(objective)));
}

TEST_F(ObjectiveLogics, WithACooldownACompletedObjectiveComesBackEmpty) {
    // The cooldown is in milliseconds. The objective completes after about 1 s, is still completed
    // some 1.95 s later and is available again after 2.15 s.
    const Entity objective = Timed(1, 1, 2000);
    Stand(objective, true);
    StepFor(1.05f);
    ASSERT_EQ(StatsOf(objective).State, ObjectiveState::Completed);
    EXPECT_TRUE(objective.Get<ObjectiveComponent>().logic->CanBeUpdated(StatsOf(objective)));
    // The hero steps out so that the objective does not start to fill again as soon as it is back.
    Stand(objective, false);
    StepFor(1.9f);
    EXPECT_EQ(StatsOf(objective).State, ObjectiveState::Completed);
    StepFor(0.2f);
    EXPECT_EQ(StatsOf(objective).State, ObjectiveState::Available);
    EXPECT_EQ(StatsOf(objective).Progress, 0);
}

TEST_F(ObjectiveLogics, AReachObjectiveEndsOnEntryOrWhenItsTimeLimitRunsOut) {
    const Entity entered = Reach(10);
    const Entity ignored = Reach(10);
    const Entity unlimited = Reach(0);
    StepFor(1);
    Stand(entered, true);
    Step();
    EXPECT_EQ(StatsOf(entered).State, ObjectiveState::Completed);
    EXPECT_EQ(StatsOf(entered).Progress, 1);

    // With the first second and the single frame this makes about 9.92 s, just inside the limit of
    // 10. The next 0.2 s go past it.
    StepFor(8.9f);
    EXPECT_NE(StatsOf(ignored).State, ObjectiveState::Completed);
    StepFor(0.2f);
    EXPECT_EQ(StatsOf(ignored).State, ObjectiveState::Completed);
    EXPECT_EQ(StatsOf(ignored).Progress, 0) << "Ended without success.";

    // A limit of 0 means no limit: after some 40 s the objective still waits.
    StepFor(30);
    EXPECT_EQ(StatsOf(unlimited).State, ObjectiveState::Available);
}

TEST_F(ObjectiveLogics, CarriedDropsFlyOneByOneAndStopWhenTheHeroLeaves) {
    const Entity objective = Collecting(5);
    // With 5 required, each landed item is worth 0.2 of the target. The held count drops at
    // launch, while the target rises only at landing.
    Held() = 3;
    Step();
    EXPECT_EQ(Held(), 3) << "Nothing is sent from outside.";
    EXPECT_FALSE(hero.Has<DropTransferAnimationComponent>());

    Stand(objective, true);
    Step();
    EXPECT_EQ(StatsOf(objective).State, ObjectiveState::Completing);
    EXPECT_EQ(Held(), 2) << "The first item leaves at once.";
    StepFor(0.2f);
    EXPECT_FLOAT_EQ(Target(objective), 0.2f);
    EXPECT_EQ(Held(), 2) << "The next waits 0.3 s.";
    StepFor(0.15f);
    EXPECT_EQ(Held(), 1);

    // The second item is still in the air here. It lands and brings the target to 0.4, but the
    // third is not sent.
    Stand(objective, false);
    StepFor(1);
    EXPECT_EQ(Held(), 1) << "Leaving stops launches; what is in flight lands.";
    EXPECT_FLOAT_EQ(Target(objective), 0.4f);
    EXPECT_FALSE(hero.Get<DropTransferAnimationComponent>().canTransfer) << "The last item waits for the hero.";

    Stand(objective, true);
    StepFor(1);
    EXPECT_EQ(Held(), 0);
    EXPECT_FLOAT_EQ(Target(objective), 0.6f);
    EXPECT_NEAR(StatsOf(objective).Progress, 0.6f, 0.001f);
    // Three of five items have landed, so the objective stays open at 0.6.
    EXPECT_NE(StatsOf(objective).State, ObjectiveState::Completed);
}

TEST_F(ObjectiveLogics, AHeroHoldingMoreThanNeededSendsOnlyTheRequiredCountAndTheBarThenCompletes) {
    const Entity objective = Collecting(5);
    Held() = 8;
    Stand(objective, true);
    // Five launches 0.3 s apart take about 1.2 s and the last flight 0.1 s, so every needed item
    // has landed by now.
    StepFor(3);
    EXPECT_EQ(Held(), 3);
    EXPECT_FLOAT_EQ(Target(objective), 1);
    EXPECT_FALSE(hero.Has<DropTransferAnimationComponent>());
    // The bar moves 0.01 a frame and needs 100 frames to fill, so it trails the target, and
    // completion is checked only after this further wait.
    StepFor(1.5f);
    EXPECT_EQ(StatsOf(objective).Progress, 1);
    EXPECT_EQ(StatsOf(objective).State, ObjectiveState::Completed);
    EXPECT_FALSE(objective.Get<ObjectiveComponent>().logic->CanBeUpdated(StatsOf(objective)));
    EXPECT_EQ(Held(), 3);
}

TEST_F(ObjectiveLogics, TheHeroFeedsOneObjectiveAtATime) {
    const Entity first = Collecting(5);
    const Entity second = Collecting(5);
    Held() = 4;
    // The first objective gets a frame's lead and so claims the transfer. All four items go to it,
    // 4 of 5 or 0.8, although the hero then stands in both.
    Stand(first, true);
    Step();
    Stand(second, true);
    StepFor(2);
    EXPECT_EQ(Held(), 0);
    EXPECT_FLOAT_EQ(Target(first), 0.8f);
    EXPECT_FLOAT_EQ(Target(second), 0);
}

}  // namespace
}  // namespace Tarnwick::BattleTests
