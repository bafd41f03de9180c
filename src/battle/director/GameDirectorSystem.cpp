/*
 * Runs a battle's course frame by frame: it moves one director record through wave, pause and end
 * states, fills its spawn queues and turns queued entries into enemies, and handles the hero's
 * death, revive and the final result. RunMethod drives it: it checks for a death, updates the
 * current state, then starts spawn runs, while the states call back to switch waves and enqueue
 * enemies. The record holds the wave index, queues and enemy count that these steps share. Paused
 * stops them all, and it is set by battle events as well as by the death and revive sequence.
 */
#include "battle/director/GameDirectorSystem.h"

#include <array>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "battle/combat/StatusManager.h"
#include "battle/director/DirectorStates.h"
#include "battle/director/SpawnPlacementGenerator.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/hud/IHealthBar.h"
#include "battle/model/AnimationStates.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleEventController.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "battle/session/IBattleSession.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "battle/world/NavMeshHelper.h"
#include "framework/logging/Log.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Guards.h"
#include "runtime/Numeric.h"
#include "runtime/Waits.h"

namespace Tarnwick {

namespace {

/// Seconds between the revive's push and its stun.
constexpr float ReviveStunDelay = 0.4f;
/// The director's classes of state, and a second of those that switch to their own class.
constexpr size_t KeptStatesRoom = 32;

/// How often an elite group's entry comes in the group's order.
int32_t EliteWeight(const EnemyWaveSpawn& entry) {
    // The cast drops the fraction, so a multiplier of 2.9 weighs 2 and one of 0.7 weighs 0, which
    // leaves that entry out of the placement count.
    return static_cast<int32_t>(entry.SpawnMultiplier);
}

// Compares the dynamic class, so a state of a derived class does not match, and neither does a
// null reference.
bool IsExactly(const Ref<ADirectorState>& state, const std::type_info& type) {
    const ADirectorState* current = state.Get();
    return current && typeid(*current) == type;
}

}  // namespace

GameDirectorSystem::GameDirectorSystem(IRunContext& runContext, IConfigurator& configurator,
                                       IBattleConfiguration& battleConfiguration, IPlayerLookup& playerLookup,
                                       IUIBattle& uiBattle, IBattleEvents& battleEvents, IEntityFactory& entityFactory,
                                       IStatsCache& statsCache, INavMeshLocator& navMeshLocator,
                                       IBattleSession& battleSession, IStatusManager& statusManager,
                                       IStatisticManager& statisticManager)
    : ACommonEntitySystem(runContext),
      battleConfiguration(battleConfiguration),
      configurator(configurator),
      playerLookup(playerLookup),
      uiBattle(uiBattle),
      entityFactory(entityFactory),
      statsCache(statsCache),
      navMeshLocator(navMeshLocator),
      statusManager(statusManager),
      statisticManager(statisticManager),
      battleEvents(battleEvents),
      battleSession(battleSession) {
    // Progression events write the same flag that RunDeath and PlayerRevive write, and the last
    // writer wins: there is no count of nested pauses.
    battleEvents.OnPausedProgression.Add(this, [this] { Paused = true; });
    battleEvents.OnUnpausedProgression.Add(this, [this] { Paused = false; });
    battleEvents.OnPlayerRevive.Add(this, &GameDirectorSystem::OnPlayerRevive);
    battleEvents.OnPlayerGiveUp.Add(this, &GameDirectorSystem::OnPlayerGiveUp);
    spawnPlacementGenerator = configurator.Create<SpawnPlacementGenerator>();
    // Room for every class of state and a second of a few, so that keeping one takes nothing in a battle frame.
    keptStates.reserve(KeptStatesRoom);
}

GameDirectorSystem::~GameDirectorSystem() = default;

// Takes the first record, as the battle has one director, and throws before it exists. Code that
// may run that early has to look at the list itself, as AskAheadForNextWave does.
GameDirectorStateComponent& GameDirectorSystem::DirectorComponent() const {
    const auto& records = Manager().GetListFor<GameDirectorStateComponent>().Values();
    if (records.empty()) throw InvalidOperationException("The battle has no director entity.");
    return *records.front();
}

// The frame.

void GameDirectorSystem::RunMethod(int32_t entityId, Ref<GameDirectorStateComponent>& stored) {
    // Held for the frame: a switch replaces the record's state while that state is still running.
    const Ref<GameDirectorStateComponent> component = stored;
    // The first frame only enters the initial state; updates and spawning begin with the next one.
    if (!component->State) return Switch<DirectorInitialState>(*component);
    // A kill-them-all stretch spawns until the spawned enemies reach its kills: one that went without being a kill
    // never will be, and left counted it would hold the stretch short of its target, spawning a straggler at a time.
    EnemiesSpawned -= std::exchange(component->enemiesGoneUncounted, 0);
    // The correction above also runs in paused frames, and the exchange with 0 takes each lost
    // enemy off once. Everything below, the death check included, waits for the pause to end.
    if (Paused) return;
    if (!CheckPlayerDeath(entityId, *component)) return;

    // Read after the death check, which may just have switched, so the new state gets its update
    // in this same frame. The extra reference also keeps TakeKept from handing out this instance
    // while its Update is on the stack.
    const Ref<ADirectorState> state = component->State;
    state->Update(runContext, GetEntity(entityId), *component);
    StartSpawnRuns(*component);
}

// A hero entity without a HealthComponent counts as dead. Returns false only when the death
// sequence was started, which ends the frame; true lets the frame go on, either because the hero
// lives or because this part of the battle goes on without him.
bool GameDirectorSystem::CheckPlayerDeath(int32_t entityId, GameDirectorStateComponent& component) {
    const Entity player = playerLookup.Entity();
    if (player.IsNone() || !player.Exists() || player.Has<HealthComponent>()) return true;

    const Ref<ADirectorState>& state = component.State;
    // The minigame that follows the battle needs no living hero, and nothing leaves it.
    if (Is<DirectorMinigameState>(state)) return true;
    // Death in the gold rush ends the rush, not the battle. The two excluded states are those that
    // already wind it down; without that test the switch would repeat each frame while the hero
    // stays dead.
    if (component.afterBattle) {
        if (!Is<DirectorPostGoldRushState>(state) && !Is<DirectorFinalizingState>(state)) {
            Switch<DirectorPostGoldRushState>(component);
        }
        return true;
    }
    if (component.heistBattle) {
        // A heist wave ends in its own way; a wave of another kind lets the hero die as anywhere else.
        if (Is<DirectorHeistState>(state)) {
            Switch<DirectorPostHeistState>(component);
            return true;
        }
        // Outside these wave states, such as in a pause or after the heist, a dead hero in a heist
        // battle is ignored and the director carries on.
        const bool inWave =
            Is<ADirectorRegularState>(state) || Is<DirectorBossState>(state) || Is<DirectorKillThemAllState>(state);
        if (!inWave) return true;
    }
    // RunDeath sets Paused, so RunMethod returns before this check in the following frames and the
    // death is not triggered a second time.
    directorEntity = GetEntity(entityId);
    TriggerPlayerDeath();
    return false;
}

// The state being left is told first, while the record still points to it. On the first switch
// there is none to tell.
void GameDirectorSystem::BeginSwitch(GameDirectorStateComponent& component) {
    if (component.State) component.State->OnTransitionOut(component);
}

// Looks for a kept state of exactly this class that nobody uses: a count of 1 is the list's own
// reference. BeginVisit is called before the instance is handed out again. Null means that no free
// one is kept.
Ref<ADirectorState> GameDirectorSystem::TakeKept(const std::type_info& type) {
    for (const Ref<ADirectorState>& kept : keptStates) {
        const ADirectorState& state = *kept;
        // Held elsewhere, it is the current state, or one whose call or task is still running.
        if (typeid(state) != type || state.ReferenceCount() != 1) continue;
        kept->BeginVisit();
        return kept;
    }
    return nullptr;
}

void GameDirectorSystem::Keep(const Ref<ADirectorState>& state) {
    keptStates.push_back(state);
}

// Tops the list up to the wanted number: with one kept and a count of 2, one more is created, and
// with two kept, none. Repeated calls for the same class therefore add nothing, which lets the
// main and gold rush lists both ask.
template <class T>
void GameDirectorSystem::PrepareState(size_t count) {
    size_t kept = 0;
    for (const Ref<ADirectorState>& state : keptStates) kept += IsExactly(state, typeid(T)) ? 1 : 0;
    for (; kept < count; ++kept) Keep(configurator.Create<T>(*this));
}

// Walks a wave list and prepares the states its waves will switch to. Pause waves need no branch
// because PrepareStates has already made the pre-pause state, and an end minigame's state is made
// there too.
void GameDirectorSystem::PrepareStatesOf(const std::vector<Ref<IStageWave>>& waves) {
    for (size_t index = 0; index < waves.size(); ++index) {
        const Ref<IStageWave>& wave = waves[index];
        if (!wave) continue;
        PrepareEliteOrders(*wave);
        const IStageWave* previous = index > 0 ? waves[index - 1].Get() : nullptr;
        const IStageWave& current = *wave;
        // Two neighbouring waves of one class need two instances, as the first is still the
        // current state when the second is taken. For regular, regular, boss the counts are 1, 2
        // and 1, so two regular states and one boss state are kept.
        const size_t count = previous && typeid(*previous) == typeid(current) ? 2 : 1;
        // In the order in which a switch tells the classes apart.
        if (Is<BossWaveDefinition>(wave)) {
            PrepareState<DirectorBossState>(count);
        } else if (Is<RegularWaveDefinition>(wave)) {
            PrepareState<DirectorRegularState>(count);
        } else if (Is<GoldRushWaveDefinition>(wave)) {
            PrepareState<DirectorGoldRushState>(count);
            PrepareState<DirectorPostGoldRushState>(1);
        } else if (Is<KillAllWaveDefinition>(wave)) {
            PrepareState<DirectorKillThemAllState>(count);
        } else if (Is<HeistWaveDefinition>(wave)) {
            PrepareState<DirectorHeistState>(count);
            PrepareState<DirectorPostHeistState>(1);
        } else if (Is<ObjectiveWaveDefinition>(wave)) {
            PrepareState<DirectorObjectivePrePauseState>(1);
            PrepareState<DirectorObjectiveMessageState>(1);
            PrepareState<DirectorObjectiveState>(1);
        } else if (Is<StageMinigameWaveDefinition>(wave)) {
            PrepareState<DirectorStageMinigamePostInitialState>(1);
        }
    }
}

// Only waves that can spawn have elite groups; the others are passed over. The orders themselves
// are not used here, since EnqueueEliteSpawn asks for them again with the same entries and weight
// function.
void GameDirectorSystem::PrepareEliteOrders(const IStageWave& wave) {
    const auto* spawning = dynamic_cast<const ISpawningWave*>(&wave);
    if (!spawning) return;
    // Each group's order once, so that the lists that order them have their room before the battle's frames.
    for (const auto& elite : spawning->EliteEnemies) {
        // A group with a weight below 0 is reported when it spawns, as before.
        if (elite && std::ranges::none_of(elite->Enemies, [](const auto& entry) { return EliteWeight(entry) < 0; })) {
            smoothWeightedOrderGenerator.GetOrder(elite->Enemies, EliteWeight);
        }
    }
}

// Makes the states that do not depend on a wave's class, then those for the main waves and, when
// set, the gold rush waves.
void GameDirectorSystem::PrepareStates() {
    PrepareState<DirectorInitialState>(1);
    PrepareState<DirectorIntroState>(1);
    PrepareState<DirectorPrePauseState>(1);
    PrepareState<DirectorPauseState>(1);
    PrepareState<DirectorFinalizingState>(1);
    if (battleConfiguration.Enemies) PrepareStatesOf(MainEnemies().StageWaves);
    if (const auto& goldRush = battleConfiguration.GoldRushEnemies) {
        PrepareState<DirectorPostGoldRushState>(1);
        PrepareStatesOf(goldRush->StageWaves);
    }
    if (battleConfiguration.EndMinigameSettings) PrepareState<DirectorMinigameState>(1);
}

// The record and the intro flag are updated before OnTransitionIn, so whatever the new state does
// on entry, another switch included, already sees it as current.
void GameDirectorSystem::EndSwitch(GameDirectorStateComponent& component, const Ref<ADirectorState>& state) {
    component.State = state;
    isInIntroState = Is<DirectorInitialState>(state) || Is<DirectorIntroState>(state);
    state->OnTransitionIn(component);
}

// The waves.

const IStageEnemiesDefinition& GameDirectorSystem::MainEnemies() const {
    return *battleConfiguration.Enemies;
}

// Once afterBattle is set, the gold rush list replaces the main one and the wave index counts
// within it. The flag may therefore be set only when GoldRushEnemies exists, as it is dereferenced
// unchecked.
const IStageEnemiesDefinition& GameDirectorSystem::GetCurrentEnemies(
    const GameDirectorStateComponent& component) const {
    return component.afterBattle ? *battleConfiguration.GoldRushEnemies : *battleConfiguration.Enemies;
}

const std::vector<Ref<IStageWave>>& GameDirectorSystem::ActiveWaves(const GameDirectorStateComponent& component) const {
    return GetCurrentEnemies(component).StageWaves;
}

// An index outside the active list gives null, so callers can use the result as the test for a
// wave in progress.
Ref<IStageWave> GameDirectorSystem::GetCurrentWave(const GameDirectorStateComponent& component) const {
    const auto& waves = ActiveWaves(component);
    const int32_t index = component.currentStageWaveIndex;
    if (index < 0 || index >= static_cast<int32_t>(waves.size())) return nullptr;
    return waves[index];
}

// With an index of -1 this is the first wave; null means that the active list has run out.
Ref<IStageWave> GameDirectorSystem::GetNextWave(const GameDirectorStateComponent& component) const {
    const auto& waves = ActiveWaves(component);
    const int32_t next = component.currentStageWaveIndex + 1;
    if (next < 0 || next >= static_cast<int32_t>(waves.size())) return nullptr;
    return waves[next];
}

// Looks back across the change of lists: at index 0 of the gold rush, the previous wave is the
// last main one. An index one past the end is accepted too, so with 5 main waves index 5 gives the
// wave at 4.
Ref<IStageWave> GameDirectorSystem::GetPreviousWave(const GameDirectorStateComponent& component) const {
    const int32_t index = component.currentStageWaveIndex;
    const auto& main = MainEnemies().StageWaves;
    if (!component.afterBattle) {
        if (index <= 0 || index > static_cast<int32_t>(main.size())) return nullptr;
        return main[index - 1];
    }
    if (index == 0) return main.empty() ? nullptr : main.back();
    const auto& goldRush = battleConfiguration.GoldRushEnemies->StageWaves;
    if (index < 0 || index > static_cast<int32_t>(goldRush.size())) return nullptr;
    return goldRush[index - 1];
}

// An endless list, main or gold rush, has no last wave. If a gold rush is to follow, no main wave
// is the last, and only the gold rush's final index counts: with 3 waves there, that is index 2.
bool GameDirectorSystem::IsLastWave(const GameDirectorStateComponent& component) const {
    if (MainEnemies().Endless) return false;
    const auto& goldRush = battleConfiguration.GoldRushEnemies;
    if (goldRush && goldRush->Endless) return false;
    if (component.hasAfterBattle) {
        return component.afterBattle &&
               static_cast<int32_t>(goldRush->StageWaves.size()) == component.currentStageWaveIndex + 1;
    }
    return static_cast<int32_t>(MainEnemies().StageWaves.size()) == component.currentStageWaveIndex + 1;
}

int32_t GameDirectorSystem::CountMainPauseWaves() const {
    int32_t count = 0;
    for (const auto& wave : MainEnemies().StageWaves) count += Is<WaveDefinitionPause>(wave) ? 1 : 0;
    return count;
}

// Advances the index and enters the state for the new wave. With no wave left, the battle ends: an
// end minigame takes over if one is set, otherwise the result is reported as a victory.
void GameDirectorSystem::SwitchToNextWave(GameDirectorStateComponent& component) {
    if (!GetNextWave(component)) {
        if (battleConfiguration.EndMinigameSettings) return Switch<DirectorMinigameState>(component);
        // Switched before the result is reported, because IsSpawnAllowed and the spawner queue's
        // check both refuse in the pre-pause state.
        Switch<DirectorPrePauseState>(component);
        return CallGameOver(true, component);
    }
    // The line is put together only for a log that keeps it: a wave's switch falls in a busy frame.
    if (Log::IsDebugEnabled()) {
        Log::Debug(Format("[WaveNumberDebug]: wave: {0}, agg wave: {1}, total runtime: {2}",
                          component.currentStageWaveIndex, component.aggregatedWaveIndex, component.runTime));
    }
    // Wave time and index change before the switch, since the new state's entry may read both.
    component.waveTime = 0;
    ++component.currentStageWaveIndex;
    if (const auto wave = GetCurrentWave(component)) SwitchByWaveClass(component, wave);
}

// The first matching branch wins, so the order counts wherever one wave class derives from
// another. PrepareStatesOf tests in the same order and has to be changed together with this one.
void GameDirectorSystem::SwitchByWaveClass(GameDirectorStateComponent& component, const Ref<IStageWave>& wave) {
    if (Is<BossWaveDefinition>(wave)) return Switch<DirectorBossState>(component);
    if (Is<RegularWaveDefinition>(wave)) return Switch<DirectorRegularState>(component);
    if (Is<WaveDefinitionPause>(wave)) return Switch<DirectorPrePauseState>(component);
    if (Is<GoldRushWaveDefinition>(wave)) return Switch<DirectorGoldRushState>(component);
    if (Is<KillAllWaveDefinition>(wave)) return Switch<DirectorKillThemAllState>(component);
    if (Is<HeistWaveDefinition>(wave)) return Switch<DirectorHeistState>(component);
    if (Is<ObjectiveWaveDefinition>(wave)) return Switch<DirectorObjectivePrePauseState>(component);
    // The call back into SwitchToNextWave moves the index on each time, so a row of such waves
    // ends at the next playable wave or at the end of the list.
    if (Is<StageMinigameWaveDefinition>(wave)) return Switch<DirectorStageMinigamePostInitialState>(component);
    // A minigame wave only marks the stage's end-game minigame, which follows once no wave is left.
    if (Is<MinigameWaveDefinition>(wave)) return SwitchToNextWave(component);
}

// Spawning.

void GameDirectorSystem::EnqueueOneWave(GameDirectorStateComponent& component, const ISpawningWave& wave) {
    const bool goldRushScaling = component.afterBattle && !battleConfiguration.GoldRushScalingByEnemySetup;
    const IStageEnemiesDefinition& scaling = goldRushScaling ? *battleConfiguration.GoldRushEnemies : MainEnemies();
    // Factors multiply: a global 1.5, an additional 2 and an entry's own 1.2 give an attack factor
    // of 3.6.
    const float attack = scaling.GlobalAttackScalingMultiplier * component.additionalAttackMultiplier;
    const float health = scaling.GlobalHealthScalingMultiplier * component.additionalHealthMultiplier;
    for (size_t i = 0; i < wave.Enemies.size(); ++i) {
        const EnemyWaveSpawn& entry = wave.Enemies[i];
        float& rate = component.enemySpawnRates.at(i);
        rate += entry.SpawnMultiplier;
        for (; rate >= 1; rate -= 1) {
            component.enemiesToSpawn.push_back({entry.Enemy.DefinitionId, attack * entry.AttackScalingMultiplier,
                                                health * entry.HealthScalingMultiplier, std::nullopt});
        }
    }
}

// Plans places for a whole group at once, then queues its members in an order mixed by weight. The
// number and the ability to leave the navmesh must be known first, because the generator lays out
// the formation from them; multipliers of 2 and 3.7 make a group of 5.
void GameDirectorSystem::EnqueueEliteSpawn(GameDirectorStateComponent& component, const EliteSpawn& eliteSpawn) {
    int32_t count = 0;
    bool anyCanMoveOff = false;
    for (const auto& entry : eliteSpawn.Enemies) {
        count += std::max(0, EliteWeight(entry));
        anyCanMoveOff = anyCanMoveOff || statsCache.Enemies.at(entry.Enemy.DefinitionId)->CanMoveOffNavmesh;
    }
    const auto place = spawnPlacementGenerator->GetSpawnPlacement(eliteSpawn.SpawnStyle, count, anyCanMoveOff,
                                                                  playerLookup.Position());
    const IStageEnemiesDefinition& main = MainEnemies();
    // Each index names an entry of the group, and each pass asks the formation for one more place.
    // A place reported as skipped drops that enemy instead of queuing it without a position.
    for (const int32_t index : smoothWeightedOrderGenerator.GetOrder(eliteSpawn.Enemies, EliteWeight)) {
        const EnemyWaveSpawn& entry = eliteSpawn.Enemies[static_cast<size_t>(index)];
        const auto& stats = statsCache.Enemies.at(entry.Enemy.DefinitionId);
        const auto [skip, placement] = place(stats->CanMoveOffNavmesh);
        if (skip) continue;

        QueuedEnemySpawn queued{entry.Enemy.DefinitionId,
                                entry.AttackScalingMultiplier * main.GlobalAttackScalingMultiplier,
                                entry.HealthScalingMultiplier * main.GlobalHealthScalingMultiplier, placement};
        // A group marked as both elite and big wave does not get the elite mark, but it can still
        // get the guardian mark from the second branch.
        if (eliteSpawn.MarkAsElite && !eliteSpawn.MarkAsBigWave) {
            queued.MarkAsElite();
        } else if (eliteSpawn.MarkAsObjectiveGuardian) {
            queued.MarkAsObjectiveGuardian();
        }
        if (!eliteSpawn.UseTeleport) queued.MarkNotToTeleport();
        component.enemiesFromEliteSpawn.push_back(queued);
    }
}

// Clears the planned time and counts the spawn as soon as the enemy is queued, not when it
// appears. It goes without a placement into the ordinary wave queue, so the enemy cap applies and
// its position is looked up at spawn time.
void GameDirectorSystem::EnqueueRareEnemy(GameDirectorStateComponent& component, RareEventSpawn& rareEnemy) {
    rareEnemy.plannedSpawnTime.reset();
    ++rareEnemy.spawnCount;
    const IStageEnemiesDefinition& main = MainEnemies();
    QueuedEnemySpawn queued{rareEnemy.enemyId, main.GlobalAttackScalingMultiplier, main.GlobalHealthScalingMultiplier,
                            std::nullopt};
    component.enemiesToSpawn.push_back(queued.MarkAsEvent());
}

// Refuses while a run is working through a queue and during the pre-pause state. Throws if there
// is no director record yet.
bool GameDirectorSystem::IsSpawnAllowed() const {
    const GameDirectorStateComponent& component = DirectorComponent();
    if (component.spawningInProgress) return false;
    return !IsExactly(component.State, typeid(DirectorPrePauseState));
}

// During the pause before a wave, tells the factory which enemies the wave's opening will need. It
// only computes on local copies; the real queues and rates stay untouched.
void GameDirectorSystem::AskAheadForNextWave() const {
    const auto& records = Manager().GetListFor<GameDirectorStateComponent>().Values();
    if (records.empty()) return;
    const GameDirectorStateComponent& component = *records.front();
    if (!IsExactly(component.State, typeid(DirectorPauseState))) return;
    const auto wave = As<ISpawningWave>(GetNextWave(component));
    if (!wave || wave->Enemies.empty()) return;

    // What the wave's start queues, as its batches would, its rates starting at 0: one batch as it begins, and more
    // in its first frame while the minimum is not met. Its run places them in that frame up to the cap.
    constexpr size_t MaxKinds = 16;
    // Ends the loop for waves whose multipliers are 0 or so small that the minimum would take very
    // long to reach.
    constexpr int32_t MaxBatchCalls = 100;
    const size_t kinds = std::min(wave->Enemies.size(), MaxKinds);
    std::array<float, MaxKinds> rates{};
    std::array<IEntityFactory::EnemyBatch, MaxKinds> batches{};
    // With the cap already reached, room is 0 or less, the loop does not run and the counts stay
    // 0.
    const int32_t room = MainEnemies().MaxEnemies - component.enemyCount;
    const int32_t wanted = std::min(room, std::max(wave->MinEnemies - component.enemyCount, 0));
    int32_t queued = 0;
    // The first batch is unconditional, later ones only fill up to the minimum. With no enemies
    // alive, a minimum of 10, a cap of 50 and multipliers of 2 and 0.5, the batches bring the
    // total to 2, 5, 7 and 10, split as 8 and 2.
    for (int32_t call = 0; call < MaxBatchCalls && queued < room && (call == 0 || queued < wanted); ++call) {
        for (size_t i = 0; i < kinds && queued < room; ++i) {
            for (rates[i] += wave->Enemies[i].SpawnMultiplier; rates[i] >= 1 && queued < room; rates[i] -= 1) {
                ++batches[i].Count;
                ++queued;
            }
        }
    }
    for (size_t i = 0; i < kinds; ++i) {
        // Find rather than at(), so an enemy without cached stats goes on with null stats instead
        // of throwing here.
        const auto* stats = statsCache.Enemies.Find(wave->Enemies[i].Enemy.DefinitionId);
        batches[i].Stats = stats ? stats->Get() : nullptr;
    }
    entityFactory.AskAheadForEnemies(std::span(batches.data(), kinds));
}

// Tries the queues in a fixed order: elite, spawner, wave. Only one run works at a time, so the
// flag is tested again before each; a run still waiting on a creation holds the others back until
// a later frame.
void GameDirectorSystem::StartSpawnRuns(GameDirectorStateComponent& component) {
    // The run takes a counted reference because it can outlive this call, and the record must last
    // as long as it does.
    const Ref<GameDirectorStateComponent> held(&component);
    if (!component.enemiesFromEliteSpawn.empty() && !component.spawningInProgress) SpawnEnemies(held, SpawnRun::Elite);
    if (!component.spawnerEnemiesToSpawn.empty() && !component.spawningInProgress &&
        !IsExactly(component.State, typeid(DirectorPrePauseState))) {
        SpawnEnemies(held, SpawnRun::Spawner);
    }
    if (!component.enemiesToSpawn.empty() && !component.spawningInProgress) SpawnEnemies(held, SpawnRun::Wave);
}

SpawnQueue& GameDirectorSystem::QueueOf(GameDirectorStateComponent& component, SpawnRun run) const {
    if (run == SpawnRun::Elite) return component.enemiesFromEliteSpawn;
    if (run == SpawnRun::Spawner) return component.spawnerEnemiesToSpawn;
    return component.enemiesToSpawn;
}

// Empties one queue, creating one enemy after another. It stops on pause, on an empty queue, at
// the cap or after too many failed positions; what is left stays queued, and StartSpawnRuns picks
// it up in a later frame.
Task<> GameDirectorSystem::SpawnEnemies(Ref<GameDirectorStateComponent> component, SpawnRun run) {
    component->spawningInProgress = true;
    // Cleared on every way out, an error included, or no run could ever start again.
    const Finally finished([component] { component->spawningInProgress = false; });
    // Elite groups come in full even above the cap, so that formations are not cut short; the
    // other two queues stop at it.
    const bool checksCap = run != SpawnRun::Elite;
    int32_t failures = 0;
    while (!Paused) {
        auto& queue = QueueOf(*component, run);
        if (queue.empty()) break;
        if (checksCap && component->enemyCount >= MainEnemies().MaxEnemies) break;

        Vector3 position;
        // On failure the entry stays at the front and is tried again. The failures add up over the
        // whole run and are not reset by a success, which bounds the work of one run.
        if (!TryGetPosition(queue.front(), position)) {
            ++FailedSpawns;
            if (++failures >= MAX_FAILED_ATTEMPTS) break;
            continue;
        }
        ++EnemiesSpawned;
        // Copied and removed before the wait: the queue may change while the creation is pending,
        // and a reference into it would not survive the pop.
        const QueuedEnemySpawn entry = queue.front();
        queue.pop_front();
        component->lastSpawnTime = component->waveTime;
        const Vector3 orientation = entry.OptionalPlacement ? entry.OptionalPlacement->orientation : Vector3::Forward;
        const Entity enemy = co_await entityFactory.CreateEnemy(statsCache.Enemies.at(entry.EnemyId), entry.AttackMul,
                                                                entry.HealthMul, Placement{position, orientation});
        // A creation that found no room, or an enemy gone already, leaves nothing that could die and be counted off.
        if (!enemy.Exists()) continue;
        MarkSpawned(enemy, entry, run);
        // The marker and the count go together: the marker is what tells an enemy included in
        // enemyCount from one that is not.
        enemy.Add<DirectorCountedComponent>();
        ++component->enemyCount;
    }
}

void GameDirectorSystem::MarkSpawned(Entity enemy, const QueuedEnemySpawn& entry, SpawnRun run) const {
    using VisibilityType = CameraVisibilityComponent::EntityType;
    if (!enemy.Exists()) return;
    if (entry.IsElite) {
        enemy.Add<EliteComponent>();
        // Elites from a spawner get the elite mark and the visibility entry, but are not made
        // unstoppable.
        if (run != SpawnRun::Spawner) enemy.AddOrReplace<UnstoppableComponent>();
        enemy.Add(CameraVisibilityComponent{VisibilityType::Elite});
    }
    if (entry.IsEvent) {
        enemy.Add<EventTargetComponent>();
        enemy.Add(CameraVisibilityComponent{VisibilityType::EventTarget});
    }
    if (entry.IsObjectiveGuardian) enemy.Add(CameraVisibilityComponent{VisibilityType::ObjectiveGuardian});
    if (run == SpawnRun::Elite && entry.IgnoreTeleport) enemy.TryRemove<ReteleportComponent>();
}

// A planned placement is taken as it is and cannot fail. Otherwise a point around the hero's
// present position is searched for, which may find none; the position is then not to be used.
bool GameDirectorSystem::TryGetPosition(const QueuedEnemySpawn& entry, Vector3& position) const {
    if (entry.OptionalPlacement) {
        position = entry.OptionalPlacement->position;
        return true;
    }
    const EnemyStats& stats = *statsCache.Enemies.at(entry.EnemyId);
    const auto [minimum, maximum] = GetSpawnDistance(stats);
    return navMeshLocator.TryGetEnemySpawnPosition(playerLookup.Position(), maximum, minimum, stats.CanMoveOffNavmesh,
                                                   position);
}

// Returns the minimum first, then the maximum. An enemy's own override replaces both values
// together, never just one of them.
std::pair<float, float> GameDirectorSystem::GetSpawnDistance(const EnemyStats& stats) const {
    if (const auto& spawnOverride = stats.SpawnOverrideDefinition) {
        return {spawnOverride->MinSpawnDistance, spawnOverride->MaxSpawnDistance};
    }
    return {MainEnemies().MinSpawnDistance, MainEnemies().SpawnDistance};
}

// The hero's death, revive and give-up.

void GameDirectorSystem::TriggerPlayerDeath() {
    RunDeath();
}

// Stops director and session before the event goes out. Listeners may set triggerAutoRespawn on
// it, which is why it is read only after Raise; if it is set, the hero revives at once and the
// death screen is not shown.
Task<> GameDirectorSystem::RunDeath() {
    Paused = true;
    battleSession.SetPaused(true);
    isPlayerDead = true;
    PlayerDyingInternalEvent dying;
    OnPlayerDying.Raise(dying);
    if (dying.triggerAutoRespawn) {
        co_await PlayerRevive();
        co_return;
    }
    uiBattle.PlayerDeath(playerLookup.Progression());
}

// The task is given to the processor that comes with the event, so its completion can be tracked
// there.
void GameDirectorSystem::OnPlayerRevive(IAsyncTaskProcessor& processor) {
    processor.AddAsyncTask(PlayerRevive());
}

void GameDirectorSystem::OnPlayerGiveUp(IAsyncTaskProcessor& processor) {
    processor.AddAsyncTask(PlayerGiveUp());
}

// Brings the hero back in steps: the session resumes, health returns, enemies are pushed away, and
// after a short delay they are stunned. The director's own Paused stays set throughout, so neither
// waves nor spawning go on until the sequence is done.
Task<> GameDirectorSystem::PlayerRevive() {
    const Entity player = playerLookup.Entity();
    if (auto* visual = player.TryGet<AVisualComponent>(); visual && visual->Animated) {
        visual->Animated->SetAnimationState(AnimationStates::REVIVE);
    }
    co_await battleSession.SetPaused(false);

    const PlayerStats& stats = *playerLookup.Stats();
    // Restores full health from the current stats. This must come before Paused is cleared, or the
    // next frame would find a hero without health and trigger the death again.
    player.AddOrReplace(HealthComponent(stats.Health, stats.Element));
    player.TryRemove<DyingComponent>();
    if (const auto* anchor = player.TryGet<HealthBarAnchorComponent>(); anchor && anchor->healthBar) {
        anchor->healthBar->Show();
    }
    // Given before the delay, so that the hero is covered while the stun is still to come.
    PlayerGainInvulnerability();
    KnockbackFromPlayer();
    co_await ScaledDelaySeconds(ReviveStunDelay);
    StunFromPlayer();
    isPlayerDead = false;
    Paused = false;
}

void GameDirectorSystem::PlayerGainInvulnerability() const {
    const auto& status = playerLookup.Stats()->ReviveInvulnerabilityStatus;
    if (status) statusManager.AddStatusBySource(playerLookup.Entity(), status);
}

// Collects the enemies with their offset from the hero, then runs the action on each. The height
// is set to 0, so distances are measured on the ground; enemies without a transform are left out.
void GameDirectorSystem::ForEachEnemyAround(const std::function<void(Entity enemy, Vector3 offset)>& action) const {
    const Vector3 center = playerLookup.Position();
    std::vector<std::pair<Entity, Vector3>> found;
    QueryView<EnemyBehaviourComponent>(Manager()).Run([&](int32_t entityId, EnemyBehaviourComponent&) {
        const Entity enemy = GetEntity(entityId);
        if (enemy.IsNone() || !enemy.Exists()) return;
        const auto* visual = enemy.TryGet<AVisualComponent>();
        if (!visual || !visual->MyTransform) return;
        found.emplace_back(enemy, (visual->MyTransform->GetPosition() - center).WithY(0));
    });
    // Outside the walk, so that the action may add components.
    for (const auto& [enemy, offset] : found) action(enemy, offset);
}

void GameDirectorSystem::KnockbackFromPlayer() const {
    const PlayerStats& stats = *playerLookup.Stats();
    const float force = stats.ReviveKnockBackForce;
    const float radius = stats.ReviveKnockBackRadius;
    // The wave effect is optional; the push below happens with or without it.
    if (auto* visual = playerLookup.Entity().TryGet<AVisualComponent>()) {
        Ref<IVFXPlayer> wave;
        if (visual->TryGetEffect("ReviveWaveEffect", wave)) wave->StartAnimation(radius);
    }
    ForEachEnemyAround([&](Entity enemy, Vector3 offset) {
        // Compares squares, which saves a root. The edge lies outside: with a radius of 5, an
        // offset of 3 and 4 gives 25, which is not below 25, while 3 and 3 gives 18 and is pushed.
        if (offset.LengthSquared() < radius * radius) {
            enemy.AddOrReplace(KnockbackComponent{offset.Normalized() * force});
        }
    });
}

void GameDirectorSystem::StunFromPlayer() const {
    const PlayerStats& stats = *playerLookup.Stats();
    // Without a stun status there is nothing to apply, so the search for enemies is skipped.
    if (!stats.ReviveStunStatus) return;
    const float radius = stats.ReviveStunRadius;
    ForEachEnemyAround([&](Entity enemy, Vector3 offset) {
        if (offset.LengthSquared() < radius * radius) statusManager.AddStatusBySource(enemy, stats.ReviveStunStatus);
    });
}

Task<> GameDirectorSystem::PlayerGiveUp() {
    co_await battleSession.SetPaused(false);
    // The record is looked up after the wait rather than held across it, so it is the one present
    // when the result is built.
    CallGameOver(false, DirectorComponent());
}

void GameDirectorSystem::CallGameOver(bool victory, GameDirectorStateComponent& component) {
    uiBattle.GameOver(CreateGameOverEvent(victory, component));
}

// Gathers the result from progression, configuration and statistics at the moment of the call. It
// needs the director record to exist, as the progress context looks it up again.
Ref<GameOverEvent> GameDirectorSystem::CreateGameOverEvent(bool victory, GameDirectorStateComponent& component) const {
    const ProgressionStateComponent& progression = playerLookup.Progression();
    const IBattleConfiguration& configuration = battleConfiguration;
    auto outcome = Make<GameOverEvent>();
    outcome->Victory = victory;
    outcome->PlayerLevel = progression.level;
    outcome->TotalKills = progression.kills + progression.killsToAdd;
    // Added first and cut to a whole number afterwards: 10.6 and 0.6 give 11, where cutting each
    // one first would give 10.
    outcome->GoldCollected = static_cast<int32_t>(progression.gold + progression.goldToAdd);
    outcome->StageDefinitionId = configuration.StageDefinitionId;
    outcome->ChapterLevel = configuration.ChapterOrder;
    outcome->StageLevel = configuration.StageOrder;
    int32_t milestones = 0;
    for (const auto& wave : MainEnemies().StageWaves) {
        milestones += Is<WaveDefinitionPause>(wave) || Is<BossWaveDefinition>(wave) ? 1 : 0;
    }
    // A list without pause or boss waves has no milestone to measure by: such a defeat counts as none reached.
    const float reached = milestones == 0 ? 0 : static_cast<float>(component.aggregatedWaveIndex) / milestones;
    // A victory is complete whatever the index says. On a defeat with 8 pause and boss waves and
    // an aggregated index of 3, completion is 0.375.
    outcome->Completion = victory ? 1 : reached;
    outcome->TimeElapsed = component.runTime;
    outcome->BattleTotalTime = battleSession.GetBattleTotalTime();
    outcome->Mode = configuration.Mode;
    outcome->AbilityLevels = progression.abilities;
    outcome->AbilitiesGained = progression.appliedAbilities;
    outcome->EnemyKills = progression.enemyKillStats;
    outcome->ElementalDungeonModel = configuration.ElementalDungeonModel;
    outcome->ProgressContext = GetAnalyticsStageProgressContext();
    outcome->CurrencyCollected = progression.additionalCurrencies;
    outcome->FirstVictory = victory && configuration.StageNeverFinished;
    outcome->SafesToOpen = configuration.AmountOfSafes;
    outcome->SafesOpened = progression.safesCollected;
    outcome->DamageDoneBySourceType = statisticManager.GetDamageDoneStatistics();
    outcome->DamageReceived = statisticManager.GetDamageReceivedStatistics();
    if (victory) outcome->EndgameMinigame = configuration.EndMinigameSettings;
    outcome->EndGameMinigameGoldLimit = configuration.EndMinigameMaxGold;
    outcome->PlayerStats = GetStatisticPlayerStats();
    return outcome;
}

// Statistics.

const DamageStatistics& GameDirectorSystem::GetDamageDone() const {
    return statisticManager.GetDamageDoneStatistics();
}

const DamageStatistics& GameDirectorSystem::GetDamageReceived() const {
    return statisticManager.GetDamageReceivedStatistics();
}

// Splits the hero's attack and health into the default stats and what was gained on top. Both
// attack values are cut to whole numbers before subtracting, so base and bonus add up to the live
// value: 151.5 and 220 give 151 and 69.
PauseBasePlayerStats GameDirectorSystem::GetPauseStats() const {
    const PlayerStats& base = *statsCache.DefaultPlayer;
    const PlayerStats& live = *playerLookup.Stats();
    PauseBasePlayerStats result;
    result.BaseAttack = static_cast<int32_t>(base.DynamicAttackMultiplier * static_cast<float>(base.Attack));
    result.BaseHealth = base.Health;
    result.BonusAttack =
        static_cast<int32_t>(live.DynamicAttackMultiplier * static_cast<float>(live.Attack)) - result.BaseAttack;
    result.BonusHealth = live.Health - result.BaseHealth;
    return result;
}

PauseBasePlayerStats GameDirectorSystem::GetStatisticPlayerStats() const {
    PauseBasePlayerStats result = GetPauseStats();
    float regeneration = 0;
    if (const auto* regenerations = playerLookup.Entity().TryGet<HealthRegenerationComponent>()) {
        for (const auto& [source, entry] : regenerations->Regenerations) {
            // This source is kept out of the bonus shown and goes only to the debug log.
            if (source == "GraveRegen") {
                if (Log::IsDebugEnabled()) Log::Debug(Format("GraveRegen: {0}", entry.SharePerTick));
                continue;
            }
            regeneration += entry.SharePerTick;
        }
    }
    const auto total = static_cast<float>(result.BaseHealth + result.BonusHealth);
    // Both rates are shares of the full current health, bonus included, and are rounded up to a
    // tenth. A share of 0.1 per minute at 1000 health is 1.67 per second and becomes 1.7.
    result.HealthRegen = std::ceil(statsCache.DefaultPlayer->RegenPerMinute * total / 60 * 10) / 10;
    result.BonusHealthRegen = std::ceil(regeneration * total * 10) / 10;
    return result;
}

WaveInfo GameDirectorSystem::GetAnalyticsWaveInfo() const {
    const GameDirectorStateComponent& component = DirectorComponent();
    const ProgressionStateComponent& progression = playerLookup.Progression();
    WaveInfo info;
    info.WaveIndex = component.aggregatedWaveIndex;
    info.WaveTime = static_cast<int32_t>(component.runTime);
    info.PlayerLevel = progression.level;
    // Without a HealthComponent, as with a dead hero, or with a maximum of 0, the field keeps its
    // initial value. The casts matter: 30 of 120 is 0.25, where whole numbers would divide to 0.
    if (const auto* health = playerLookup.Entity().TryGet<HealthComponent>(); health && health->maxHealth != 0) {
        info.PlayerHealth = static_cast<float>(health->health) / static_cast<float>(health->maxHealth);
    }
    info.Kills = progression.kills;
    // Goes below 0 once the battle runs past the set duration: 600 against 612.5 gives -12.
    info.TimeLeftInLevel = static_cast<int32_t>(battleConfiguration.LevelDuration - component.runTime);
    return info;
}

GoldRushInfo GameDirectorSystem::GetAnalyticsGoldRushInfo() const {
    const GameDirectorStateComponent& component = DirectorComponent();
    const auto cap = static_cast<int32_t>(battleConfiguration.GoldRushGoldCap);
    GoldRushInfo info;
    info.IsGoldRush = component.afterBattle;
    // Leaves the remaining fields at their initial values outside the gold rush, and avoids
    // dividing by a cap of 0.
    if (cap == 0 || !component.afterBattle) return info;
    const float remaining = playerLookup.Progression().remainingGold;
    // Progress is worked out from what is left: with a cap of 200 and 50 remaining, the rate is
    // 0.75 and the quantity 150.
    info.CompletionRate = 1 - remaining / static_cast<float>(cap);
    info.GoldQuantity = static_cast<int32_t>(static_cast<float>(cap) - remaining);
    return info;
}

StageProgressContext GameDirectorSystem::GetAnalyticsStageProgressContext() const {
    return {playerLookup.Progression().level, battleConfiguration.StageNameInternal,
            DirectorComponent().aggregatedWaveIndex};
}

}  // namespace Tarnwick
