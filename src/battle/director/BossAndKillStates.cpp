/*
 * Runs the two waves that have no time limit: one lasts until the boss fight is over, the other
 * until enough enemies are killed. Entry empties the spawn queues, queues a first round and sets
 * up the fight or the kill goal; Update then tops up the enemies or moves the director on.
 * Progress lives in the director's record, and kill goals are stored there as totals of the hero's
 * running count, not as counts from zero. Changes to the record come before a switch, since the
 * next visit reads them on entry.
 */
#include "battle/director/DirectorStates.h"
#include "battle/director/WaveManagers.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "framework/logging/Log.h"

namespace Tarnwick {

namespace {

/// The wave index with which a debug command finishes a kill-them-all stretch.
constexpr int32_t DebugFinishMarker = 999;

}  // namespace

// The boss wave.

DirectorBossState::DirectorBossState(GameDirectorSystem& director, IBossFightManager& bossFightManager)
    : ADirectorState(director), bossFightManager(bossFightManager) {}

void DirectorBossState::OnTransitionIn(GameDirectorStateComponent& component) {
    component.enemiesToSpawn.clear();
    component.spawnerEnemiesToSpawn.clear();
    component.lastSpawnTime = 0;
    const auto wave = As<ISpawningWave>(Director.GetCurrentWave(component));
    if (!wave) return Log::Error("Inconsistent wave type. Expected ISpawningWave");
    // One zeroed slot for each entry in the wave's list, so no rate is carried over from the wave
    // before.
    component.enemySpawnRates.assign(wave->Enemies.size(), 0);
    if (!wave->Enemies.empty()) Director.EnqueueOneWave(component, *wave);
    Director.uiBattle.TriggerWaveStart(component.aggregatedWaveIndex, Director.CountMainPauseWaves(),
                                       EnemyWaveType::Boss, PlayerHealthShare(), {});
    StartBossFight(component);
}

// The wave's own multiplier and the stage-wide one are multiplied together: 1.5 and 2 make a boss
// with three times the attack or health. The stage-wide values come from the main enemy list of
// the battle configuration.
void DirectorBossState::StartBossFight(GameDirectorStateComponent& component) const {
    const auto wave = As<BossWaveDefinition>(Director.GetCurrentWave(component));
    if (!wave) return;
    const IStageEnemiesDefinition& main = *Director.battleConfiguration.Enemies;
    const auto& stats = Director.statsCache.Enemies.at(wave->Boss.Enemy.DefinitionId);
    bossFightManager.StartBossFight(stats, wave->Boss.AttackScalingMultiplier * main.GlobalAttackScalingMultiplier,
                                    wave->Boss.HealthScalingMultiplier * main.GlobalHealthScalingMultiplier);
}

void DirectorBossState::Update(IRunContext& context, Entity, GameDirectorStateComponent& component) {
    component.waveTime += context.DeltaTime();
    if (bossFightManager.IsFightInProgress()) {
        const auto wave = As<ISpawningWave>(Director.GetCurrentWave(component));
        if (!wave) {
            Log::Error("Inconsistent wave type. Expected ISpawningWave/BossWave");
            return Director.SwitchToNextWave(component);
        }
        // Enemies on the field count whole, queued ones by the spawn speed multiplier: 6 on the
        // field and 4 queued at 1.5 make 12, which satisfies a minimum of 12. The sum is read anew
        // after each round queued, which is what ends the loop below.
        const auto escort = [&] {
            return static_cast<float>(component.enemyCount) +
                   component.spawnSpeedMultiplier * static_cast<float>(component.enemiesToSpawn.size());
        };
        if (AddsEnemies(*wave)) {
            while (escort() < static_cast<float>(wave->MinEnemies)) Director.EnqueueOneWave(component, *wave);
        }
        // The timed round comes on top of the minimum: with the last spawn at 10 and a SpawnSpeed
        // of 5, it is queued once waveTime passes 15. It is a single call, not a loop, so it needs
        // no AddsEnemies test.
        if (component.waveTime > component.lastSpawnTime + wave->SpawnSpeed) Director.EnqueueOneWave(component, *wave);
        return;
    }
    const int32_t mainCount = static_cast<int32_t>(Director.battleConfiguration.Enemies->StageWaves.size());
    // The index counts from 0, so in a list of five waves index 4 is the last. After the battle
    // the index is not consulted, and the end of the fight ends the stage.
    const bool lastOfMain = component.currentStageWaveIndex + 1 >= mainCount;
    if (!component.afterBattle && !lastOfMain) return Director.SwitchToNextWave(component);
    EndStage(component);
}

// Kill them all.

DirectorKillThemAllState::DirectorKillThemAllState(GameDirectorSystem& director, IUIBattle& uiBattle,
                                                   IPlayerLookup& playerLookup)
    : ADirectorState(director),
      uiBattle(uiBattle),
      playerLookup(playerLookup),
      uiModule(uiBattle.GetModule<KillThemAllOverrideUIModule>()) {}

// Sums the kills wanted by the unbroken run of kill-all waves from the current one on. Waves of
// 20, 30 and 50 followed by a boss want 100; with 40 kills already made, the goal becomes a total
// of 140. A negative index starts the sum at the first wave.
void DirectorKillThemAllState::CalculateAggregatedKills(GameDirectorStateComponent& component,
                                                        const ProgressionStateComponent& progression,
                                                        const std::vector<Ref<IStageWave>>& waves) const {
    int64_t killBase = progression.kills;
    // Before the initial abilities are restored, the base comes from the kills in the hero's
    // initial stats instead of the running count: 12 of one kind and 8 of another give 20. This
    // replaces the waveStartKills that OnTransitionIn has just set, so the call must come after
    // that assignment.
    if (!progression.initialAbilitiesRestored) {
        killBase = 0;
        for (const auto& [enemy, kills] : playerLookup.Stats()->InitialStats.EnemyKills) killBase += kills;
        component.waveStartKills = static_cast<float>(killBase);
    }
    int64_t wanted = 0;
    for (auto i = static_cast<size_t>(std::max(0, component.currentStageWaveIndex)); i < waves.size(); ++i) {
        const auto killAll = As<KillAllWaveDefinition>(waves[i]);
        if (!killAll) break;
        wanted += killAll->KillAmount;
    }
    component.totalWantedKills = wanted;
    component.aggregatedWaveKillsAmount = wanted + killBase;
}

void DirectorKillThemAllState::OnTransitionIn(GameDirectorStateComponent& component) {
    component.enemiesToSpawn.clear();
    component.spawnerEnemiesToSpawn.clear();
    component.lastSpawnTime = 0;
    if (uiModule) {
        uiModule->UpdateKills(0, 1);
        uiModule->Show(true);
    }
    const auto wave = As<ISpawningWave>(Director.GetCurrentWave(component));
    if (!wave) return Log::Error("Inconsistent wave type. Expected ISpawningWave");

    component.enemySpawnRates.assign(wave->Enemies.size(), 0);
    if (!wave->Enemies.empty()) Director.EnqueueOneWave(component, *wave);
    const ProgressionStateComponent& progression = playerLookup.Progression();
    // The flag is set when the wave before handed over early. Its waveStartKills and goal then
    // still hold, and working them out again would lose the kills it was still owed.
    if (!component.notRecalculateKills) {
        component.waveStartKills = static_cast<float>(progression.kills);
        CalculateAggregatedKills(component, progression, Director.ActiveWaves(component));
    }
    uiBattle.SetHeaderMode(BattleHeaderMode::Battle);
    if (uiModule) uiModule->NextWave(component.aggregatedWaveIndex + 1);

    QueueElitesAndAnnouncements(component, *wave, false, announcementsByTime);
    // Set last, so an entry that broke off on a wrong wave type leaves Update idle for this visit.
    waveStarted = true;
}

void DirectorKillThemAllState::Update(IRunContext& context, Entity, GameDirectorStateComponent& component) {
    if (!waveStarted) return;
    component.waveTime += context.DeltaTime();
    const ProgressionStateComponent& progression = playerLookup.Progression();
    const int64_t kills = progression.kills;
    const IStageEnemiesDefinition& definition = Director.GetCurrentEnemies(component);

    // Reaching the goal ends the stretch only when no wave follows; otherwise the tests further
    // down make the switch. The debug marker ends it whatever the kills are.
    const bool stretchDone = component.currentStageWaveIndex == DebugFinishMarker ||
                             (kills >= component.aggregatedWaveKillsAmount && !Director.GetNextWave(component));
    if (stretchDone) {
        if (!definition.Endless) return EndStage(component);
        // An endless stage does not end here: its goal is set ahead of the present kills, and the
        // wave's own count is still tested below.
        CalculateAggregatedKills(component, progression, definition.StageWaves);
    }

    const auto current = Director.GetCurrentWave(component);
    const auto wave = As<KillAllWaveDefinition>(current);
    if (!As<ISpawningWave>(current)) {
        Log::Error("Inconsistent wave type. Expected ISpawningWave");
        return Director.SwitchToNextWave(component);
    }
    // A spawning wave of another class has no kill goal; its 0 is met as soon as waveKills is not
    // negative.
    const int64_t killAmount = wave ? wave->KillAmount : 0;
    const auto waveKills = static_cast<float>(kills) - component.waveStartKills;
    const auto queued = static_cast<float>(component.enemiesToSpawn.size());
    if (waveKills >= static_cast<float>(killAmount)) {
        const int32_t count = static_cast<int32_t>(definition.StageWaves.size());
        if (definition.Endless && component.currentStageWaveIndex + 1 >= count) {
            // From -1 the first wave of the list is next again. The multipliers compound with each
            // pass: a health scale of 1.2 gives 1.2 after the first and 1.44 after the second.
            component.currentStageWaveIndex = -1;
            component.additionalAttackMultiplier *= definition.EndlessAttackScale;
            component.additionalHealthMultiplier *= definition.EndlessHealthScale;
            component.spawnSpeedMultiplier *= definition.EndlessSpawnSpeedMultiplier;
        }
        component.notRecalculateKills = false;
        return Director.SwitchToNextWave(component);
    }
    // Hands over early when the queue could supply the kills still missing and another kill-all
    // wave follows. Say the wave began at 100 kills and wants 30: at 122 kills with 8 queued it
    // switches, and waveStartKills becomes 130, not 122. The next wave thus opens at -8, and its
    // first 8 kills pay off this one's rest.
    if (waveKills + queued >= static_cast<float>(killAmount) &&
        Is<KillAllWaveDefinition>(Director.GetNextWave(component))) {
        component.notRecalculateKills = true;
        component.waveStartKills += static_cast<float>(killAmount);
        return Director.SwitchToNextWave(component);
    }

    const int64_t killsLeft = component.aggregatedWaveKillsAmount - kills;
    if (uiModule) {
        // Measured over the whole stretch, not the single wave: a goal of 140 with 100 wanted and
        // 110 kills leaves 30, a ratio of 0.3. A stretch that wants nothing would divide by zero.
        const float ratio = component.totalWantedKills == 0
                                ? 0
                                : static_cast<float>(killsLeft) / static_cast<float>(component.totalWantedKills);
        uiModule->UpdateKills(static_cast<int32_t>(killsLeft), ratio);
    }
    Spawn(component, *As<ISpawningWave>(current));
    ShowDueAnnouncement(component);
}

// Holds spawning to what the goal needs by comparing all enemies spawned so far, plus those
// pending, with the total kills wanted: at a goal of 140, 130 spawned and 10 pending stop it.
void DirectorKillThemAllState::Spawn(GameDirectorStateComponent& component, const ISpawningWave& wave) const {
    const auto pending = [&] {
        return static_cast<int64_t>(component.enemiesToSpawn.size() + component.enemiesFromEliteSpawn.size());
    };
    const int64_t target = component.aggregatedWaveKillsAmount;
    // Enemies that die without counting as kills leave the target short: while nothing is alive or on its way, the
    // stretch keeps spawning until the kills are there.
    const bool stalled = component.enemyCount == 0 && pending() == 0 && !component.spawningInProgress;
    const auto belowTarget = [&] { return stalled || Director.EnemiesSpawned + pending() < target; };
    if (!belowTarget()) return;

    // Only the front group is looked at, one a call, so a front that is not due yet holds back
    // those behind it.
    if (!component.queuedElites.empty() && component.queuedElites.front().first < component.waveTime) {
        const Ref<EliteSpawn> elite = component.queuedElites.front().second;
        component.queuedElites.pop_front();
        Director.EnqueueEliteSpawn(component, *elite);
    }
    {
        // When the stretch has stalled, the spawn count may already be at the target; the empty
        // queue then lets one round in, and further rounds need the count to be below the target
        // again.
        while (AddsEnemies(wave) && (Director.EnemiesSpawned + pending() < target || pending() == 0) &&
               pending() + component.enemyCount < wave.MinEnemies) {
            Director.EnqueueOneWave(component, wave);
        }
    }
    if (component.waveTime > component.lastSpawnTime + wave.SpawnSpeed) Director.EnqueueOneWave(component, wave);
}

void DirectorKillThemAllState::ShowDueAnnouncement(GameDirectorStateComponent& component) const {
    if (component.announcements.empty() || component.announcements.front().first >= component.waveTime) return;
    // Copied before the pop, which destroys the pair that holds it. One banner at most goes out in
    // a frame, so two due together show in successive frames.
    const Ref<IAnnouncement> announcement = component.announcements.front().second;
    component.announcements.pop_front();
    uiBattle.SpawnAnnouncement(announcement);
}

void DirectorKillThemAllState::OnTransitionOut(GameDirectorStateComponent&) {
    if (uiModule) uiModule->Show(false);
}

}  // namespace Tarnwick
