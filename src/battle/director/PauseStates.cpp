/*
 * Carries the battle from a finished wave to the next one. The pre-pause state works through a
 * small machine, counting the demons left and then pulling in the loot, and its NextStep names the
 * state that follows. The pause state opens the window, stops the session and moves on once the
 * resume event has come. The objective states go past the counting and show a message with a
 * preview of the tasks. States are kept and entered again, so what a visit subscribes to or
 * changes has to be undone or reset.
 */
#include <algorithm>
#include <tuple>

#include "battle/behaviours/UnitTools.h"
#include "battle/combat/DropResolver.h"
#include "battle/director/DirectorStates.h"
#include "battle/director/WaveManagers.h"
#include "battle/hud/ObjectivesOverrideUIModule.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleEventController.h"
#include "battle/model/IUIBattle.h"
#include "battle/session/IBattleSession.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "battle/world/Targeting.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"

namespace Tarnwick {

// Before the pause.

DirectorPrePauseState::DirectorPrePauseState(GameDirectorSystem& director, IEntityManager& entityManager,
                                             TargetingMatrix& targetingMatrix, IPlayerLookup& playerLookup,
                                             IBattleConfiguration& battleConfiguration)
    : ADirectorState(director),
      entityManager(entityManager),
      targetingMatrix(targetingMatrix),
      playerLookup(playerLookup),
      battleConfiguration(battleConfiguration),
      collectingDropList(entityManager.GetListFor<CollectingDropComponent>()),
      lyingDropList(entityManager.GetListFor<LyingDropComponent>()),
      placements(entityManager.GetListFor<PlacementComponent>()) {
    // Both services are optional, and the methods below test for them before use, so a battle
    // without drops still gets through the pause.
    director.configurator.TryResolve(dropResolver);
    director.configurator.TryResolve(dropSyphoningSystem);
    // Room for as many demons as the field holds, so that the wait's frames take none as more of them are left.
    if (battleConfiguration.Enemies) demonsLeft.reserve(std::max(battleConfiguration.Enemies->MaxEnemies, 0));
}

// A kept state is used for several visits, so what the last one left is reset here. The room of
// demonsLeft is kept on purpose; PointArrowsAtDemonsLeft empties it before filling it.
void DirectorPrePauseState::BeginVisit() {
    state = PrePauseState::TriggerCount;
    delay = 0;
    enemyCount = 0;
    enemyCountQuery.reset();
    lootCount = 0;
    lootCountQuery.reset();
    lootToCollect.clear();
}

void DirectorPrePauseState::OnTransitionIn(GameDirectorStateComponent& component) {
    // What still waits to spawn is dropped, so that no late arrival keeps the kill count from
    // reaching zero.
    component.enemiesToSpawn.clear();
    component.spawnerEnemiesToSpawn.clear();
    enemyCountQuery.emplace(entityManager);
    lootCountQuery.emplace(entityManager);
    state = PrePauseState::TriggerCount;
}

// Counts the entities that have both enemy behaviour and health, so a demon that has lost its
// health component no longer counts. The result also stays in enemyCount, which Update reads after
// the call.
int32_t DirectorPrePauseState::KillCounting() {
    enemyCount = 0;
    enemyCountQuery->Run([this](int32_t, EnemyBehaviourComponent&, HealthComponent&) { ++enemyCount; });
    return enemyCount;
}

void DirectorPrePauseState::PointArrowsAtDemonsLeft() {
    const Entity player = playerLookup.Entity();
    auto* visual = player.Exists() ? player.TryGet<AVisualComponent>() : nullptr;
    Ref<IVFXPlayer> arrows;
    // Without a visual, or without this effect on it, the wait goes on with no arrows.
    if (!visual || !visual->TryGetEffect(EffectsKeys::ARROWS_TO_TARGET_EFFECT, arrows)) return;
    const Vector3 hero = playerLookup.Position();
    demonsLeft.clear();
    enemyCountQuery->Run([this](int32_t id, EnemyBehaviourComponent&, HealthComponent&) {
        // A demon without a placement still counts towards the kills but gets no arrow.
        if (const auto* placement = placements.Find(id)) demonsLeft.push_back(placement->position);
    });
    // The nearest first, and of those as near the one at the lesser place: an order that a plain sort gives with no
    // buffer, where a sort that kept the order of equals took one from the heap every frame of the wait.
    std::ranges::sort(demonsLeft, [hero](Vector3 one, Vector3 other) {
        // Squared distances sort like the distances themselves. With the hero at the origin,
        // demons at (3, 4, 0) and (0, 5, 0) both give 25, so the lesser x decides and the second
        // comes first.
        const float near = Vector3::DistanceSquared(hero, one);
        const float otherNear = Vector3::DistanceSquared(hero, other);
        // Compared exactly, because a tolerance would make near-equal distances inconsistent and
        // break the strict order that the sort requires.
        if (near != otherNear) return near < otherNear;
        return std::tie(one.x, one.y, one.z) < std::tie(other.x, other.y, other.z);
    });
    // Lent to the effect and taken back, so that its room serves the next frame.
    EffectParameter targets = std::move(demonsLeft);
    arrows->StartAnimation(targets);
    // This needs the effect to leave the vector in the parameter: std::get throws when another
    // alternative is held.
    demonsLeft = std::move(std::get<std::vector<Vector3>>(targets));
}

// Called when the last demon falls and again from OnTransitionOut, so that a visit cut short
// during the count also loses its arrows.
void DirectorPrePauseState::PutArrowsAway() const {
    const Entity player = playerLookup.Entity();
    auto* visual = player.Exists() ? player.TryGet<AVisualComponent>() : nullptr;
    if (visual) visual->StopEffect(EffectsKeys::ARROWS_TO_TARGET_EFFECT);
}

// Counts the drops in flight, not those lying. CollectLoot runs just before it and has by then
// turned the lying ones that matter into flying ones.
int32_t DirectorPrePauseState::LootCounting() {
    lootCount = 0;
    lootCountQuery->Run([this](int32_t, CollectingDropComponent&) { ++lootCount; });
    return lootCount;
}

void DirectorPrePauseState::Update(IRunContext& context, Entity, GameDirectorStateComponent& component) {
    // The frame that uses up the delay still returns, and the next step waits for the frame after.
    // With 0.1 left and a frame of 0.2 the delay becomes -0.1, and the surplus is not carried
    // over.
    if (delay > 0) {
        delay -= context.DeltaTime();
        return;
    }
    IUIBattle& uiBattle = Director.uiBattle;
    switch (state) {
        case PrePauseState::TriggerCount:
            // With no demon left there is no countdown and no berserk, and the loot is started on
            // the next frame.
            if (KillCounting() == 0) {
                state = PrePauseState::TriggerLoot;
                return;
            }
            uiBattle.StartPauseKillCountdown(enemyCount);
            TurnOnBerserkMode(true);
            PointArrowsAtDemonsLeft();
            state = PrePauseState::CountingKills;
            return;
        case PrePauseState::CountingKills:
            uiBattle.UpdatePauseKillCount(KillCounting());
            // Aimed again each frame, since both the hero and the demons move and the nearest one
            // can change.
            if (enemyCount != 0) return PointArrowsAtDemonsLeft();
            PutArrowsAway();
            uiBattle.FinishKillCount();
            TurnOnBerserkMode(false);
            state = PrePauseState::TriggerLoot;
            delay = WAVE_FINISHED_DELAY;
            return;
        case PrePauseState::TriggerLoot:
            // What normally flies in over the collection duration arrives within the pause's.
            if (dropSyphoningSystem) {
                // With a normal duration of 2 and a pause duration of 0.5 the factor is 4.
                // OnTransitionOut puts it back to 1.
                dropSyphoningSystem->SyphoningSpeedMultiplier =
                    battleConfiguration.DropCollectionDuration / battleConfiguration.WavePauseCollectionDuration;
            }
            CollectLoot();
            state = PrePauseState::CountingLoot;
            AttachXpPoolDump(true);
            return;
        case PrePauseState::CountingLoot:
            // Repeated each frame, so that a drop which comes to lie after the first sweep is
            // pulled in too and counted below.
            CollectLoot();
            // Both have to be clear: nothing is in flight any more, and the progression has worked
            // off what arrived. Leaving earlier could open the window over a level-up or a chest
            // still to come.
            if (LootCounting() != 0 || IsPendingLootProcessing()) return;
            state = PrePauseState::Exiting;
            delay = LOOT_FINISHED_DELAY;
            // If no experience drop came in, the pool keeps what it holds.
            AttachXpPoolDump(false);
            return;
        case PrePauseState::Exiting:
            // Set before NextStep, which switches the director to another state, so that a further
            // Update of this one does nothing.
            state = PrePauseState::Disabled;
            NextStep(component);
            return;
        case PrePauseState::Disabled: return;
    }
}

void DirectorPrePauseState::CollectLoot() {
    lootToCollect.clear();
    // The drops are copied out first, because the loop removes the component that keeps them in
    // this list. The buffer is a member, so its room serves the following frames.
    for (const int32_t id : lyingDropList.EntityIds()) lootToCollect.push_back(entityManager.GetEntity(id));
    for (const Entity drop : lootToCollect) {
        if (drop.IsNone() || !drop.Has<PlacementComponent>()) continue;
        const LyingDropComponent lying = drop.Get<LyingDropComponent>();
        // Power-ups stay where they lie. LootCounting looks only at drops in flight, so they do
        // not hold the pause open.
        if (PowerUpsUtils::ToPowerUpType(lying.dropType)) continue;
        // What an objective asked for is of no use once its wave is over, and a drop that the hero cannot carry
        // would bounce off the hero for good and hold the pause open.
        if (lying.dropType == DropType::HealthDrop || lying.dropType == DropType::ObjectiveDrop) {
            drop.MarkForDeletion();
            continue;
        }
        // The new component takes the spot where the drop lay, and it is added before the lying
        // one goes.
        drop.Add(CollectingDropComponent::From(lying, drop.Get<PlacementComponent>().position));
        UnitTools::RemoveSafely<LyingDropComponent>(drop);
    }
    targetingMatrix.IsChangeInCollectables = true;
}

// Tells whether collected loot is still waiting to be worked into the progression, which the
// flying drops alone do not show.
bool DirectorPrePauseState::IsPendingLootProcessing() const {
    const ProgressionStateComponent& progression = playerLookup.Progression();
    // At the highest level the progression takes no more experience and opens no more chests: only kills and gold
    // are still to come.
    const bool atMaxLevel = battleConfiguration.XpTable && progression.level == battleConfiguration.XpTable->MaxLevel;
    // Asked before the level, because kills and gold are worked off at the highest level as well.
    if (progression.killsToAdd > 0 || progression.goldToAdd > 0) return true;
    if (atMaxLevel) return false;
    // Experience that already reaches the threshold counts as pending too: 120 with 100 needed
    // means that a level-up is due, even when xpToAdd is zero.
    return progression.xpToAdd > 0 || progression.xp >= static_cast<float>(progression.xpToNextLevel) ||
           progression.eliteAbilitiesToAdd > 0;
}

void DirectorPrePauseState::AttachXpPoolDump(bool attached) {
    // The experience that the pool kept back during the waves comes with the first experience drop of the loot; a
    // battle without drops to fly in takes it at once.
    if (!dropSyphoningSystem) return attached ? XpPoolDump() : void();
    auto& onXpDrop = dropSyphoningSystem->OnXpDrop;
    // Removed first in both cases, so that attaching twice still leaves one subscription.
    onXpDrop.Remove(this, &DirectorPrePauseState::XpPoolDump);
    if (attached) onXpDrop.Add(this, &DirectorPrePauseState::XpPoolDump);
}

void DirectorPrePauseState::XpPoolDump() {
    if (!dropResolver) return;
    const Ref<DropPoolTracker> pool = dropResolver->XpPoolTracker();
    // The handler stays attached while loot flies in, so it can be called for several drops; after
    // the first the pool is empty, and the later calls end here.
    if (!pool || pool->IsEmpty()) return;
    ProgressionStateComponent& progression = playerLookup.Progression();
    // The multiplier is applied as the pool is emptied: 40 held back at a multiplier of 1.5 add
    // 60.
    progression.xp += pool->DumpAndClear() * playerLookup.Stats()->XpGainMultiplier;
}

// The flag in the stats makes repeated calls harmless, since a second call with the same value
// changes nothing. Turning it off divides by the same factors instead of restoring saved values,
// so changes that others made to the stats in between survive. The factors must be other than zero
// and the same at both ends.
void DirectorPrePauseState::TurnOnBerserkMode(bool on) const {
    PlayerStats& stats = *playerLookup.Stats();
    const float attack = battleConfiguration.BerserkAttackMultiplier;
    const float speed = battleConfiguration.BerserkAttackSpeedMultiplier;
    if (on && !stats.BerserkOn) {
        stats.BerserkOn = true;
        stats.DynamicAttackMultiplier *= attack;
        stats.AttackSpeed *= speed;
        // Duration moves against speed: with a factor of 2, a speed of 1.5 becomes 3 and a
        // duration of 0.6 becomes 0.3.
        stats.AttackDuration /= speed;
    } else if (!on && stats.BerserkOn) {
        stats.BerserkOn = false;
        stats.DynamicAttackMultiplier /= attack;
        stats.AttackSpeed /= speed;
        stats.AttackDuration *= speed;
    }
}

void DirectorPrePauseState::NextStep(GameDirectorStateComponent& component) {
    // The mark has to be set before the pause, because the pause state reads it on its way out to
    // choose the gold cap and the gold pool.
    if (component.eligibleAfterBattle) component.afterBattle = true;
    Director.Switch<DirectorPauseState>(component);
}

// Undoes what a visit may have left on, whichever step it had reached: the arrows, the experience
// listener and the faster collection.
void DirectorPrePauseState::OnTransitionOut(GameDirectorStateComponent& component) {
    // Emptied a second time, so that nothing queued for the spawners during the visit reaches the
    // next wave.
    component.spawnerEnemiesToSpawn.clear();
    PutArrowsAway();
    if (dropSyphoningSystem) {
        dropSyphoningSystem->OnXpDrop.Remove(this, &DirectorPrePauseState::XpPoolDump);
        dropSyphoningSystem->SyphoningSpeedMultiplier = 1;
    }
    // Collected before any is marked, so that the walk over the list is finished when the
    // deletions begin. All projectiles go, whoever fired them.
    std::vector<Entity> projectiles;
    for (const int32_t id : entityManager.GetListFor<ProjectileComponent>().EntityIds()) {
        projectiles.push_back(entityManager.GetEntity(id));
    }
    for (const Entity projectile : projectiles) {
        if (!projectile.IsNone()) projectile.MarkForDeletion();
    }
}

void DirectorFinalizingState::NextStep(GameDirectorStateComponent& component) {
    // The victory is called here when no minigame is set up or when it is to be skipped; otherwise
    // the battle goes on in another state.
    if (!Director.battleConfiguration.EndMinigameSettings || component.skipMinigame) {
        return Director.CallGameOver(true, component);
    }
    // The between-wave window needs a living hero; a dead one goes straight to the minigame, which does not.
    if (!Director.playerLookup.Entity().Has<HealthComponent>())
        return Director.Switch<DirectorMinigameState>(component);
    Director.Switch<DirectorPrePauseState>(component);
}

// The between-wave window.

DirectorPauseState::DirectorPauseState(GameDirectorSystem& director, IBattleEvents& battleEvents,
                                       IEntityManager& entityManager, IBattleSession& battleSession,
                                       IUIBattle& uiBattle)
    : ADirectorState(director),
      battleEvents(battleEvents),
      entityManager(entityManager),
      battleSession(battleSession),
      uiBattle(uiBattle) {
    // Built with the state, ahead of the moment that needs it, and only for a battle that ends in
    // a gold rush.
    if (director.battleConfiguration.GoldRushOnEnd)
        goldRushPool.emplace(director.battleConfiguration.GoldRushGoldDropSettings);
}

// Gives out the prepared pool once; a later call, or one in a battle that prepared none, builds a
// fresh pool from the same settings.
DropPoolState DirectorPauseState::TakeGoldRushPool() {
    if (!goldRushPool) return DropPoolState(Director.battleConfiguration.GoldRushGoldDropSettings);
    DropPoolState pool = std::move(*goldRushPool);
    // An optional that has been moved from still counts as filled, so without the reset the next
    // call would hand out the emptied pool.
    goldRushPool.reset();
    return pool;
}

void DirectorPauseState::OnTransitionIn(GameDirectorStateComponent& component) {
    battleEvents.OnWavePauseResumed.Add(this, &DirectorPauseState::Resume);
    battleEvents.OnWavePauseHeal.Add(this, &DirectorPauseState::HealPlayerEntities);
    // Raised before the summary is filled, so the window gets the new number: 2 before the pause
    // is shown as 3.
    ++component.aggregatedWaveIndex;

    const Entity player = Director.playerLookup.Entity();
    const ProgressionStateComponent& progression = Director.playerLookup.Progression();
    WavePauseSummary summary;
    summary.WaveIndex = component.aggregatedWaveIndex;
    // A hero without health leaves the two health fields of the summary at their defaults.
    if (const auto* health = player.TryGet<HealthComponent>()) {
        summary.PlayerHealth = health->health;
        summary.PlayerMaxHealth = health->maxHealth;
    }
    summary.PlayerLevel = progression.level;
    for (const auto& [tree, level] : progression.abilities) summary.UnlockedAbilities[tree->Id] = level;
    summary.EnemyKills = progression.enemyKillStats;
    summary.CurrencyCollected = progression.additionalCurrencies;
    for (const auto& [tree, applied] : progression.appliedAbilities)
        summary.AdvancedUnlockedAbilities[tree->Id] = applied;
    summary.PreBattleBoostAbility = progression.preBattleBoost ? progression.preBattleBoost->Id : 0;
    uiBattle.TriggerWavePause(std::move(summary));
    battleSession.SetPaused(true);
    uiBattle.EnableJoystick(false);
}

// Only notes that the player goes on; the switch waits for Update, so the director does not change
// its state inside the event. The unpausing is a task, which is handed to the caller's processor.
void DirectorPauseState::Resume(IAsyncTaskProcessor& processor) {
    processor.AddAsyncTask(battleSession.SetPaused(false));
    done = true;
}

void DirectorPauseState::HealPlayerEntities(IAsyncTaskProcessor&) {
    const Entity player = Director.playerLookup.Entity();
    auto* health = player.TryGet<HealthComponent>();
    // Without health on the hero the whole heal is dropped, for the minions as well.
    if (!health) return;
    health->health = health->maxHealth;
    auto* playerVisual = As<PlayerVisualComponent>(player.TryGet<AVisualComponent>());
    const auto effects = playerVisual ? playerVisual->GetComponent<PlayerEffectsPlayer>() : nullptr;
    if (effects) {
        effects->PlayHealing();
    } else {
        Log::Warning("There are no effects on player.");
    }
    QueryView<MinionBehaviourComponent, HealthComponent>(entityManager)
        .Run([](int32_t, MinionBehaviourComponent&, HealthComponent& minionHealth) {
            minionHealth.health = minionHealth.maxHealth;
        });
    // A query of its own, because a minion with a resurrection component need not have health and
    // the one above could pass it by.
    QueryView<MinionBehaviourComponent, ResurrectionComponent>(entityManager)
        .Run(
            [](int32_t, MinionBehaviourComponent&, ResurrectionComponent& resurrection) { resurrection.duration = 0; });
    uiBattle.PlayerHealed(static_cast<float>(health->health), static_cast<float>(health->maxHealth));
}

void DirectorPauseState::Update(IRunContext&, Entity, GameDirectorStateComponent& component) {
    if (done) Director.SwitchToNextWave(component);
}

void DirectorPauseState::OnTransitionOut(GameDirectorStateComponent& component) {
    battleEvents.OnWavePauseResumed.Remove(this, &DirectorPauseState::Resume);
    battleEvents.OnWavePauseHeal.Remove(this, &DirectorPauseState::HealPlayerEntities);
    ProgressionStateComponent& progression = Director.playerLookup.Progression();
    const IBattleConfiguration& configuration = Director.battleConfiguration;
    // The allowance is set anew after each pause, so gold left over from the waves before does not
    // add to it.
    progression.remainingGold = configuration.GoldCapPerStage;
    if (component.afterBattle) {
        // The gold rush's cap replaces the stage's: with 500 for the stage and 2000 for the rush,
        // the hero leaves with 2000.
        progression.remainingGold = configuration.GoldRushGoldCap;
        if (auto* pools = Director.playerLookup.Entity().TryGet<DropPoolsStateComponent>()) {
            // The pool is taken only when the hero has a place for it, so the prepared one is not
            // used up in vain.
            pools->goldPool = TakeGoldRushPool();
        }
    }
    uiBattle.EnableJoystick(true);
}

// The objective wave's way in.

void DirectorObjectivePrePauseState::OnTransitionIn(GameDirectorStateComponent& component) {
    DirectorPrePauseState::OnTransitionIn(component);
    // Has to follow the base call, which sets the first step. Starting at the exit makes the first
    // Update go straight to NextStep, with no kill count and no gathering of loot.
    state = PrePauseState::Exiting;
}

void DirectorObjectivePrePauseState::NextStep(GameDirectorStateComponent& component) {
    if (component.eligibleAfterBattle) component.afterBattle = true;
    Director.Switch<DirectorObjectiveMessageState>(component);
}

DirectorObjectiveMessageState::DirectorObjectiveMessageState(GameDirectorSystem& director, IUIBattle& uiBattle,
                                                             IBattleSession& battleSession)
    : ADirectorMessageState(director, uiBattle, battleSession),
      objectiveUiModule(uiBattle.GetModule<ObjectivesOverrideUIModule>()) {}

// Shows the tasks of the wave from its definition, before any objective entity exists. Sliders,
// counts and held drops are a preview at zero; ObjectiveWaveManager::StartWave sets the count
// afresh for the wave itself.
void DirectorObjectiveMessageState::Initialize(GameDirectorStateComponent& component) {
    const auto definition = As<ObjectiveWaveDefinition>(Director.GetCurrentWave(component));
    if (!definition) return Log::Error("Objective wave definition is null");
    Ref<IVersionContent> content;
    // Without the content there are no objectives to list, and the preview is a count of 0 of 0.
    InstanceProvider::TryGet(content);
    std::vector<Ref<IObjectiveDefinition>> objectives;
    if (content) objectives = ObjectiveWaveDefinitionExtensions::GetInitialObjectives(*definition, *content);
    if (uiModule) {
        uiModule->SetMessage(content ? ObjectiveWaveDefinitionExtensions::GetDescription(*definition, *content) : "");
        uiModule->SetImage(objectives.empty() ? std::string() : objectives.front()->FinishedIconKey.Asset2DKey);
    }
    // The wave's clock starts when the player goes on; until then it shows all the time that the task, or else the
    // wait for the guardians, gives.
    std::optional<ObjectiveWaveClock> clock;
    if (definition->IsTimeLimited) {
        // These stats are made from the definitions only to work out the clock, and they go when
        // this block ends.
        std::vector<Ref<ObjectiveStats>> initial;
        for (const auto& objective : objectives) initial.push_back(Make<ObjectiveStats>(objective));
        clock = ObjectiveWaveClock::Of(*definition, initial, 0, definition->Duration);
        // This goes to the battle HUD and not to the objectives module, so it comes before the
        // check that leaves when the module is absent.
        if (clock->shows == ObjectiveWaveClock::Shows::SecondsLeft) uiBattle.UpdateObjectiveTime(clock->secondsLeft);
    }
    if (!objectiveUiModule) return;
    objectiveUiModule->Show(true);
    objectiveUiModule->SetObjectivesCount(0, static_cast<int32_t>(objectives.size()));
    for (size_t k = 0; k < objectives.size(); ++k) {
        const auto index = static_cast<int32_t>(k);
        objectiveUiModule->SetupObjectiveSlider(index, objectives[k]);
        objectiveUiModule->SetObjectiveProgress(index, objectives[k]->Condition, 0);
        if (const auto collecting = As<CollectingObjectiveCondition>(objectives[k]->Condition)) {
            // The preview gives the required count as the maximum, while InitializeObjective gives
            // the hero's carrying capacity for that drop.
            objectiveUiModule->ShowHeldDrop(collecting->Drop.Get(), collecting->RequiredCount);
            objectiveUiModule->SetHeldDropAmount(collecting->Drop.DefinitionId, 0);
        }
    }
    // A wave without a time limit has no clock, and its counter is hidden.
    objectiveUiModule->ShowCounter(clock && clock->shows == ObjectiveWaveClock::Shows::SecondsLeft);
    objectiveUiModule->OnWaveStart();
}

void DirectorObjectiveMessageState::NextStep(GameDirectorStateComponent& component) {
    // This only ever raises the mark, so setting it again after the pre-pause has done so changes
    // nothing.
    if (component.eligibleAfterBattle) component.afterBattle = true;
    Director.Switch<DirectorObjectiveState>(component);
}

}  // namespace Tarnwick
