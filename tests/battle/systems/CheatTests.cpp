#include "BattleFixture.h"
#include "battle/systems/CheatSystem.h"
#include "battle/windows/CheatSkillsWindowParameters.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/stage/client/StageApi.h"
#include "platform/input/Input.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Label.h"
#include "support/battle/NoSelections.h"
#include "support/stage/BlankStageApi.h"

namespace Tarnwick::BattleTests {
namespace {

/// Answers each wave-reward request when the test says so.
class StageApiStub final : public BlankStageApi {
public:
    Task<Ref<WaveRewardResult>> GenerateWaveRewards(Ref<WaveRewardRequest> report) override {
        Requests.push_back(report);
        return (Pending.emplace_back()).GetTask();
    }

    /// Answers every request so far, and those that come while answering.
    void AnswerAll() {
        for (size_t next = 0; next < Pending.size(); ++next) Pending[next].TrySetResult(Make<WaveRewardResult>());
    }

    std::vector<Ref<WaveRewardRequest>> Requests;
    std::deque<TaskCompletionSource<Ref<WaveRewardResult>>> Pending;
};

class Cheat : public BattleFixture {
protected:
    Cheat() {
        CommonLocator::Register<IStageApi>(stageApi);
        NoSelections::RegisterIn(registry);
        director->aggregatedWaveIndex = 2;
        manager.CreateEntity().Add(director);
        player = SpawnPlayer({});
        player.Add(ProgressionStateComponent{});

        const auto enemies = Make<StageEnemiesDefinition>();
        for (const char* kind : {"r", "p", "r", "p", "r", "p", "b", "p", "r", "p", "r"}) {
            if (*kind == 'r') enemies->StageWaves.push_back(Make<RegularWaveDefinition>());
            if (*kind == 'p') enemies->StageWaves.push_back(Make<WaveDefinitionPause>());
            if (*kind == 'b') enemies->StageWaves.push_back(Make<BossWaveDefinition>());
        }
        configuration->Enemies = enemies;
        configuration->StageDefinitionId = 77;
        configuration->GoldCapPerStage = 100;
        configuration->GoldRushGoldCap = 40;
        configuration->GoldRushOnEnd = true;
    }
    ~Cheat() override {
        CheatSystemOverlay::Destroy();
        CommonLocator::Reset();
    }

    /// Presses the keys for one frame of the game and one run of the cheats.
    void Press(std::initializer_list<InputKey> keys) {
        for (const InputKey key : keys) Input::FeedKey(key, true);
        SteppedWorld::Step();
        Step();
        for (const InputKey key : keys) Input::FeedKey(key, false);
        SteppedWorld::Step();
    }
    std::vector<int32_t> RequestedWaves() const {
        std::vector<int32_t> waves;
        for (const auto& request : stageApi->Requests) waves.push_back(request->Wave);
        return waves;
    }

    Ref<StageApiStub> stageApi = Make<StageApiStub>();
    Ref<GameDirectorStateComponent> director = Make<GameDirectorStateComponent>();
    Entity player;
};

TEST_F(Cheat, OutsideABattleTheHooksDoNothing) {
    CheatSystem::CheatKillThemAll();
    CheatSystem::CheatFinishWaves();
    CheatSystem::IncreaseWaveTime();
    EXPECT_FALSE(CheatSystem::GetCheatSkillWindowParameters());
    EXPECT_EQ(director->runTime, 0);
}

TEST_F(Cheat, TheHooksForgetABattleThatHasEnded) {
    AddSystem<CheatSystem>();
    EXPECT_TRUE(CheatSystem::GetCheatSkillWindowParameters());
    registry.Dispose();

    CheatSystem::CheatKillThemAll();
    CheatSystem::IncreaseWaveTime();
    EXPECT_FALSE(CheatSystem::GetCheatSkillWindowParameters());
    EXPECT_EQ(director->runTime, 0);
}

TEST_F(Cheat, KillingAddsEachEnemysHealthToItsPendingDamage) {
    auto& cheats = AddSystem<CheatSystem>();
    const Entity hurt = SpawnEnemy({}, true, 50).Add(DamageSufferedComponent{20, player, true});
    const Entity fresh = SpawnEnemy({}, true, 30);
    Spawn({}).Add(EnemyBehaviourComponent{EnemyKind()});

    cheats.KillThemAll();
    EXPECT_EQ(hurt.Get<DamageSufferedComponent>().damageSuffered, 70);
    EXPECT_EQ(fresh.Get<DamageSufferedComponent>().damageSuffered, 30);
    EXPECT_TRUE(fresh.Get<DamageSufferedComponent>().lastDamageSource.IsNone());
}

TEST_F(Cheat, CollectingTakesHealthAwayAndSendsTheRestToTheHero) {
    auto& cheats = AddSystem<CheatSystem>();
    const Entity gold = Spawn({3, 0, 0}).Add(LyingDropComponent{DropType::GoldDrop, 5});
    const Entity health = Spawn({}).Add(LyingDropComponent{DropType::HealthDrop, 5});
    matrix->IsChangeInCollectables = false;

    cheats.CollectLoot();
    EXPECT_FALSE(gold.Has<LyingDropComponent>());
    EXPECT_EQ(gold.Get<CollectingDropComponent>().numValue, 5);
    EXPECT_EQ(gold.Get<CollectingDropComponent>().originalPosition, (Vector3{3, 0, 0}));
    EXPECT_TRUE(health.Has<DestroyedComponent>());
    EXPECT_FALSE(health.Has<CollectingDropComponent>());
    EXPECT_TRUE(matrix->IsChangeInCollectables);
}

TEST_F(Cheat, TheKeysTakeTurnsAndOnlyTheFirstCounts) {
    AddSystem<CheatSystem>();
    SpawnDrop({});
    const Entity enemy = SpawnEnemy({}, true, 9);

    Press({InputKey::Control, InputKey::K, InputKey::C});
    EXPECT_EQ(enemy.Get<DamageSufferedComponent>().damageSuffered, 9);
    EXPECT_EQ(manager.GetListFor<CollectingDropComponent>().Count(), 0);

    Press({InputKey::Control, InputKey::C});
    EXPECT_EQ(manager.GetListFor<CollectingDropComponent>().Count(), 1);
    Press({InputKey::Control, InputKey::T});
    EXPECT_EQ(director->waveTime, 10);

    int asked = 0;
    CheatSystem::SkillsWindowRequested().Add(this, [&] { ++asked; });
    Press({InputKey::Control, InputKey::S});
    EXPECT_EQ(asked, 1);
    CheatSystem::SkillsWindowRequested().RemoveAll(this);
}

/// Does nothing, at a step that falls inside every frame, so that each frame is run in two passes.
class FrameCutter final : public AEntitySystem {
public:
    explicit FrameCutter(IRunContext& context) : AEntitySystem(context) {}
    void Run() override {}
};

TEST_F(Cheat, AFrameCutInPassesActsOnItsKeysOnce) {
    AddSystem<CheatSystem>();
    AddSystem<FrameCutter>(0.01f);
    int asked = 0;
    CheatSystem::SkillsWindowRequested().Add(this, [&] { ++asked; });

    Press({InputKey::Control, InputKey::S});
    Press({InputKey::Control, InputKey::T});
    Press({InputKey::Control, InputKey::T});
    EXPECT_EQ(asked, 1) << "One press opens one skills window.";
    EXPECT_EQ(director->waveTime, 20) << "Each press moves the clock once.";
    CheatSystem::SkillsWindowRequested().RemoveAll(this);
}

TEST_F(Cheat, ThePlainLettersMoveTheHeroAndCheatNothing) {
    AddSystem<CheatSystem>();
    SpawnDrop({});
    const Entity enemy = SpawnEnemy({}, true, 9);
    // W walks up: it must not win the battle, nor K, C and T kill, collect and move the clock.
    Press({InputKey::W});
    Press({InputKey::K});
    Press({InputKey::C});
    Press({InputKey::T});
    EXPECT_FALSE(enemy.Has<DamageSufferedComponent>());
    EXPECT_EQ(manager.GetListFor<CollectingDropComponent>().Count(), 0);
    EXPECT_EQ(director->waveTime, 0);
    EXPECT_TRUE(stageApi->Requests.empty()) << "No win asked for its wave rewards.";
}

TEST_F(Cheat, FiveFingersWinAndFourOrSixDoNot) {
    AddSystem<CheatSystem>();
    for (const int fingers : {4, 6, 5}) {
        for (int finger = 0; finger < fingers; ++finger) {
            Input::FeedPointer(PointerEvent::Kind::Down, {10.0f * finger, 10}, finger);
        }
        SteppedWorld::Step();
        Step();
        for (int finger = 0; finger < fingers; ++finger) {
            Input::FeedPointer(PointerEvent::Kind::Up, {10.0f * finger, 10}, finger);
        }
        SteppedWorld::Step();
        EXPECT_EQ(stageApi->Requests.size(), fingers == 5 ? 1u : 0u) << fingers;
    }
}

TEST_F(Cheat, TheWinAsksForTheRegularWavesAheadAndFillsTheGold) {
    auto& cheats = AddSystem<CheatSystem>();
    const Entity enemy = SpawnEnemy({}, true, 12);
    player.Get<ProgressionStateComponent>().goldToAdd = 8;

    cheats.RunCheatWin();
    cheats.RunCheatWin();
    EXPECT_THAT(RequestedWaves(), ElementsAre(2)) << "One at a time, and a second win is ignored.";
    stageApi->AnswerAll();

    EXPECT_THAT(RequestedWaves(), ElementsAre(2, 3, 4));
    EXPECT_EQ(stageApi->Requests.front()->StageId, 77);
    const auto& progression = player.Get<ProgressionStateComponent>();
    EXPECT_EQ(progression.gold, 540);
    EXPECT_EQ(progression.goldToAdd, 0);
    EXPECT_EQ(director->currentStageWaveIndex, 999);
    EXPECT_EQ(director->runTime, 999);
    EXPECT_EQ(enemy.Get<DamageSufferedComponent>().damageSuffered, 12);

    cheats.RunCheatWin();
    stageApi->AnswerAll();
    EXPECT_EQ(stageApi->Requests.size(), 6u) << "Once it is over another may start.";
    EXPECT_EQ(director->runTime, 1998);
}

TEST_F(Cheat, TheSkillsWindowSeesTheHerosLiveProgress) {
    AddSystem<CheatSystem>();
    const auto parameters = CheatSystem::GetCheatSkillWindowParameters();
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->UnlockedAbilities, &player.Get<ProgressionStateComponent>().abilities);
    EXPECT_TRUE(parameters->AbilitySelector);
}

TEST_F(Cheat, TheOverlaysButtonsKillAndMoveTheClock) {
    const auto cheats = world.Scheduler.CreateSystem<CheatSystem>();
    CheatSystemOverlay::Create(cheats);
    CheatSystemOverlay::Create(cheats);
    const auto buttons = CheatSystemOverlay::Instance()->GetSceneObject()->FindAllInChildren<Button>();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->FindInChildren<Label>()->GetText(), "KILL ALL");
    EXPECT_EQ(buttons[1]->FindInChildren<Label>()->GetText(), "-TIME");
    const Entity enemy = SpawnEnemy({}, true, 4);

    buttons[0]->Click();
    buttons[1]->Click();
    EXPECT_EQ(enemy.Get<DamageSufferedComponent>().damageSuffered, 4);
    EXPECT_EQ(director->runTime, 10);
}

}  // namespace
}  // namespace Tarnwick::BattleTests
