/*
 * Runs the parts of a battle in which enemies are fed in over time, as states the director enters,
 * updates with each frame's delta and leaves. Entry fills the queues and end times in
 * GameDirectorStateComponent; the regular Update then advances the clocks and switches wave, ends
 * the stage or lets SpawnForFrame empty the queues as entries fall due. Two clocks are in play:
 * elites, announcements and spawn beats are measured in waveTime, while aggregatedWaveEndTime and
 * planned rare spawns are measured in runTime. The gold rush and the heist build on that Update
 * and finish through a closing state, whereas the objective state reuses only the entry and the
 * spawning, because its manager decides when the wave is over.
 */
#include <algorithm>
#include <utility>

#include "battle/behaviours/reactions/Reactions.h"
#include "battle/director/DirectorStates.h"
#include "battle/director/WaveManagers.h"
#include "battle/hud/ObjectivesOverrideUIModule.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitReactions.h"
#include "framework/logging/Log.h"
#include "runtime/Waits.h"

namespace Tarnwick {

namespace {

constexpr const char* NotASpawningWave = "Inconsistent wave type. Expected ISpawningWave";
/// More announcements than a wave of the game's stages makes.
constexpr size_t AnnouncementsRoom = 16;

// Counts the runs of waves by the pauses among them: two waves, a pause, one wave and a pause give
// 2. PlanRareEnemies takes this number less one as the index of the last run.
int32_t CountPauseWaves(const std::vector<Ref<IStageWave>>& waves) {
    return static_cast<int32_t>(
        std::count_if(waves.begin(), waves.end(), [](const auto& wave) { return Is<WaveDefinitionPause>(wave); }));
}

}  // namespace

// The family of spawning waves.

ADirectorRegularState::ADirectorRegularState(GameDirectorSystem& director, IBossFightManager& bossFightManager,
                                             IPlayerLookup& playerLookup, IRandomProvider& randomProvider)
    : ADirectorState(director),
      bossFightManager(bossFightManager),
      playerLookup(playerLookup),
      randomProvider(randomProvider) {
    // The list is scratch space that QueueElitesAndAnnouncements clears but keeps allocated, so
    // entering a wave allocates nothing for it until more than 16 entries are due.
    announcementsByTime.reserve(AnnouncementsRoom);
}

// Resets what the previous wave left in the record, works out the end of the run where needed,
// then queues the first enemies, elites and announcements. After-battle waves skip the wave start
// signal and the planning of rare enemies, but still get their end time.
void ADirectorRegularState::OnTransitionIn(GameDirectorStateComponent& component) {
    component.enemiesToSpawn.clear();
    component.spawnerEnemiesToSpawn.clear();
    component.lastSpawnTime = 0;
    const auto& waves = GetCurrentEnemies(component).StageWaves;
    // A run of waves begins at the first wave of the list and after a pause; an objective wave
    // begins one of its own wherever it stands. Other waves continue the run they are in and keep
    // its end time, unless the wave before them was of another kind.
    const bool beginsAggregatedWave = component.currentStageWaveIndex == 0 ||
                                      Is<WaveDefinitionPause>(Director.GetPreviousWave(component)) ||
                                      Is<ObjectiveWaveDefinition>(Director.GetCurrentWave(component));
    if (beginsAggregatedWave) {
        component.waveTime = 0;
        const int32_t numberOfWaves = CountPauseWaves(waves);
        if (!component.afterBattle) {
            Director.uiBattle.TriggerWaveStart(component.aggregatedWaveIndex, numberOfWaves, WaveType(),
                                               PlayerHealthShare(), {});
        }
        // Has to come before PlanRareEnemies, which places its spawns between runTime and the
        // aggregatedWaveEndTime set here.
        CalculateAggregatedDuration(component, waves);
        if (!component.afterBattle) PlanRareEnemies(component, numberOfWaves);
    } else if (!IsOfStateClass(Director.GetPreviousWave(component))) {
        // After a wave of another kind, such as a boss or a kill count, the end of the last stretch has passed: this
        // run of waves gets its own time, or the last of them would end the stage at once.
        CalculateAggregatedDuration(component, waves);
    }

    // A wave that isn't a spawning one is logged and left with its enemy queues empty. The clocks
    // and the end time are already set by then.
    const auto wave = As<ISpawningWave>(Director.GetCurrentWave(component));
    if (!wave) return Log::Error(NotASpawningWave);
    // One rate for each entry of the new wave's Enemies, all back at zero, so that the first
    // EnqueueOneWave doesn't start from the sizes or values of the wave before.
    component.enemySpawnRates.assign(wave->Enemies.size(), 0);
    if (!wave->Enemies.empty()) Director.EnqueueOneWave(component, *wave);
    QueueElitesAndAnnouncements(component, *wave, true, announcementsByTime);
}

// Gives each rare enemy at most one pending spawn time in the run that begins. Those already
// planned or at their maximum are passed over, so a plan that hasn't come due survives into the
// next run.
void ADirectorRegularState::PlanRareEnemies(GameDirectorStateComponent& component, int32_t numberOfWaves) const {
    for (RareEventSpawn& rare : component.rareEnemies) {
        if (rare.spawnCount >= rare.maxSpawns || rare.plannedSpawnTime) continue;
        const float roll = randomProvider.NextFloat(1);
        // In the last run a rare enemy that has not spawned yet gets a time whatever the roll.
        // With a chance of 0.3, a roll of 0.5 is a miss in earlier runs but is overruled here.
        const bool guaranteed = rare.spawnCount == 0 && component.aggregatedWaveIndex == numberOfWaves - 1;
        if (roll >= rare.chance && !guaranteed) continue;
        // The first quarter of the remaining time and its last five seconds are left free. With
        // runTime at 100 and the end at 200, the spawn is drawn between 125 and 195.
        const float earliest = component.runTime + (component.aggregatedWaveEndTime - component.runTime) * 0.25f;
        rare.plannedSpawnTime = randomProvider.NextFloat(earliest, component.aggregatedWaveEndTime - 5);
    }
}

// Rebuilds both timed queues of the record from the wave's definition. Elites keep the order of
// the definition, while their banners and the wave's own announcements are merged by time.
// `ordered` belongs to the caller and serves only as working space; its former content is lost.
void QueueElitesAndAnnouncements(GameDirectorStateComponent& component, const ISpawningWave& wave,
                                 bool announcesGuardians, std::vector<TimedAnnouncement>& ordered) {
    component.queuedElites.clear();
    // Each goes in after every one due no later than it. A wave has a few, and the room is kept from wave to wave.
    ordered.clear();
    // upper_bound finds the place behind equal times, so ties keep the order in which they were
    // added. With 10 and 20 in the list, another 10 goes between them.
    const auto add = [&ordered](float time, Ref<IAnnouncement> announcement) {
        const auto after = std::ranges::upper_bound(ordered, time, {}, &TimedAnnouncement::first);
        ordered.emplace(after, time, std::move(announcement));
    };
    // An elite with a banner comes MarkAnnouncementLead after its SpawnTime, and the banner takes
    // the SpawnTime itself, so the player sees the warning first. Without a banner the elite comes
    // at its SpawnTime.
    for (const auto& elite : wave.EliteEnemies) {
        Ref<IAnnouncement> banner = MakeMarkAnnouncement(*elite, announcesGuardians);
        component.queuedElites.emplace_back(elite->SpawnTime + (banner ? MarkAnnouncementLead : 0), elite);
        if (banner) add(elite->SpawnTime, std::move(banner));
    }
    for (const auto& announcement : wave.Announcements) {
        if (announcement) add(announcement->SpawnTime, announcement);
    }
    component.announcements.assign(ordered.begin(), ordered.end());
    // Held no longer than the record holds them.
    ordered.clear();
}

// Sums the durations from the current wave up to the first one this state class doesn't handle,
// and adds runTime to make an absolute end. Waves of 30 and 20 seconds followed by a pause,
// entered at runTime 100, end at 150.
void ADirectorRegularState::CalculateAggregatedDuration(GameDirectorStateComponent& component,
                                                        const std::vector<Ref<IStageWave>>& waves) const {
    float duration = 0;
    // The index can be negative, as Update sets it to -1 when an endless stage starts over; it is
    // raised to 0 before the conversion to size_t, which would turn it into a huge number and skip
    // the loop.
    for (auto i = static_cast<size_t>(std::max(0, component.currentStageWaveIndex));
         i < waves.size() && IsOfStateClass(waves[i]); ++i) {
        duration += waves[i]->Duration;
    }
    component.aggregatedWaveEndTime = duration + component.runTime;
}

// Advances both clocks, then checks in turn the end of the stage, the milestone and the change of
// wave, and spawns last. Each branch that ends the stage or switches wave returns at once, so
// nothing is spawned from a wave that has just been left.
void ADirectorRegularState::Update(IRunContext& context, Entity, GameDirectorStateComponent& component) {
    const IStageEnemiesDefinition& definition = GetCurrentEnemies(component);
    component.runTime += context.DeltaTime();
    component.waveTime += context.DeltaTime();

    // The end time counts only when no wave follows; otherwise the wave's own Duration below
    // decides. An endless stage gets a new end time instead of ending.
    if (component.runTime >= component.aggregatedWaveEndTime && !Director.GetNextWave(component)) {
        if (!definition.Endless) return EndStage(component);
        CalculateAggregatedDuration(component, definition.StageWaves);
    }

    // Steps the mark by one WAVE_MILESTONE_DURATION, so a frame reports at most one milestone;
    // after a long frame the others follow in the next ones.
    if (component.waveTime >= static_cast<float>(lastWaveMilestoneTime + WAVE_MILESTONE_DURATION)) {
        lastWaveMilestoneTime += WAVE_MILESTONE_DURATION;
        OnWaveMilestone(lastWaveMilestoneTime, component);
    }

    const auto& waves = definition.StageWaves;
    const int32_t index = component.currentStageWaveIndex;
    const Ref<IStageWave> current = Director.GetCurrentWave(component);
    if (!current) {
        Log::Error(NotASpawningWave);
        return Director.SwitchToNextWave(component);
    }
    if (!Director.IsLastWave(component)) {
        const int32_t count = static_cast<int32_t>(waves.size());
        // Behind the last wave of an endless stage stands the first: with five waves, index 4
        // leads to 0. In a stage with an end it gives 5, which the range check below rejects, so
        // no warning is looked for.
        const int32_t nextIndex = definition.Endless && index == count - 1 ? 0 : index + 1;
        if (nextIndex < count) ProcessEarlyWarnings(component, *current, waves[nextIndex]);
        if (component.waveTime >= current->Duration) {
            // The index goes to -1 so that moving on by one lands on the first wave. The
            // multipliers compound with each round: an EndlessAttackScale of 1.5 leaves the attack
            // at 2.25 times its start after two rounds.
            if (definition.Endless && index + 1 >= count) {
                component.currentStageWaveIndex = -1;
                component.additionalAttackMultiplier *= definition.EndlessAttackScale;
                component.additionalHealthMultiplier *= definition.EndlessHealthScale;
                component.spawnSpeedMultiplier *= definition.EndlessSpawnSpeedMultiplier;
            }
            return Director.SwitchToNextWave(component);
        }
    }

    const auto wave = As<ISpawningWave>(current);
    if (!wave) {
        Log::Error(NotASpawningWave);
        return Director.SwitchToNextWave(component);
    }
    SpawnForFrame(component, *wave);
}

// Moves what is due from the record's queues to the director. At most one elite and one
// announcement go out per call, so several due at the same time are spread over successive frames.
// Only the front of either queue is looked at.
void ADirectorRegularState::SpawnForFrame(GameDirectorStateComponent& component, const ISpawningWave& wave) const {
    if (!component.queuedElites.empty() && component.queuedElites.front().first < component.waveTime) {
        // The reference is copied before pop_front destroys the queue's entry, and the copy keeps
        // the elite alive through the call that follows.
        const Ref<EliteSpawn> elite = component.queuedElites.front().second;
        component.queuedElites.pop_front();
        Director.EnqueueEliteSpawn(component, *elite);
    }
    for (RareEventSpawn& rare : component.rareEnemies) {
        if (rare.spawnCount < rare.maxSpawns && rare.plannedSpawnTime && *rare.plannedSpawnTime <= component.runTime) {
            Director.EnqueueRareEnemy(component, rare);
        }
    }
    // Tops the field up to MinEnemies, counting those waiting to spawn as well as those alive:
    // with 12 alive, 3 waiting and a minimum of 20, it queues until 5 more are waiting. The loop
    // ends only if EnqueueOneWave lengthens enemiesToSpawn, so AddsEnemies has to be asked first.
    if (AddsEnemies(wave)) {
        while (component.enemyCount + static_cast<int32_t>(component.enemiesToSpawn.size()) < wave.MinEnemies) {
            Director.EnqueueOneWave(component, wave);
        }
    }
    // SpawnSpeed is an interval, so a larger value means slower spawning. With the last spawn at
    // 12 and a SpawnSpeed of 4, the next batch comes once waveTime has passed 16.
    if (component.waveTime > component.lastSpawnTime + wave.SpawnSpeed) Director.EnqueueOneWave(component, wave);
    if (!component.announcements.empty() && component.announcements.front().first < component.waveTime) {
        const Ref<IAnnouncement> announcement = component.announcements.front().second;
        component.announcements.pop_front();
        Director.uiBattle.SpawnAnnouncement(announcement);
    }
}

// Raises the boss warning during the wave before the boss. With a Duration of 60 and a
// BossWarningPeriod of 5 it starts at waveTime 55. The condition holds in every later frame of the
// wave too, and the check for a running warning keeps it from being triggered again in each of
// them.
void ADirectorRegularState::ProcessEarlyWarnings(GameDirectorStateComponent& component, const IStageWave& current,
                                                 const Ref<IStageWave>& next) const {
    if (!Is<BossWaveDefinition>(next) || bossFightManager.IsWarningInProgress()) return;
    if (component.waveTime >= current.Duration - Director.battleConfiguration.BossWarningPeriod) {
        bossFightManager.TriggerWarning();
    }
}

// A hero without a health component is reported with 0 health, so the milestone itself is still
// sent.
void ADirectorRegularState::OnWaveMilestone(int32_t milestone, GameDirectorStateComponent&) const {
    const auto* health = playerLookup.Entity().TryGet<HealthComponent>();
    Director.uiBattle.WaveTimeMilestone(milestone, health ? static_cast<float>(health->health) : 0);
}

// The gold rush.

DirectorGoldRushState::DirectorGoldRushState(GameDirectorSystem& director, IBossFightManager& bossFightManager,
                                             IPlayerLookup& playerLookup, IUIBattle& uiBattle, IStatsCache& statsCache,
                                             IRandomProvider& randomProvider)
    : ADirectorRegularStateOf(director, bossFightManager, playerLookup, randomProvider),
      uiBattle(uiBattle),
      uiModule(uiBattle.GetModule<GoldRushOverrideUIModule>()),
      statsCache(statsCache),
      heroRecord(Make<GoldRushStateComponent>()) {
    // The loot limits of both wave lists are built ahead, so that the first gold rush wave only
    // has to look its own up. With no gold rush in either list, the enemies' reaction lists are
    // left as they are.
    const IBattleConfiguration& configuration = director.battleConfiguration;
    if (configuration.Enemies) PrepareLootLimits(configuration.Enemies->StageWaves);
    if (configuration.GoldRushEnemies) PrepareLootLimits(configuration.GoldRushEnemies->StageWaves);
    if (lootLimits.empty()) return;
    // Each kind's list of reactions to its death takes the limit without growing.
    for (const auto& [id, stats] : statsCache.Enemies) {
        if (stats) stats->ReactionsOnDeath.reserve(stats->ReactionsOnDeath.size() + 1);
    }
}

namespace {

// Builds a reaction that marks a dying enemy with the drop types it may still leave. The set is
// copied into the closure, so the reaction doesn't depend on the wave afterwards. Without a wave
// the set is empty.
Ref<IUnitEventReaction> MakeLootLimit(const GoldRushWaveDefinition* wave) {
    const DropTypeSet allowed = wave ? DropTypeSet(wave->AllowedDrops) : DropTypeSet();
    auto limit = Make<AnonymousReaction>();
    limit->TwoEntities = [allowed](Entity dying, Entity) {
        dying.AddOrCombine(LimitLootComponent{{}, allowed, false});
        return true;
    };
    return limit;
}

}  // namespace

// The wave's address serves as the key in lootLimits, so a lookup has to use the same wave object
// and not an equal copy.
void DirectorGoldRushState::PrepareLootLimits(const std::vector<Ref<IStageWave>>& waves) {
    for (const Ref<IStageWave>& wave : waves) {
        if (const auto goldRush = As<GoldRushWaveDefinition>(wave))
            lootLimits.emplace_back(goldRush.Get(), MakeLootLimit(goldRush.Get()));
    }
}

// The GoldRushStateComponent on the hero tells the first gold rush wave from later ones. Only the
// first changes the collection duration, the interaction range and the enemies' death reactions;
// later ones just raise the wave number. Without that distinction the range would be multiplied
// again at each wave: with a multiplier of 2, three waves would make it eight times as large.
void DirectorGoldRushState::OnTransitionIn(GameDirectorStateComponent& component) {
    const auto wave = As<GoldRushWaveDefinition>(Director.GetCurrentWave(component));
    const Entity player = playerLookup.Entity();
    if (auto* state = player.TryGet<GoldRushStateComponent>()) {
        ++state->Wave;
    } else {
        IBattleConfiguration& configuration = Director.battleConfiguration;
        configuration.DropCollectionDuration = configuration.GoldRushDropCollectionDuration;
        const Ref<PlayerStats>& stats = playerLookup.Stats();
        stats->SetInteractionRange(stats->InteractionRange * configuration.GoldRushDropRangeMultiplier);
        // The record made in the constructor can be given away once; exchange leaves heroRecord
        // null, and a later need makes a new one.
        player.Add(heroRecord ? std::exchange(heroRecord, nullptr) : Make<GoldRushStateComponent>());
        if (uiModule) uiModule->UpdateGoldProgress(0, true);
        // Placed before the regular entry, which queues the first enemies. The limit of this first
        // wave stays in force for the gold rush waves after it, since the reaction isn't added or
        // replaced again.
        LimitLootOfEveryEnemy(wave);
    }
    ADirectorRegularState::OnTransitionIn(component);
    if (const auto* health = player.TryGet<HealthComponent>()) {
        uiBattle.WaveTimeMilestone(static_cast<int32_t>(component.afterBattleTime), static_cast<float>(health->health));
    }
    if (!uiModule) return;
    uiModule->SetStart(true);
    uiModule->Show(true);
    uiModule->NextWave(player.Get<GoldRushStateComponent>()->Wave);
}

// Adds one shared reaction to all enemy kinds. A null wave matches no entry, because
// PrepareLootLimits stores only real waves, and so gets a fresh limit with an empty set.
void DirectorGoldRushState::LimitLootOfEveryEnemy(const Ref<GoldRushWaveDefinition>& wave) const {
    const auto prepared = std::ranges::find(lootLimits, wave.Get(), [](const auto& entry) { return entry.first; });
    const Ref<IUnitEventReaction> limit = prepared != lootLimits.end() ? prepared->second : MakeLootLimit(wave.Get());
    for (const auto& [id, stats] : statsCache.Enemies)
        UnitReactions::AddReaction(*stats, ReactionEvent::OnDeath, limit);
}

void DirectorGoldRushState::Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) {
    // The regular Update may switch states, and component.State may have held the last reference
    // to this object. The local reference keeps it alive for the comparison and the use of
    // uiModule below.
    const Ref<ADirectorState> self(this);
    ADirectorRegularState::Update(context, directorEntity, component);
    if (component.State != self) {
        // The wave's time ran out: a gold rush in the middle of a stage goes on to its next wave, and the last
        // one of the after-battle list to the end. Neither counts the bonus round's time any longer.
        if (uiModule && !Is<DirectorGoldRushState>(component.State)) uiModule->Show(false);
        return;
    }

    component.afterBattleTime += context.DeltaTime();
    if (uiModule) uiModule->UpdateTime(component.afterBattleTime);
    const float cap = Director.battleConfiguration.GoldRushGoldCap;
    // The share of the cap already collected: with a cap of 500 and 125 gold remaining it is 0.75.
    // It reaches 1 when remainingGold is down to 0, which ends the gold rush before its time.
    const float ratio = 1 - playerLookup.Progression().remainingGold / cap;
    if (uiModule) uiModule->UpdateGoldProgress(ratio, false);
    if (ratio >= 1) Director.Switch<DirectorPostGoldRushState>(component);
}

// The closing states of the gold rush and the heist.

void ADirectorClosingState::OnTransitionIn(GameDirectorStateComponent& component) {
    // The cleanup is started and not waited for, so the transition returns while it is still
    // running. The counted reference keeps the record alive over the wait inside.
    RunCleanup(Ref<GameDirectorStateComponent>(&component));
}

// Hides the wave's module before PlayEnd may show one again, and kills the remaining enemies
// before the wait. PlayEnd isn't awaited, so its animation runs beside the one-second delay and
// doesn't lengthen it.
Task<> ADirectorClosingState::RunCleanup(Ref<GameDirectorStateComponent> component) {
    HideModule();
    KillAllEnemiesWithoutLoot(*component);
    PlayEnd();
    co_await ScaledDelaySeconds(1);
    // Another state may have taken over during the wait. Comparing the address first means that a
    // replaced state neither touches the Director nor switches a second time.
    if (component->State.Get() == this) Director.Switch<DirectorFinalizingState>(*component);
}

DirectorPostGoldRushState::DirectorPostGoldRushState(GameDirectorSystem& director, IEntityManager& entityManager,
                                                     IUIBattle& uiBattle)
    : ADirectorClosingState(director, entityManager, uiBattle),
      uiModule(uiBattle.GetModule<GoldRushOverrideUIModule>()) {}

void DirectorPostGoldRushState::HideModule() {
    if (uiModule) uiModule->Show(false);
}

// Plays the closing display of the gold rush and hides it when the awaited NextWave is done.
Task<> DirectorPostGoldRushState::PlayEnd() {
    // The local copy lives in the coroutine's frame and keeps the module alive over the await,
    // even if the state itself has been replaced by then.
    const auto module = uiModule;
    if (!module) co_return;
    module->SetStart(false);
    module->Show(true);
    co_await module->NextWave(0);
    module->Show(false);
}

DirectorPostHeistState::DirectorPostHeistState(GameDirectorSystem& director, IEntityManager& entityManager,
                                               IUIBattle& uiBattle)
    : ADirectorClosingState(director, entityManager, uiBattle),
      uiModule(uiBattle.GetModule<KillThemAllOverrideUIModule>()) {}

void DirectorPostHeistState::HideModule() {
    if (uiModule) uiModule->Show(false);
}

// Works like the gold rush's ending with the kill-them-all module, again through a local copy
// because the state may be gone before the await returns.
Task<> DirectorPostHeistState::PlayEnd() {
    const auto module = uiModule;
    if (!module) co_return;
    module->Show(true);
    co_await module->NextWave(0);
    module->Show(false);
}

// The heist.

DirectorHeistState::DirectorHeistState(GameDirectorSystem& director, IBossFightManager& bossFightManager,
                                       IPlayerLookup& playerLookup, IRandomProvider& randomProvider,
                                       IHeistManager& heistManager, IUIBattle& uiBattle)
    : ADirectorRegularStateOf(director, bossFightManager, playerLookup, randomProvider),
      heistManager(heistManager),
      uiModule(uiBattle.GetModule<HeistOverrideUIModule>()) {}

// Runs the regular entry, so enemies keep coming during the heist, and starts the safes beside it.
// A wave with no safe definition or no safes starts no heist; unless one was started before,
// AllDone stays false and time alone ends the wave.
void DirectorHeistState::OnTransitionIn(GameDirectorStateComponent& component) {
    ADirectorRegularState::OnTransitionIn(component);
    component.heistBattle = true;
    const auto wave = As<HeistWaveDefinition>(Director.GetCurrentWave(component));
    if (wave && wave->SafeDefinition.DefinitionId != 0 && wave->NumberOfSafes > 0) {
        if (const auto safe = wave->SafeDefinition.Get()) {
            // The task isn't awaited. Until the last safe exists gameStarted is false, so AllDone
            // can't take the still empty list for a heist already won.
            heistManager.StartHeist(safe, wave->NumberOfSafes, wave->SafeHealthMultiplier);
        }
    }
    if (uiModule) uiModule->Show(true);
}

// Goes to the post-heist state once the safes are broken or the time is up, and otherwise runs the
// regular Update.
void DirectorHeistState::Update(IRunContext& context, Entity directorEntity, GameDirectorStateComponent& component) {
    // Adds this frame's delta before the regular Update does, so its own end-of-time branch isn't
    // reached from here and the closing state gets its turn. With the end at 120, runTime at
    // 119.99 and a delta of 0.02, the time already counts as over.
    const bool timeLeft =
        component.aggregatedWaveEndTime > component.runTime + context.DeltaTime() || Director.GetNextWave(component);
    if (!heistManager.AllDone() && timeLeft) {
        ADirectorRegularState::Update(context, directorEntity, component);
        return UpdateSafeHealth();
    }
    UpdateSafeHealth();
    Director.Switch<DirectorPostHeistState>(component);
}

void DirectorHeistState::UpdateSafeHealth() const {
    if (uiModule) uiModule->UpdateHealth();
}

// The objective wave.

ObjectiveWaveClock ObjectiveWaveClock::Of(const ObjectiveWaveDefinition& wave,
                                          std::span<const Ref<ObjectiveStats>> objectives, float now,
                                          float secondsToGuardians) {
    // Picks what the HUD clock shows, in order of urgency: the least time left on an open
    // objective, zero if all are closed and one ran out, the clock unchanged if all are closed
    // otherwise, and last the time until the guardians. Null and hidden objectives are passed
    // over.
    std::optional<float> soonest;
    bool open = false;
    bool faded = false;
    for (const auto& stats : objectives) {
        if (!stats || stats->HideInHUD) continue;
        const auto reach = As<ReachObjectiveCondition>(stats->ObjectiveCondition);
        const float limit = reach ? reach->TimeLimit : 0;
        if (stats->State == ObjectiveState::Completed) {
            // Completed with a time limit but with Progress below 1 means that the time ran out
            // before the goal was reached.
            faded = faded || (limit > 0 && stats->Progress < 1);
            continue;
        }
        open = true;
        if (limit <= 0) continue;
        // The limit runs from ShowTime; an objective that hasn't been shown yet still has all of
        // it. With a limit of 60, shown at 100 and asked at 130, 30 seconds are left, and that
        // wins over an unshown one with 45.
        const float left = stats->ShowTime > 0 ? limit - (now - stats->ShowTime) : limit;
        soonest = std::min(soonest.value_or(left), left);
    }
    // An overdue objective that is still open has a negative rest, which is shown as 0.
    if (soonest) return {Shows::SecondsLeft, std::max(*soonest, 0.0f)};
    if (!open && faded) return {Shows::SecondsLeft, 0};
    // A list with nothing but hidden objectives also ends here, since none of them counts as open.
    if (!open && !objectives.empty()) return {Shows::AsItStands, 0};
    if (!wave.GuardianEnemies.empty() && secondsToGuardians > 0) return {Shows::SecondsLeft, secondsToGuardians};
    return {};
}

DirectorObjectiveState::DirectorObjectiveState(GameDirectorSystem& director, IBossFightManager& bossFightManager,
                                               IPlayerLookup& playerLookup, IRandomProvider& randomProvider,
                                               IObjectiveWaveManager& objectiveWaveManager, IUIBattle& uiBattle,
                                               IEntityManager& entityManager)
    : ADirectorRegularStateOf(director, bossFightManager, playerLookup, randomProvider),
      objectiveWaveManager(objectiveWaveManager),
      uiBattle(uiBattle),
      entityManager(entityManager),
      uiModule(uiBattle.GetModule<ObjectivesOverrideUIModule>()) {}

// Builds on the regular entry, then replaces its enemy queues and end time with the objective
// wave's own. The elites and announcements queued there stay, and the guardians are added behind
// them.
void DirectorObjectiveState::OnTransitionIn(GameDirectorStateComponent& component) {
    ADirectorRegularState::OnTransitionIn(component);
    // The regular entry has already queued a first batch, and another is queued below; without
    // clearing, the wave would open with both.
    component.enemiesToSpawn.clear();
    component.spawnerEnemiesToSpawn.clear();
    component.lastSpawnTime = 0;

    const auto definition = As<ObjectiveWaveDefinition>(Director.GetCurrentWave(component));
    if (uiModule) {
        uiModule->Show(true);
        uiModule->ShowCounter(definition && definition->IsTimeLimited);
    }
    if (!definition) return Log::Error(NotASpawningWave);

    component.enemySpawnRates.assign(definition->Enemies.size(), 0);
    if (!definition->Enemies.empty()) Director.EnqueueOneWave(component, *definition);
    uiBattle.TriggerWaveStart(component.aggregatedWaveIndex, Director.CountMainPauseWaves(), EnemyWaveType::Objective,
                              PlayerHealthShare(), {});
    uiBattle.SetHeaderMode(BattleHeaderMode::Battle);
    // Counts only this wave, where the regular entry summed all neighbouring waves of this state
    // class: waves of 60 and 90 seconds entered at runTime 200 gave 350, and this makes it 260.
    component.aggregatedWaveEndTime = component.runTime + definition->Duration;
    // The announcement is due at Duration and the guardians MarkAnnouncementLead later. They come
    // out only if another wave follows, because Update ends the stage at that same moment when
    // none does.
    if (definition->IsTimeLimited && !definition->GuardianEnemies.empty()) {
        component.announcements.emplace_back(definition->Duration, Make<ObjectiveGuardianAnnouncement>());
        auto guardians = Make<EliteSpawn>();
        guardians->Enemies = definition->GuardianEnemies;
        guardians->SpawnTime = definition->Duration;
        guardians->SpawnChance = 1;
        guardians->SpawnStyle = Make<SpawnStyleUsePreset>();
        guardians->MarkAsObjectiveGuardian = true;
        component.queuedElites.emplace_back(definition->Duration + MarkAnnouncementLead, guardians);
    }
    objectiveWaveManager.StartWave(definition);
}

// Replaces the regular Update, so there are no milestones, boss warnings or changes of wave by
// Duration here. While the manager reports the wave in progress it only runs the clocks and
// spawns; a wave with a successor may thus outlast its Duration.
void DirectorObjectiveState::Update(IRunContext& context, Entity, GameDirectorStateComponent& component) {
    if (objectiveWaveManager.IsWaveInProgress()) {
        component.waveTime += context.DeltaTime();
        component.runTime += context.DeltaTime();
        ShowClock(context, component);
        if (component.runTime >= component.aggregatedWaveEndTime && !Director.GetNextWave(component)) {
            return EndStage(component);
        }
        const auto wave = As<ISpawningWave>(Director.GetCurrentWave(component));
        if (!wave) {
            Log::Error(NotASpawningWave);
            return Director.SwitchToNextWave(component);
        }
        return SpawnForFrame(component, *wave);
    }
    // The manager ends the wave by itself; the enemies that are left go with it.
    Director.EnemiesSpawned -= KillAllEnemiesWithoutLoot(component);
    if (Director.GetNextWave(component)) return Director.SwitchToNextWave(component);
    EndStage(component);
}

// Collects the stats of the living objectives and passes them to ObjectiveWaveClock. Once the end
// time has passed, the seconds to the guardians are negative and no longer count.
void DirectorObjectiveState::ShowClock(IRunContext& context, const GameDirectorStateComponent& component) {
    const auto& definition = objectiveWaveManager.Definition();
    if (!definition || !definition->IsTimeLimited) return;
    std::vector<Ref<ObjectiveStats>> objectives;
    for (const auto& objective : entityManager.GetListFor<ObjectiveComponent>().Values()) {
        objectives.push_back(objective.stats);
    }
    // Until the wave's objectives have come out, and once they are gone, it shows what the briefing or the last of
    // them left on it.
    if (objectives.empty()) return;
    const auto clock = ObjectiveWaveClock::Of(*definition, objectives, context.TotalTime(),
                                              component.aggregatedWaveEndTime - component.runTime);
    // Leaves both the counter's visibility and its last time untouched, so the time at which the
    // last objective was completed remains on display.
    if (clock.shows == ObjectiveWaveClock::Shows::AsItStands) return;
    if (uiModule) uiModule->ShowCounter(clock.shows == ObjectiveWaveClock::Shows::SecondsLeft);
    if (clock.shows == ObjectiveWaveClock::Shows::SecondsLeft) uiBattle.UpdateObjectiveTime(clock.secondsLeft);
}

void DirectorObjectiveState::OnTransitionOut(GameDirectorStateComponent&) {
    if (uiModule) uiModule->Show(false);
}

}  // namespace Tarnwick
