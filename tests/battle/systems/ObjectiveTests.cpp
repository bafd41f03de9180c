#include "CombatFixture.h"
#include "battle/director/WaveManagers.h"
#include "battle/factories/TriggerActionFactory.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/ObjectiveSystem.h"
#include "battle/visuals/ObjectiveVisuals.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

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
    bool CanBeUpdated(ObjectiveStats& stats) override { return stats.State != ObjectiveState::Completed; }
    void Start() override {}
    void Update(IRunContext&, ObjectiveStats& stats, ObjectiveVisualComponent&,
                ObjectiveSpecialVisualComponent*) override {
        if (OnUpdate) OnUpdate(stats);
    }
    void Finish() override {}

    std::function<void(ObjectiveStats&)> OnUpdate;
};

class Objectives : public CombatFixture {
protected:
    Objectives() {
        manager.CreateComponentList<ObjectiveVisualComponent>(10);
        registry.Register<IObjectiveWaveManager>(waveManager);
        AddSystem<ObjectiveSystem>();
    }

    Entity Objective() {
        const Entity entity = Spawn({});
        ObjectiveComponent objective;
        objective.stats = Make<ObjectiveStats>(Make<ObjectiveDefinition>());
        objective.logic = logic;
        objective.triggers[ObjectiveTriggerState::OnSpawned] =
            Make<ObjectiveConditionalTriggerAction>([this](Entity, const TriggerPlacements&) { ++spawnedActions; }, 0);
        entity.Add(objective);
        GiveVisual(entity, NewComponent<ObjectiveVisualComponent>());
        return entity;
    }
    ObjectiveStats& StatsOf(Entity entity) const { return *entity.Get<ObjectiveComponent>().stats; }

    Ref<StubWaveManager> waveManager = Make<StubWaveManager>();
    Ref<ScriptedLogic> logic = Make<ScriptedLogic>();
    int32_t spawnedActions = 0;
};

TEST_F(Objectives, ProgressMovesAHundredthAFrameTowardsItsTarget) {
    const Entity entity = Objective();
    StatsOf(entity).Progress = 0.5f;
    logic->OnUpdate = [](ObjectiveStats& stats) { stats.TargetProgress = 0.8f; };
    Step();
    EXPECT_FLOAT_EQ(StatsOf(entity).Progress, 0.51f);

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
    waveManager->inProgress = false;
    StepSeconds(0.3f);
    EXPECT_FALSE(entity.Has<DestroyedComponent>());
    StepSeconds(0.3f);
    EXPECT_TRUE(entity.Has<DestroyedComponent>());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
