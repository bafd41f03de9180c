// A small battle for the director: a stepped scene, a world with the lists that the director reads, test definitions
// of a hero and two enemy kinds, a HUD and a session that write down what they are told, and an entity maker that
// makes bare units at once. A test fills the stage's waves and then starts the director.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "battle/director/DirectorStates.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/director/Module.h"
#include "battle/model/AbilitySelection.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleEventController.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "battle/session/IBattleSession.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "support/battle/NullEntityFactory.h"
#include "support/battle/SilentHud.h"
#include "support/ecs/TestWorld.h"
#include "support/scene/SceneFixture.h"
#include "support/tables/TestTables.h"

namespace Tarnwick::DirectorTests {

/// Makes each unit at once, with only the components that the director and its states read.
class BareEntityFactory final : public NullEntityFactory {
public:
    explicit BareEntityFactory(IEntityManager& manager) : manager(manager) {}

    Task<Entity> CreatePlayer(Ref<PlayerStats> playerStats, Placement placement) override;
    Task<Entity> CreateEnemy(Ref<EnemyStats> enemyStats, float attackMultiplier, float healthMultiplier,
                             Placement placement) override;
    Task<Entity> CreateDestructible(Ref<DestructibleStats> destructibleStats, float healthMultiplier,
                                    Placement placement) override;
    Task<Entity> CreateDrop(DropItemStats drop, int32_t value, Placement placement, Entity sourceEntity) override;

    Entity CreateEmptyEntity() override { return manager.CreateEntity(); }
    void AskAheadForEnemies(std::span<const EnemyBatch> batches) const override {
        askedAhead.emplace_back();
        for (const EnemyBatch& batch : batches) askedAhead.back().emplace_back(batch.Stats, batch.Count);
    }

    std::vector<Placement> enemyPlacements;
    /// The batches of each ask, in order.
    mutable std::vector<std::vector<std::pair<const EnemyStats*, int32_t>>> askedAhead;
    std::vector<int32_t> dropValues;
    /// Thrown by the next enemy's creation.
    std::optional<std::string> failNextEnemy;

private:
    IEntityManager& manager;
};

/// Writes down the calls that tell of the course of the battle.
class RecordingHud final : public SilentHud {
public:
    void PlayerSpawned() override { ++playerSpawns; }
    void TriggerWaveStart(int32_t aggregatedWaveIndex, int32_t, EnemyWaveType type, float,
                          const std::string&) override {
        waveStarts.emplace_back(aggregatedWaveIndex, type);
    }
    void WaveTimeMilestone(int32_t seconds, float) override { milestones.push_back(seconds); }
    void UpdateTimeInBattle(float secondsLeft) override { timesLeft.push_back(secondsLeft); }
    void UpdateObjectiveTime(float secondsLeft) override { objectiveTimes.push_back(secondsLeft); }
    void TriggerBossWarning() override { ++bossWarnings; }
    void StartBossFight() override { ++bossFights; }
    void EndBossFight(const std::string& bossName) override { bossesKilled.push_back(bossName); }
    void TriggerWavePause(WavePauseSummary summary) override { wavePauses.push_back(summary.WaveIndex); }
    void PlayerDeath(const ProgressionStateComponent&) override { ++playerDeaths; }
    void GameOver(const Ref<GameOverEvent>& outcome) override { gameOvers.push_back(outcome); }
    void FinalizeAndSwitchToMinigame(const Ref<GameOverEvent>& outcome) override { minigames.push_back(outcome); }
    void SpawnAnnouncement(const Ref<IAnnouncement>& announcement) override {
        announced.push_back(announcement->GetDescriptionText());
    }

    int32_t playerSpawns = 0;
    std::vector<std::pair<int32_t, EnemyWaveType>> waveStarts;
    std::vector<int32_t> milestones;
    /// What the timer was given to show.
    std::vector<float> timesLeft;
    /// What the objective wave's clock was given to show.
    std::vector<float> objectiveTimes;
    int32_t bossWarnings = 0;
    int32_t bossFights = 0;
    std::vector<std::string> bossesKilled;
    std::vector<int32_t> wavePauses;
    int32_t playerDeaths = 0;
    std::vector<Ref<GameOverEvent>> gameOvers;
    std::vector<Ref<GameOverEvent>> minigames;
    /// The text key of each banner, in the order shown.
    std::vector<std::string> announced;
    /// Handed out by exact class.
    std::vector<Ref<Object>> modules;

protected:
    Ref<Object> FindModule(const std::type_info& type) const override {
        for (const auto& module : modules) {
            const Object& candidate = *module;
            if (typeid(candidate) == type) return module;
        }
        return nullptr;
    }
};

/// Counts the pause as the battle session does, and tells the events of a paused progression.
class CountingSession final : public IBattleSession {
public:
    explicit CountingSession(IBattleEvents& events) : events(events) {}

    float GetBattleTotalTime() const override { return totalTime; }
    Task<> SetPaused(bool paused) override;
    Task<> SetPausedProgression(bool paused) override;
    bool IsPaused() const override { return pauses > 0; }

    float totalTime = 0;
    int32_t pauses = 0;

private:
    IBattleEvents& events;
};

class NoBoost final : public IPreBattleBoostSelector {
public:
    std::vector<Ref<IAbilityDefinition>> GetAbilitiesFromPool() override { return {}; }
    void SelectBoost(const Ref<IAbilityDefinition>&) override {}
};

class DirectorFixture : public SceneFixture {
protected:
    DirectorFixture();
    ~DirectorFixture() override;

    /// An enemy kind of the stats cache; `edit` may change its archetype.
    int64_t EnemyKind(std::string name, int32_t health = 10);
    template <class TWave>
    Ref<TWave> AddWave(float duration, std::vector<Ref<IStageWave>>* waves = nullptr) {
        auto wave = Make<TWave>();
        wave->Duration = duration;
        (waves ? *waves : configuration->Enemies->StageWaves).push_back(wave);
        return wave;
    }
    static EnemyWaveSpawn Spawn(int64_t enemy, float multiplier = 1);
    /// A group of `count` enemies of one kind due at `time`, each at an ordinary spawn position; the test marks it.
    static Ref<EliteSpawn> Group(int64_t enemy, float count, float time);

    /// Makes the director and runs its first frames until the first wave has begun.
    void StartBattle();
    /// Steps the scene one frame and runs the world's systems for it.
    void RunFrames(int32_t frames);
    void RunSeconds(float seconds) { RunFrames(static_cast<int32_t>(seconds * 60 + 0.5f)); }

    GameDirectorStateComponent& Record() const { return *directorEntity.Get<GameDirectorStateComponent>(); }
    Entity Player() const { return playerLookup->Entity(); }
    std::vector<Entity> LivingEnemies() const;
    /// As the dying system does: the enemy's health goes, and the director's count with it.
    void Kill(Entity enemy);
    void KillAllEnemies();
    template <class TState>
    bool IsIn() const {
        return Is<TState>(Record().State);
    }

    TestTables tables;
    TestWorld world{2000};
    IEntityManager& manager = world.Manager;
    IConfigurator& registry = *world.Registry;
    Ref<BattleConfiguration> configuration = Make<BattleConfiguration>();
    Ref<PlayerLookup> playerLookup = Make<PlayerLookup>();
    Ref<ScreenFootprint> footprint = Make<ScreenFootprint>();
    Ref<GameDirectorLookup> directorLookup = Make<GameDirectorLookup>();
    Ref<BattleEventController> events = Make<BattleEventController>();
    Ref<RecordingHud> hud = Make<RecordingHud>();
    Ref<BareEntityFactory> factory;
    Ref<CountingSession> session;
    Ref<StatsCache> statsCache;
    Ref<GameDirectorSystem> director;
    Entity directorEntity;

private:
    int64_t nextId = 1;
};

}  // namespace Tarnwick::DirectorTests
