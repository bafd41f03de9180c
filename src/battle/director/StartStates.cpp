/*
 * Takes a battle from creating the hero to its first wave, and holds helpers and a message dialog
 * that other director states build on. The initial state spawns the hero in a coroutine and polls
 * for its end, then the intro waits out a delay and either starts the waves, resumes after the
 * ones already finished, or ends the battle. Progress travels between states in
 * GameDirectorStateComponent. Experience is paused on entering the initial state and released only
 * on leaving the intro, so the two states depend on running in that order.
 */
#include <algorithm>

#include "battle/director/DirectorStates.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/hud/IHealthBar.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/AbilitySelection.h"
#include "battle/model/AnimationStates.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "battle/session/IBattleSession.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/world/NavMeshHelper.h"
#include "data/version_contents/IVersionContent.h"
#include "ecs/IEntitySystemScheduler.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "platform/navigation/Navigation.h"
#include "runtime/Format.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {

// A declaration is enough, as the type only serves to pick the system in the scheduler's
// templates.
class ProgressionSystem;

namespace {

/// The progression of experience and level-ups is held back through the intro and the stage minigame's head start.
void PauseProgression(IEntitySystemScheduler& scheduler, bool paused) {
    // The scheduler is asked first, so a battle set up without this system passes through
    // unchanged.
    if (scheduler.Contains<ProgressionSystem>()) scheduler.Pause<ProgressionSystem>(paused);
}

}  // namespace

// The base.

bool AddsEnemies(const ISpawningWave& wave) {
    // A wave with no entries, or with multipliers that are all 0, adds nobody; a single positive
    // multiplier is enough for true.
    return std::any_of(wave.Enemies.begin(), wave.Enemies.end(),
                       [](const EnemyWaveSpawn& entry) { return entry.SpawnMultiplier > 0; });
}

// A stage with an after-battle passes here twice: the first time it is marked eligible and its
// wave index is rewound to -1, before the first wave. Once afterBattle is set, or when the stage
// has none, the battle goes to its final state.
void ADirectorState::EndStage(GameDirectorStateComponent& component) {
    if (component.hasAfterBattle && !component.afterBattle) {
        component.eligibleAfterBattle = true;
        component.currentStageWaveIndex = -1;
        return Director.Switch<DirectorPrePauseState>(component);
    }
    Director.Switch<DirectorFinalizingState>(component);
}

float ADirectorState::PlayerHealthShare() const {
    // A hero without a HealthComponent, or with a maximum of 0, counts as 0, which also avoids a
    // division by zero. Otherwise 30 of 120 gives 0.25.
    const auto* health = Director.playerLookup.Entity().TryGet<HealthComponent>();
    if (!health || health->maxHealth == 0) return 0;
    return static_cast<float>(health->health) / static_cast<float>(health->maxHealth);
}

// Empties the remaining gold, the pending experience and both spawn queues before marking the
// enemies, so nothing queued turns up after the sweep. Returns how many enemies were marked.
int32_t ADirectorState::KillAllEnemiesWithoutLoot(GameDirectorStateComponent& component) const {
    ProgressionStateComponent& progression = Director.playerLookup.Progression();
    progression.remainingGold = 0;
    progression.xpToAdd = 0;
    component.enemiesToSpawn.clear();
    component.spawnerEnemiesToSpawn.clear();
    IEntityManager& manager = Director.Manager();
    std::vector<Entity> enemies;
    QueryView<EnemyBehaviourComponent, HealthComponent>(manager).Run(
        [&](int32_t entityId, EnemyBehaviourComponent&, HealthComponent&) {
            // Entities are only gathered here; the DyingComponent is added after the query has
            // ended, so components do not change while it is still walking them.
            enemies.push_back(manager.GetEntity(entityId));
        });
    // AddOrReplace also copes with an enemy that is already dying: its component is overwritten,
    // and it is part of the returned count.
    for (const Entity enemy : enemies) enemy.AddOrReplace(DyingComponent{0, Entity(), false});
    return static_cast<int32_t>(enemies.size());
}

// The message states.

ADirectorMessageState::ADirectorMessageState(GameDirectorSystem& director, IUIBattle& uiBattle,
                                             IBattleSession& battleSession)
    : ADirectorState(director),
      uiBattle(uiBattle),
      battleSession(battleSession),
      uiModule(uiBattle.GetModule<MessageOverrideUIModule>()) {}

void ADirectorMessageState::Update(IRunContext& context, Entity, GameDirectorStateComponent& component) {
    component.waveTime += context.DeltaTime();
    // The time is added before this check, so waveTime runs on while the dialog is open. The shown
    // flag keeps later frames from opening it again.
    if (component.waveTime < dialogDelay || shown) return;

    shown = true;
    // These three settings are undone in OnTransitionOut, so whatever NextStep does must leave
    // this state, or the battle stays paused.
    battleSession.SetPaused(true);
    battleSession.SetPausedProgression(true);
    uiBattle.EnableJoystick(false);
    // A HUD without the panel has no button to wait for.
    if (!uiModule) return NextStep(component);
    // The coroutine and its click handler outlast this call, so they get a counted reference to
    // the component instead of the plain one.
    ShowPanel(Ref<GameDirectorStateComponent>(&component));
}

Task<> ADirectorMessageState::ShowPanel(Ref<GameDirectorStateComponent> component) {
    if (!uiModule) co_return;
    uiModule->Show(true);
    const auto button = uiModule->ContinueButton;
    // Drops handlers left over from an earlier message, which would otherwise run along with the
    // new one.
    if (button) button->Clicked.Clear();
    // The handler is added only after the opening has finished, so a click during the animation
    // does not skip the message.
    co_await uiModule->Show();
    if (!button) co_return;
    // The button raises this itself, so it exists; holding it here would keep it and the handler alive in a circle.
    UIButton* continueButton = button.Get();
    button->Clicked.Add(this, [this, continueButton, component] {
        continueButton->Clicked.Clear();
        NextStep(*component);
    });
}

void ADirectorMessageState::OnTransitionOut(GameDirectorStateComponent&) {
    // Not awaited: the battle and the joystick are released without waiting for the panel's
    // closing animation.
    HidePanel();
    battleSession.SetPaused(false);
    battleSession.SetPausedProgression(false);
    uiBattle.EnableJoystick(true);
}

Task<> ADirectorMessageState::HidePanel() {
    if (!uiModule) co_return;
    // The local reference keeps the module alive over the wait, and the code after it no longer
    // touches this state, which may have been left by then.
    const auto module = uiModule;
    co_await module->Hide();
    module->Show(false);
}

// The initial state.

DirectorInitialState::DirectorInitialState(GameDirectorSystem& director, IPlayerLookup& playerLookup,
                                           IBattleConfiguration& battleConfiguration, IStatsCache& statsCache,
                                           IEntityFactory& entityFactory, IEntityManager& entityManager,
                                           IEntitySystemScheduler& scheduler)
    : ADirectorState(director),
      playerLookup(playerLookup),
      battleConfiguration(battleConfiguration),
      statsCache(statsCache),
      entityFactory(entityFactory),
      entityManager(entityManager),
      scheduler(scheduler) {}

void DirectorInitialState::OnTransitionIn(GameDirectorStateComponent& component) {
    // Started but not awaited. The rest of the setup goes on in this call, and Update watches the
    // done flag for the end of the spawn.
    SpawnInitialEntities();
    component.hasAfterBattle = battleConfiguration.GoldRushOnEnd;
    PauseProgression(scheduler, true);
    // Emptied first, so that entering the state again does not list the rare enemies twice.
    component.rareEnemies.clear();
    for (const auto& configuration : battleConfiguration.EventEnemies) {
        const auto rare = As<EventEnemyRareSpawn>(configuration);
        if (!rare) continue;
        RareEventSpawn spawn;
        spawn.enemyId = rare->Enemy.DefinitionId;
        spawn.chance = rare->StageChance;
        spawn.maxSpawns = rare->MaxPerStage;
        component.rareEnemies.push_back(spawn);
    }
}

Task<> DirectorInitialState::SpawnInitialEntities() {
    Log::Debug("Starting initial spawns...");
    if (!playerLookup.Entity().IsNone() || battleConfiguration.SkipPlayerCreation) {
        Log::Debug("GameDirectorSystem: skipping player creation");
        co_return;
    }
    const Entity player = co_await SpawnPlayer();
    playerLookup.SetActivePlayer(player);
    // Set last, because the intro reads the active player as soon as it starts.
    done = true;
}

Task<Entity> DirectorInitialState::SpawnPlayer() {
    const Vector3 start = battleConfiguration.StartingPos;
    // Off the mesh the start itself serves: a spawn at the sample's failure point would stand at the origin.
    const Vector3 ground = Navigation::NearestPoint(start, NavMeshHelper::NAV_MESH_MAX_SEARCH_DISTANCE).value_or(start);
    // The starting position's y serves as a height above the mesh: a mesh point at 2 and a start.y
    // of 0.5 put the hero at 2.5.
    const Vector3 position(ground.x, ground.y + start.y, ground.z);
    const Entity player = co_await entityFactory.CreatePlayer(
        statsCache.Player, Placement{position, battleConfiguration.StartingRotation});
    // The cast leaves null for a hero with another kind of visual, who then goes without ambience.
    if (auto* visual = As<PlayerVisualComponent>(player.TryGet<AVisualComponent>())) {
        visual->SetupAmbience(battleConfiguration.ProgressMode);
    }
    Log::Debug("Player spawns...");
    Director.uiBattle.PlayerSpawned();
    co_return player;
}

void DirectorInitialState::Update(IRunContext&, Entity, GameDirectorStateComponent& component) {
    // The switch is made here and not in the coroutine, so the state changes during a director
    // update, whenever the spawn happens to finish.
    if (done) Director.Switch<DirectorIntroState>(component);
}

void DirectorInitialState::OnTransitionOut(GameDirectorStateComponent&) {
    // Filled on the way out, when the hero has been created and registered as the active player.
    playerLookup.Progression().remainingGold = battleConfiguration.GoldCapPerStage;
}

// The intro.

DirectorIntroState::DirectorIntroState(GameDirectorSystem& director, IEntitySystemScheduler& scheduler,
                                       IUIBattle& uiBattle, IBattleConfiguration& battleConfiguration,
                                       IPlayerLookup& playerLookup)
    : ADirectorState(director),
      scheduler(scheduler),
      uiBattle(uiBattle),
      battleConfiguration(battleConfiguration),
      playerLookup(playerLookup) {
    // The result is ignored because the selector is optional: TryOfferBoost and RestoreBoost both
    // check it and do without a boost if it is missing.
    director.configurator.TryResolve(boostSelector);
}

void DirectorIntroState::OnTransitionIn(GameDirectorStateComponent&) {
    delay = INTRO_DELAY;
    const Entity player = playerLookup.Entity();
    Ref<IAnimationStateChangeQueue> animations;
    if (Director.configurator.TryResolve(animations)) animations->QueueChange(player, AnimationStates::WAVE);
    if (const auto* anchor = player.TryGet<HealthBarAnchorComponent>(); anchor && anchor->healthBar) {
        anchor->healthBar->Hide();
    }
    uiBattle.EnableJoystick(false);
    uiBattle.IntroStarted();
}

void DirectorIntroState::Update(IRunContext& context, Entity, GameDirectorStateComponent& component) {
    // Lets the part below run just once. While a boost offer is open this state stays active, and
    // without the check each further frame would start the waves again.
    if (delay <= 0) return;
    delay -= context.DeltaTime();
    if (delay > 0) return;

    const auto& activeStage = battleConfiguration.ActiveStage;
    // Counts finished sections of the stage, not entries in the wave list; without an active stage
    // the battle starts from 0.
    component.aggregatedWaveIndex = activeStage ? activeStage->WavesFinished : 0;
    const auto start = WaveIndexFromAggregated(battleConfiguration.Enemies->StageWaves, component.aggregatedWaveIndex);
    // No index means that more sections are finished than the list has pauses, so there is nothing
    // left to play and the battle is finalized without the minigame.
    if (!start) {
        component.skipMinigame = true;
        Log::Debug("[BattleWaveDebug] Restored battle - finish immediately");
        return Director.Switch<DirectorFinalizingState>(component);
    }
    Log::Debug(Format("[BattleWaveDebug] Initialized battle to wave {0}", *start + 1));
    component.currentStageWaveIndex = *start;
    // Only a fresh battle gets the offer, and then the offer's callback starts the first wave. A
    // resumed battle gets back the boost chosen earlier.
    if (*start == -1) {
        if (TryOfferBoost(component)) return;
    } else {
        RestoreBoost();
    }
    Director.SwitchToNextWave(component);
}

// Returns true when the offer has been shown and its callback has taken over the switch to the
// first wave; the caller must not switch as well. False means that nothing was shown.
bool DirectorIntroState::TryOfferBoost(GameDirectorStateComponent& component) {
    const auto& boost = battleConfiguration.PreBattleBoost;
    if (!boost || !boostSelector || boost->AdActivity.DefinitionId == 0) return false;
    if (!IsBoostUnlocked() || !CanGetBoost(*boost)) return false;
    const Ref<GameDirectorStateComponent> held(&component);
    GameDirectorSystem& director = Director;
    // The callback captures the director and a counted reference to the component, not this state,
    // so it does not depend on the state object when the player answers.
    uiBattle.TriggerPreBattleBoost(boost, boostSelector, [&director, held] { director.SwitchToNextWave(*held); });
    return true;
}

bool DirectorIntroState::CanGetBoost(const PreBattleBoostDefinition& boost) {
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    if (!ads) return false;
    const auto activity = ads->GetAdsActivityByDefinition(boost.AdActivity);
    const bool available = ads->IsAdAvailable(boost.AdActivity.DefinitionId);
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const bool adFree = profile && profile->IsAdFree();
    // The global limits matter only to players who would watch the ad. An ad-free profile needs
    // just availability, and a missing profile manager counts as not ad-free.
    if (available && !adFree) return ads->IsGlobalRvAdLimitsSatisfied(activity);
    return available;
}

bool DirectorIntroState::IsBoostUnlocked() {
    const auto unlocks = CommonLocator::TryGet<IFeatureUnlockManager>();
    UnlockableEnum feature;
    feature.Unlockable = Unlockable::PreBattleBoost;
    // Without an unlock manager the feature counts as locked, so no boost is offered.
    return unlocks && unlocks->IsFeatureUnlocked(feature);
}

void DirectorIntroState::RestoreBoost() const {
    // An id of 0 means that no boost was taken. If the selector, the content or the ability cannot
    // be found, the battle simply goes on without it.
    const int64_t boostId = playerLookup.Stats()->InitialStats.PreBattleBoostAbility;
    if (boostId == 0 || !boostSelector) return;
    Ref<IVersionContent> content;
    if (!InstanceProvider::TryGet(content)) return;
    Ref<IAbilityDefinition> ability;
    if (content->TryGet(boostId, ability)) boostSelector->SelectBoost(ability);
}

void DirectorIntroState::OnTransitionOut(GameDirectorStateComponent&) {
    // Releases the pause that DirectorInitialState set on entry, not one of this state's own.
    PauseProgression(scheduler, false);
    if (const auto* anchor = playerLookup.Entity().TryGet<HealthBarAnchorComponent>(); anchor && anchor->healthBar) {
        anchor->healthBar->Show();
    }
    uiBattle.EnableJoystick(true);
    // Called last, so listeners find progression, health bar and joystick already restored; an
    // empty callback is passed over.
    if (Director.OnInternalGameStarted) Director.OnInternalGameStarted();
}

// Finds the pause that closes the given number of finished sections. For wave, pause, wave, wave,
// pause, a count of 1 gives index 1, 2 gives index 4 and 3 gives none; 0 or less gives -1, before
// the first entry.
std::optional<int32_t> DirectorIntroState::WaveIndexFromAggregated(const std::vector<Ref<IStageWave>>& waves,
                                                                   int32_t aggregatedWaves) {
    if (aggregatedWaves <= 0) return -1;
    int32_t pausesSeen = 0;
    for (size_t i = 0; i < waves.size(); ++i) {
        // The counter goes up only for pauses, as the right side of && is not evaluated for other
        // waves.
        if (Is<WaveDefinitionPause>(waves[i]) && ++pausesSeen == aggregatedWaves) return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

// The minigame states.

void DirectorMinigameState::OnTransitionIn(GameDirectorStateComponent& component) {
    uiBattle.FinalizeAndSwitchToMinigame(Director.CreateGameOverEvent(true, component));
}

DirectorStageMinigamePostInitialState::DirectorStageMinigamePostInitialState(
    GameDirectorSystem& director, IBossFightManager& bossFightManager, IPlayerLookup& playerLookup, IUIBattle&,
    IStatsCache&, IBattleConfiguration& battleConfig, IEntitySystemScheduler& scheduler,
    IRandomProvider& randomProvider)
    : ADirectorRegularStateOf(director, bossFightManager, playerLookup, randomProvider),
      battleConfig(battleConfig),
      scheduler(scheduler) {}

void DirectorStageMinigamePostInitialState::OnTransitionIn(GameDirectorStateComponent& component) {
    PauseProgression(scheduler, true);
    const auto wave = As<StageMinigameWaveDefinition>(Director.GetCurrentWave(component));
    if (wave) {
        ProgressionStateComponent& progression = playerLookup.Progression();
        const auto& levels = battleConfig.XpTable->XpToNextLevel;
        // Negative levels are raised to 0 before the cast, which would otherwise turn them into a
        // huge count, and the table's length caps the rest.
        const auto count = std::min(levels.size(), static_cast<size_t>(std::max(0, wave->InitialLevel)));
        float xp = 0;
        // Adds up the cost of each level gained: with 10, 20 and 30 in the table, an InitialLevel
        // of 2 gives 30 experience.
        for (size_t i = 0; i < count; ++i) xp += static_cast<float>(levels[i]);
        progression.xpToAdd = xp;
        progression.evolutionsChoicesToAdd = wave->InitialEvolutionsCount;
        progression.passiveAbilitiesToAdd = wave->InitialPassivesCount;
    }
    battleConfig.GoldRushGoldCap = battleConfig.GoldCapPerStage;
    // Must stay last, since it leaves this state: the head start and the gold cap have to be in
    // place before the next wave begins.
    Director.SwitchToNextWave(component);
}

void DirectorStageMinigamePostInitialState::OnTransitionOut(GameDirectorStateComponent&) {
    // Pairs with the pause on entry; without it experience would stay frozen in the waves that
    // follow.
    PauseProgression(scheduler, false);
}

}  // namespace Tarnwick
