// The first system of every battle frame. It owns the director's state machine, which walks the stage through its
// waves, queues and spawns the enemies, handles the hero's death, revive and give-up, and ends the battle. The battle
// session creates it through the world's registry and registers it as GameDirectorSystem, ISpawnGate and IIntroGate.
#pragma once

#include <deque>
#include <functional>
#include <typeinfo>
#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/director/ISpawnGate.h"
#include "battle/model/GameOverEvent.h"
#include "battle/model/components/BattleStateComponents.h"
#include "battle/systems/IIntroGate.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "ecs/IConfigurator.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "services/geometry/SmoothWeightedOrderGenerator.h"

namespace Tarnwick {

class SpawnPlacementGenerator;

/// A listener sets `triggerAutoRespawn` to have the hero revived at once, without the death window.
struct PlayerDyingInternalEvent {
    bool triggerAutoRespawn = false;
};

class GameDirectorSystem final : public ACommonEntitySystem<GameDirectorStateComponent>,
                                 public ISpawnGate,
                                 public IIntroGate {
public:
    /// Placements that fail in a row before a spawn run gives up until the next frame.
    static constexpr int32_t MAX_FAILED_ATTEMPTS = 10;

    GameDirectorSystem(IRunContext& runContext, IConfigurator& configurator, IBattleConfiguration& battleConfiguration,
                       IPlayerLookup& playerLookup, IUIBattle& uiBattle, IBattleEvents& battleEvents,
                       IEntityFactory& entityFactory, IStatsCache& statsCache, INavMeshLocator& navMeshLocator,
                       IBattleSession& battleSession, IStatusManager& statusManager,
                       IStatisticManager& statisticManager);
    ~GameDirectorSystem() override;

    /// Raised when the intro ends; the gear sets start then.
    std::function<void()> OnInternalGameStarted;
    /// Raised when the hero's death is found, before the HUD hears of it.
    Event<PlayerDyingInternalEvent&> OnPlayerDying;

    // The battle's services, which the states reach through their director.
    IBattleConfiguration& battleConfiguration;
    IConfigurator& configurator;
    IPlayerLookup& playerLookup;
    IUIBattle& uiBattle;
    IEntityFactory& entityFactory;
    IStatsCache& statsCache;
    INavMeshLocator& navMeshLocator;
    IStatusManager& statusManager;
    IStatisticManager& statisticManager;

    /// While set the director stands still: the hero is dead, or the progression is paused.
    bool Paused = false;
    int32_t EnemiesSpawned = 0;
    int32_t FailedSpawns = 0;

    /// Leaves the current state and enters a T, as a new one would begin. The director keeps the states that it makes
    /// through the registry, the director their first parameter, and enters one again whenever nothing else holds it;
    /// a state made with extra parameters is made anew for each visit.
    template <class T, class... Extras>
    void Switch(GameDirectorStateComponent& component, Extras&&... extraParams) {
        BeginSwitch(component);
        // Held until the entry has returned, so that a state that switches again within its entry still exists.
        Ref<ADirectorState> state;
        if constexpr (sizeof...(Extras) == 0) state = TakeKept(typeid(T));
        if (!state) {
            state = configurator.Create<T>(*this, extraParams...);
            if constexpr (sizeof...(Extras) == 0) Keep(state);
        }
        EndSwitch(component, state);
    }

    /// Makes ahead the states that the stage can enter, two of a class whose waves follow one another (the next begins
    /// within the call of the one before), so that no battle frame makes one. The battle calls it as it starts, when
    /// every service and system that a state looks up is there.
    void PrepareStates();
    /// How many states the director keeps.
    size_t KeptStateCount() const { return keptStates.size(); }

    /// Enters the state of the wave after the current one, or ends the battle when there is none.
    void SwitchToNextWave(GameDirectorStateComponent& component);
    /// The waves that run now: the gold rush's after the main list, else the stage's.
    const std::vector<Ref<IStageWave>>& ActiveWaves(const GameDirectorStateComponent& component) const;
    const IStageEnemiesDefinition& GetCurrentEnemies(const GameDirectorStateComponent& component) const;
    Ref<IStageWave> GetCurrentWave(const GameDirectorStateComponent& component) const;
    Ref<IStageWave> GetNextWave(const GameDirectorStateComponent& component) const;
    Ref<IStageWave> GetPreviousWave(const GameDirectorStateComponent& component) const;
    bool IsLastWave(const GameDirectorStateComponent& component) const;
    /// The pause waves of the stage's own list: how many aggregated waves it has.
    int32_t CountMainPauseWaves() const;

    bool IsStateInIntro() const override { return isInIntroState; }
    bool IsPlayerDead() const { return isPlayerDead; }

    // Spawning.
    void EnqueueOneWave(GameDirectorStateComponent& component, const ISpawningWave& wave);
    void EnqueueEliteSpawn(GameDirectorStateComponent& component, const EliteSpawn& eliteSpawn);
    void EnqueueRareEnemy(GameDirectorStateComponent& component, RareEventSpawn& rareEnemy);
    bool IsSpawnAllowed() const override;
    /// While the battle waits behind the window between waves, once a frame: asks for the memory of the demons that
    /// the next wave's first spawn run takes from their pools, which have rested there out of the cache since the last
    /// wave ended. The window's continue starts that wave, and places its demons, in the frame of the tap.
    void AskAheadForNextWave() const;

    // The end of the hero and of the battle.
    Task<> PlayerRevive();
    Task<> PlayerGiveUp();
    void CallGameOver(bool victory, GameDirectorStateComponent& component);
    Ref<GameOverEvent> CreateGameOverEvent(bool victory, GameDirectorStateComponent& component) const;

    // What the session and the windows ask.
    const DamageStatistics& GetDamageDone() const;
    const DamageStatistics& GetDamageReceived() const;
    PauseBasePlayerStats GetStatisticPlayerStats() const;
    PauseBasePlayerStats GetPlayerStats() const { return GetStatisticPlayerStats(); }
    WaveInfo GetAnalyticsWaveInfo() const;
    GoldRushInfo GetAnalyticsGoldRushInfo() const;
    StageProgressContext GetAnalyticsStageProgressContext() const;

    /// The director's own entity and record.
    GameDirectorStateComponent& DirectorComponent() const;

protected:
    void RunMethod(int32_t entityId, Ref<GameDirectorStateComponent>& component) override;

private:
    enum class SpawnRun { Wave, Spawner, Elite };

    void BeginSwitch(GameDirectorStateComponent& component);
    /// A kept state of exactly that class that nothing else holds, ready for a new visit; none when there is no such.
    Ref<ADirectorState> TakeKept(const std::type_info& type);
    void Keep(const Ref<ADirectorState>& state);
    /// Makes T's until `count` of exactly that class are kept.
    template <class T>
    void PrepareState(size_t count);
    /// Prepares the states of one list of waves.
    void PrepareStatesOf(const std::vector<Ref<IStageWave>>& waves);
    /// Orders each of the wave's elite groups once, for the room of the lists that order them.
    void PrepareEliteOrders(const IStageWave& wave);
    void EndSwitch(GameDirectorStateComponent& component, const Ref<ADirectorState>& state);
    void SwitchByWaveClass(GameDirectorStateComponent& component, const Ref<IStageWave>& wave);
    /// False when the hero's death has taken the frame.
    bool CheckPlayerDeath(int32_t entityId, GameDirectorStateComponent& component);

    void StartSpawnRuns(GameDirectorStateComponent& component);
    Task<> SpawnEnemies(Ref<GameDirectorStateComponent> component, SpawnRun run);
    SpawnQueue& QueueOf(GameDirectorStateComponent& component, SpawnRun run) const;
    bool TryGetPosition(const QueuedEnemySpawn& entry, Vector3& position) const;
    std::pair<float, float> GetSpawnDistance(const EnemyStats& stats) const;
    void MarkSpawned(Entity enemy, const QueuedEnemySpawn& entry, SpawnRun run) const;

    void TriggerPlayerDeath();
    Task<> RunDeath();
    void OnPlayerRevive(IAsyncTaskProcessor& processor);
    void OnPlayerGiveUp(IAsyncTaskProcessor& processor);
    void KnockbackFromPlayer() const;
    void StunFromPlayer() const;
    void PlayerGainInvulnerability() const;
    /// Calls `action` with each enemy that has a visual, and the flat offset from the hero to it.
    void ForEachEnemyAround(const std::function<void(Entity enemy, Vector3 offset)>& action) const;
    PauseBasePlayerStats GetPauseStats() const;
    const IStageEnemiesDefinition& MainEnemies() const;

    IBattleEvents& battleEvents;
    IBattleSession& battleSession;
    Ref<SpawnPlacementGenerator> spawnPlacementGenerator;
    SmoothWeightedOrderGenerator smoothWeightedOrderGenerator;
    bool isInIntroState = false;
    Entity directorEntity;
    bool isPlayerDead = false;
    /// The states made so far, one or two of each class: a switch within a state's own call needs a second while the
    /// first is still running.
    std::vector<Ref<ADirectorState>> keptStates;
};

}  // namespace Tarnwick
