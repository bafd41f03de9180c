// The states of the battle director. A visit of a state begins as a state newly made would: the director keeps the
// objects for the battle and enters one again only when nothing holds it, after putting back what its last visit
// changed (BeginVisit), so whatever must outlast a visit lives in the director's record or on the hero. A switch made
// from within a state's own call leaves that call running to its end on the old object, and the new visit is another
// object of its class.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/model/BattleServices.h"
#include "battle/model/components/DropComponents.h"
#include "ecs/IEntityManager.h"
#include "ecs/Queries.h"

namespace Tarnwick {

class DropSyphoningSystem;
class GoldRushOverrideUIModule;
struct GoldRushStateComponent;
class HeistOverrideUIModule;
class IBossFightManager;
class IHeistManager;
class IObjectiveWaveManager;
class IPreBattleBoostSelector;
class KillThemAllOverrideUIModule;
class MessageOverrideUIModule;
class ObjectivesOverrideUIModule;

/// Whether queuing the wave ever adds an enemy. One whose multipliers add nothing would never fill up to its minimum.
bool AddsEnemies(const ISpawningWave& wave);

using TimedAnnouncement = std::pair<float, Ref<IAnnouncement>>;

/// Puts the wave's groups and banners into the record's queues. The groups keep the order of the list; a marked one
/// is due 3 s after its SpawnTime, where the banner of its mark shows. The banners, the marks' and the wave's own, go
/// in the order of their times, those of one time in the order they come. `ordered` is the room to order them in; it
/// is left empty.
void QueueElitesAndAnnouncements(GameDirectorStateComponent& component, const ISpawningWave& wave,
                                 bool announcesGuardians, std::vector<TimedAnnouncement>& ordered);

class ADirectorState : public WorldMember {
public:
    explicit ADirectorState(GameDirectorSystem& director) : Director(director) {}

    virtual void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) = 0;
    virtual void OnTransitionIn(GameDirectorStateComponent&) {}
    virtual void OnTransitionOut(GameDirectorStateComponent&) {}
    /// Puts back what a visit changes of the state's own fields, as it was made: the director calls it before it
    /// enters a kept state again. Each class that changes a field of its own during a visit overrides it, and calls its
    /// base's.
    virtual void BeginVisit() {}

    GameDirectorSystem& Director;

protected:
    /// After the stage's last wave: the pause before the after-battle gold rush, or the end.
    void EndStage(GameDirectorStateComponent& component);
    /// The hero's health as a share of its maximum; 0 without health.
    float PlayerHealthShare() const;
    /// Gives every living enemy an instant death without loot, and drops what the hero had still to gain.
    int32_t KillAllEnemiesWithoutLoot(GameDirectorStateComponent& component) const;
};

/// Shows the message panel a moment after it begins, and waits with the battle paused until the player continues.
class ADirectorMessageState : public ADirectorState {
public:
    ADirectorMessageState(GameDirectorSystem& director, IUIBattle& uiBattle, IBattleSession& battleSession);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override { Initialize(component); }
    void OnTransitionOut(GameDirectorStateComponent& component) override;
    void BeginVisit() override { shown = false; }

protected:
    virtual void NextStep(GameDirectorStateComponent& component) = 0;
    virtual void Initialize(GameDirectorStateComponent& component) = 0;

    IUIBattle& uiBattle;
    IBattleSession& battleSession;
    Ref<MessageOverrideUIModule> uiModule;
    float dialogDelay = 0.1f;

private:
    Task<> ShowPanel(Ref<GameDirectorStateComponent> component);
    Task<> HidePanel();

    bool shown = false;
};

/// Spawns the hero and prepares the record for the stage.
class DirectorInitialState final : public ADirectorState {
public:
    DirectorInitialState(GameDirectorSystem& director, IPlayerLookup& playerLookup,
                         IBattleConfiguration& battleConfiguration, IStatsCache& statsCache,
                         IEntityFactory& entityFactory, IEntityManager& entityManager,
                         IEntitySystemScheduler& scheduler);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;
    void OnTransitionOut(GameDirectorStateComponent& component) override;
    void BeginVisit() override { done = false; }

private:
    Task<> SpawnInitialEntities();
    Task<Entity> SpawnPlayer();

    IPlayerLookup& playerLookup;
    IBattleConfiguration& battleConfiguration;
    IStatsCache& statsCache;
    IEntityFactory& entityFactory;
    IEntityManager& entityManager;
    IEntitySystemScheduler& scheduler;
    bool done = false;
};

/// Holds the battle while the hero greets, then finds the wave to start with.
class DirectorIntroState final : public ADirectorState {
public:
    static constexpr float INTRO_DELAY = 2.0f;

    /// The boost selector is taken from the world when it has one; without it no boost is offered or restored.
    DirectorIntroState(GameDirectorSystem& director, IEntitySystemScheduler& scheduler, IUIBattle& uiBattle,
                       IBattleConfiguration& battleConfiguration, IPlayerLookup& playerLookup);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;
    void OnTransitionOut(GameDirectorStateComponent& component) override;
    void BeginVisit() override { delay = 0; }

    /// The index after which a battle resumes that had finished `aggregatedWaves` stretches: -1 for none, else the
    /// place of that many-th pause wave. None when the list has fewer pause waves.
    static std::optional<int32_t> WaveIndexFromAggregated(const std::vector<Ref<IStageWave>>& waves,
                                                          int32_t aggregatedWaves);

private:
    bool TryOfferBoost(GameDirectorStateComponent& component);
    static bool CanGetBoost(const PreBattleBoostDefinition& boost);
    /// The pre-battle boost is among the player's unlocked features.
    static bool IsBoostUnlocked();
    void RestoreBoost() const;

    IEntitySystemScheduler& scheduler;
    IUIBattle& uiBattle;
    IBattleConfiguration& battleConfiguration;
    IPlayerLookup& playerLookup;
    Ref<IPreBattleBoostSelector> boostSelector;
    float delay = 0;
};

/// Runs a spawning wave: the clocks, the spawns at the wave's rate, its elites, rare enemies and announcements, the
/// boss warning and the milestones, and the end of the wave or of the stage. Consecutive waves of the state's class
/// form one aggregated wave.
class ADirectorRegularState : public ADirectorState {
public:
    static constexpr int32_t WAVE_MILESTONE_DURATION = 30;

    ADirectorRegularState(GameDirectorSystem& director, IBossFightManager& bossFightManager,
                          IPlayerLookup& playerLookup, IRandomProvider& randomProvider);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;
    void BeginVisit() override { lastWaveMilestoneTime = 0; }
    virtual EnemyWaveType WaveType() const = 0;

protected:
    /// Whether the wave is of the class that this state runs.
    virtual bool IsOfStateClass(const Ref<IStageWave>& wave) const = 0;

    void CalculateAggregatedDuration(GameDirectorStateComponent& component,
                                     const std::vector<Ref<IStageWave>>& waves) const;
    void ProcessEarlyWarnings(GameDirectorStateComponent& component, const IStageWave& current,
                              const Ref<IStageWave>& next) const;
    void OnWaveMilestone(int32_t milestone, GameDirectorStateComponent& component) const;
    const IStageEnemiesDefinition& GetCurrentEnemies(const GameDirectorStateComponent& component) const {
        return Director.GetCurrentEnemies(component);
    }
    /// The spawns of one frame, shared with the objective state.
    void SpawnForFrame(GameDirectorStateComponent& component, const ISpawningWave& wave) const;
    void PlanRareEnemies(GameDirectorStateComponent& component, int32_t numberOfWaves) const;

    IBossFightManager& bossFightManager;
    IPlayerLookup& playerLookup;
    IRandomProvider& randomProvider;
    int32_t lastWaveMilestoneTime = 0;

private:
    /// Where a wave's announcements are put in order of their times.
    std::vector<TimedAnnouncement> announcementsByTime;
};

template <class TWave>
class ADirectorRegularStateOf : public ADirectorRegularState {
public:
    using ADirectorRegularState::ADirectorRegularState;

protected:
    bool IsOfStateClass(const Ref<IStageWave>& wave) const override { return Is<TWave>(wave); }
};

class DirectorRegularState final : public ADirectorRegularStateOf<RegularWaveDefinition> {
public:
    using ADirectorRegularStateOf::ADirectorRegularStateOf;

    EnemyWaveType WaveType() const override { return EnemyWaveType::Regular; }
};

/// A wave without a time limit: one boss and its escort, until the boss dies.
class DirectorBossState final : public ADirectorState {
public:
    DirectorBossState(GameDirectorSystem& director, IBossFightManager& bossFightManager);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;

private:
    void StartBossFight(GameDirectorStateComponent& component) const;

    IBossFightManager& bossFightManager;
};

/// Ends a stretch of waves: counts the enemies left while the hero rages, then pulls the loot in.
class DirectorPrePauseState : public ADirectorState {
public:
    static constexpr float WAVE_FINISHED_DELAY = 2.0f;
    static constexpr float LOOT_FINISHED_DELAY = 1.0f;

    enum class PrePauseState { TriggerCount, CountingKills, TriggerLoot, CountingLoot, Exiting, Disabled };

    DirectorPrePauseState(GameDirectorSystem& director, IEntityManager& entityManager, TargetingMatrix& targetingMatrix,
                          IPlayerLookup& playerLookup, IBattleConfiguration& battleConfiguration);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;
    void OnTransitionOut(GameDirectorStateComponent& component) override;
    void BeginVisit() override;

protected:
    virtual void NextStep(GameDirectorStateComponent& component);

    PrePauseState state = PrePauseState::TriggerCount;
    float delay = 0;

private:
    void TurnOnBerserkMode(bool on) const;
    void CollectLoot();
    bool IsPendingLootProcessing() const;
    void XpPoolDump();
    void AttachXpPoolDump(bool attached);
    /// The counting actions: each runs its query anew and keeps the count, of the living demons and of the drops
    /// flying in.
    int32_t KillCounting();
    int32_t LootCounting();
    /// The hero's arrows point at the demons left, the nearest first, as many as it has arrows: they may stand
    /// anywhere on the field, off the screen, and the pause waits for them. Without any they are put away.
    void PointArrowsAtDemonsLeft();
    void PutArrowsAway() const;

    IEntityManager& entityManager;
    TargetingMatrix& targetingMatrix;
    IPlayerLookup& playerLookup;
    IBattleConfiguration& battleConfiguration;
    Ref<IDropResolver> dropResolver;  // Holds the experience that the waves kept back.
    Ref<DropSyphoningSystem> dropSyphoningSystem;
    ComponentList<CollectingDropComponent>& collectingDropList;
    ComponentList<LyingDropComponent>& lyingDropList;
    int32_t enemyCount = 0;
    std::optional<QueryView<EnemyBehaviourComponent, HealthComponent>> enemyCountQuery;
    ComponentList<PlacementComponent>& placements;
    /// Where the demons left stand, the nearest first; its room is kept from one frame to the next.
    std::vector<Vector3> demonsLeft;
    int32_t lootCount = 0;
    std::optional<QueryView<CollectingDropComponent>> lootCountQuery;
    std::vector<Entity> lootToCollect;
};

/// The pre-pause sequence at the very end, which then ends the battle.
class DirectorFinalizingState final : public DirectorPrePauseState {
public:
    using DirectorPrePauseState::DirectorPrePauseState;

protected:
    void NextStep(GameDirectorStateComponent& component) override;
};

/// The between-wave window: the battle waits, paused, until the player continues; the window may heal the army.
class DirectorPauseState final : public ADirectorState {
public:
    DirectorPauseState(GameDirectorSystem& director, IBattleEvents& battleEvents, IEntityManager& entityManager,
                       IBattleSession& battleSession, IUIBattle& uiBattle);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;
    void OnTransitionOut(GameDirectorStateComponent& component) override;
    void BeginVisit() override { done = false; }

private:
    void Resume(IAsyncTaskProcessor& processor);
    void HealPlayerEntities(IAsyncTaskProcessor& processor);
    DropPoolState TakeGoldRushPool();

    IBattleEvents& battleEvents;
    IEntityManager& entityManager;
    IBattleSession& battleSession;
    IUIBattle& uiBattle;
    /// The gold pool that the bonus round begins with, made as the battle starts: the window's continue starts the
    /// round's first wave in the same frame.
    std::optional<DropPoolState> goldRushPool;
    bool done = false;
};

/// A bonus round: gold up to a cap.
class DirectorGoldRushState final : public ADirectorRegularStateOf<GoldRushWaveDefinition> {
public:
    DirectorGoldRushState(GameDirectorSystem& director, IBossFightManager& bossFightManager,
                          IPlayerLookup& playerLookup, IUIBattle& uiBattle, IStatsCache& statsCache,
                          IRandomProvider& randomProvider);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;
    EnemyWaveType WaveType() const override { return EnemyWaveType::GoldRush; }

private:
    /// Limits the loot of every kind of demon to what the wave allows, with the limit made as the state was for each
    /// gold-rush wave of the stage's lists: the bonus round's first wave puts it on all of them in its frame.
    void LimitLootOfEveryEnemy(const Ref<GoldRushWaveDefinition>& wave) const;
    void PrepareLootLimits(const std::vector<Ref<IStageWave>>& waves);

    IUIBattle& uiBattle;
    Ref<GoldRushOverrideUIModule> uiModule;
    IStatsCache& statsCache;
    /// One limit serves every kind: it keeps nothing of its own.
    std::vector<std::pair<const GoldRushWaveDefinition*, Ref<IUnitEventReaction>>> lootLimits;
    /// The hero's record of the bonus round, made with the state and handed over by the round's first wave.
    Ref<GoldRushStateComponent> heroRecord;
};

/// Kills what is left without loot, shows the closing banner and ends the battle a second later.
class ADirectorClosingState : public ADirectorState {
public:
    ADirectorClosingState(GameDirectorSystem& director, IEntityManager& entityManager, IUIBattle& uiBattle)
        : ADirectorState(director), entityManager(entityManager), uiBattle(uiBattle) {}

    void Update(IRunContext&, Entity, GameDirectorStateComponent&) override {}
    void OnTransitionIn(GameDirectorStateComponent& component) override;

protected:
    virtual void HideModule() = 0;
    virtual Task<> PlayEnd() = 0;

    IEntityManager& entityManager;
    IUIBattle& uiBattle;

private:
    Task<> RunCleanup(Ref<GameDirectorStateComponent> component);
};

class DirectorPostGoldRushState final : public ADirectorClosingState {
public:
    DirectorPostGoldRushState(GameDirectorSystem& director, IEntityManager& entityManager, IUIBattle& uiBattle);

protected:
    void HideModule() override;
    Task<> PlayEnd() override;

private:
    Ref<GoldRushOverrideUIModule> uiModule;
};

/// A wave in which the hero breaks safes before the time is up.
class DirectorHeistState final : public ADirectorRegularStateOf<HeistWaveDefinition> {
public:
    DirectorHeistState(GameDirectorSystem& director, IBossFightManager& bossFightManager, IPlayerLookup& playerLookup,
                       IRandomProvider& randomProvider, IHeistManager& heistManager, IUIBattle& uiBattle);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;
    EnemyWaveType WaveType() const override { return EnemyWaveType::Heist; }

private:
    void UpdateSafeHealth() const;

    IHeistManager& heistManager;
    Ref<HeistOverrideUIModule> uiModule;
};

class DirectorPostHeistState final : public ADirectorClosingState {
public:
    DirectorPostHeistState(GameDirectorSystem& director, IEntityManager& entityManager, IUIBattle& uiBattle);

protected:
    void HideModule() override;
    Task<> PlayEnd() override;

private:
    Ref<KillThemAllOverrideUIModule> uiModule;
};

/// A wave without a time limit that ends when enough enemies are killed.
class DirectorKillThemAllState final : public ADirectorState {
public:
    DirectorKillThemAllState(GameDirectorSystem& director, IUIBattle& uiBattle, IPlayerLookup& playerLookup);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;
    void OnTransitionOut(GameDirectorStateComponent& component) override;
    void BeginVisit() override { waveStarted = false; }

private:
    void CalculateAggregatedKills(GameDirectorStateComponent& component, const ProgressionStateComponent& progression,
                                  const std::vector<Ref<IStageWave>>& waves) const;
    void Spawn(GameDirectorStateComponent& component, const ISpawningWave& wave) const;
    void ShowDueAnnouncement(GameDirectorStateComponent& component) const;

    IUIBattle& uiBattle;
    IPlayerLookup& playerLookup;
    Ref<KillThemAllOverrideUIModule> uiModule;
    bool waveStarted = false;
    /// Where a wave's announcements are put in order of their times.
    std::vector<TimedAnnouncement> announcementsByTime;
};

/// Hands the victory to the end minigame. Nothing leaves it.
class DirectorMinigameState final : public ADirectorState {
public:
    DirectorMinigameState(GameDirectorSystem& director, IUIBattle& uiBattle)
        : ADirectorState(director), uiBattle(uiBattle) {}

    void Update(IRunContext&, Entity, GameDirectorStateComponent&) override {}
    void OnTransitionIn(GameDirectorStateComponent& component) override;

private:
    IUIBattle& uiBattle;
};

/// Gives the hero of a minigame stage its head start, and moves on within its own entry.
class DirectorStageMinigamePostInitialState final : public ADirectorRegularStateOf<StageMinigameWaveDefinition> {
public:
    DirectorStageMinigamePostInitialState(GameDirectorSystem& director, IBossFightManager& bossFightManager,
                                          IPlayerLookup& playerLookup, IUIBattle& uiBattle, IStatsCache& statsCache,
                                          IBattleConfiguration& battleConfig, IEntitySystemScheduler& scheduler,
                                          IRandomProvider& randomProvider);

    void OnTransitionIn(GameDirectorStateComponent& component) override;
    void OnTransitionOut(GameDirectorStateComponent& component) override;
    EnemyWaveType WaveType() const override { return EnemyWaveType::Minigame; }

private:
    IBattleConfiguration& battleConfig;
    IEntitySystemScheduler& scheduler;
};

/// One director frame before the briefing of an objective wave, with no kill count and no loot.
class DirectorObjectivePrePauseState final : public DirectorPrePauseState {
public:
    using DirectorPrePauseState::DirectorPrePauseState;

    void OnTransitionIn(GameDirectorStateComponent& component) override;

protected:
    void NextStep(GameDirectorStateComponent& component) override;
};

/// What the clock of a time-limited objective wave shows. Where its task has a deadline, it counts the time left to
/// the soonest time limit among the objectives that the HUD shows and that are still open; where it has none, the time
/// to the guardians' call while that is ahead. Once neither is ahead there is nothing to count, and the module shows
/// the objectives' count in its place. An objective that has faded stops the clock at nought; one that was reached
/// leaves it where it stood while the wave closes.
struct ObjectiveWaveClock {
    enum class Shows { SecondsLeft, AsItStands, Nothing };

    /// `now` is the battle's time, by which the objectives were shown; one not shown yet has all its time left.
    static ObjectiveWaveClock Of(const ObjectiveWaveDefinition& wave, std::span<const Ref<ObjectiveStats>> objectives,
                                 float now, float secondsToGuardians);

    Shows shows = Shows::Nothing;
    float secondsLeft = 0;
};

/// The briefing that names the objectives of the coming wave.
class DirectorObjectiveMessageState final : public ADirectorMessageState {
public:
    DirectorObjectiveMessageState(GameDirectorSystem& director, IUIBattle& uiBattle, IBattleSession& battleSession);

protected:
    void NextStep(GameDirectorStateComponent& component) override;
    void Initialize(GameDirectorStateComponent& component) override;

private:
    Ref<ObjectivesOverrideUIModule> objectiveUiModule;
};

/// Spawns enemies as a regular wave does while the objectives of the wave are open.
class DirectorObjectiveState final : public ADirectorRegularStateOf<ObjectiveWaveDefinition> {
public:
    DirectorObjectiveState(GameDirectorSystem& director, IBossFightManager& bossFightManager,
                           IPlayerLookup& playerLookup, IRandomProvider& randomProvider,
                           IObjectiveWaveManager& objectiveWaveManager, IUIBattle& uiBattle,
                           IEntityManager& entityManager);

    void Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) override;
    void OnTransitionIn(GameDirectorStateComponent& component) override;
    void OnTransitionOut(GameDirectorStateComponent& component) override;
    EnemyWaveType WaveType() const override { return EnemyWaveType::Objective; }

private:
    /// Sets the clock of a time-limited wave to what is so, once a frame.
    void ShowClock(IRunContext& context, const GameDirectorStateComponent& component);

    IObjectiveWaveManager& objectiveWaveManager;
    IUIBattle& uiBattle;
    IEntityManager& entityManager;
    Ref<ObjectivesOverrideUIModule> uiModule;
};

}  // namespace Tarnwick
