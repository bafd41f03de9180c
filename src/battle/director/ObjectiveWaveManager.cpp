/*
 * Runs an objective wave from its first trigger actions to its clean-up. StartWave listens to the
 * list of objective components and then fires the spawning actions; an objective that joins the
 * list is set up by InitializeObjective, and one that leaves it makes WaitForObjectivesCompleted
 * count the visible ones left. At none left the finishing actions run, and EndObjectiveWave clears
 * the rest after a delay.
 */
#include "battle/director/WaveManagers.h"
#include "battle/factories/TriggerActionFactory.h"
#include "battle/hud/ObjectivesOverrideUIModule.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/UnitStrategies.h"
#include "battle/visuals/AVisualComponent.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Tarnwick {

namespace {

// Accepts an empty or deleted entity, because EndObjectiveWave calls it after a wait in which the
// entities may have gone.
void SetVisualActive(Entity entity, bool active) {
    if (entity.IsNone() || !entity.Exists()) return;
    if (const auto* visual = entity.TryGet<AVisualComponent>()) {
        visual->GetSceneObject()->SetActive(active);
    }
}

}  // namespace

ObjectiveWaveManager::ObjectiveWaveManager(IUIBattle& uiBattle, IEntityManager& entityManager,
                                           IPlayerLookup& playerLookup, IBattleConfiguration& battleConfig,
                                           ITriggerActionFactory& triggerActionFactory)
    : uiBattle(uiBattle),
      entityManager(entityManager),
      playerLookup(playerLookup),
      battleConfig(battleConfig),
      triggerActionFactory(triggerActionFactory),
      objectiveComponentList(entityManager.GetListFor<ObjectiveComponent>()),
      uiModule(uiBattle.GetModule<ObjectivesOverrideUIModule>()) {}

void ObjectiveWaveManager::StartWave(Ref<ObjectiveWaveDefinition> waveDefinition) {
    definition = std::move(waveDefinition);
    TotalVisibleObjectives = 0;
    isWaveInProgress = true;
    // Removing before adding keeps each handler attached once, even when an earlier wave has left
    // one behind; attached twice, an objective would take two sliders.
    objectiveComponentList.OnRemoved.Remove(this, &ObjectiveWaveManager::WaitForObjectivesCompleted);
    objectiveComponentList.OnAdded.Remove(this, &ObjectiveWaveManager::InitializeObjective);
    objectiveComponentList.OnRemoved.Add(this, &ObjectiveWaveManager::WaitForObjectivesCompleted);
    objectiveComponentList.OnAdded.Add(this, &ObjectiveWaveManager::InitializeObjective);
    uiBattle.StartObjectiveWave();
    if (uiModule) {
        uiModule->SetObjectivesCount(0, 0);
        uiModule->OnWaveStart();
    }
    objectiveSliders.clear();
    specialObjects.clear();
    // Fired last, because an objective that the actions create needs the listeners, the zeroed
    // total and the empty slider map. No entity goes in, so drops come out at the hero's position.
    TriggerWaveAction(Entity(), definition->SpawnObjectiveAction);
}

void ObjectiveWaveManager::TriggerWaveAction(Entity entity, const std::vector<Ref<ITriggerAction>>& actions) {
    const Vector3 player = playerLookup.Position();
    for (Ref<ITriggerAction> trigger : actions) {
        // A wave's drops come out in one batch. The definition is the stage's, so the change goes on a copy.
        if (const auto drop = As<TriggerDrop>(trigger); drop && !drop->SingleDrop) {
            const auto single = ShallowClone(drop);
            single->SingleDrop = true;
            trigger = single;
        }
        const ObjectiveTriggerAction action = triggerActionFactory.CreateObjectiveTriggerAction(trigger);
        const auto* placement = entity.IsNone() ? nullptr : entity.TryGet<PlacementComponent>();
        const Vector3 dropAt = placement ? placement->position : player;
        action(entity, {{dropAt, Vector3::Forward}, {player, Vector3::Forward}, {Vector3::Zero, Vector3::Forward}});
    }
}

// Counted from the live list each time. Hidden objectives are left out, so they do not hold the
// wave open.
int32_t ObjectiveWaveManager::GetTotalActiveVisibleObjectives() const {
    int32_t count = 0;
    for (const auto& objective : objectiveComponentList.Values()) count += objective.stats->HideInHUD ? 0 : 1;
    return count;
}

// What is done is the total less what is still active: with three seen so far and one left, the
// HUD gets 2 of 3.
void ObjectiveWaveManager::ShowCount() {
    if (uiModule)
        uiModule->SetObjectivesCount(TotalVisibleObjectives - GetTotalActiveVisibleObjectives(),
                                     TotalVisibleObjectives);
}

void ObjectiveWaveManager::InitializeObjective(Entity entity) {
    entity.AddOrReplace(CameraVisibilityComponent{CameraVisibilityComponent::EntityType::Objective});
    const ObjectiveComponent& objective = entity.Get<ObjectiveComponent>();
    const Ref<ObjectiveStats> stats = objective.stats;
    if (!stats->HideInHUD) {
        // The right side is evaluated first, so the size is the one before the insertion: the
        // first objective gets 0 and the second 1, the same numbers that the running total gives
        // below.
        objectiveSliders[stats] = static_cast<int32_t>(objectiveSliders.size());
        const int32_t slider = TotalVisibleObjectives++;
        ShowCount();
        if (uiModule) uiModule->SetupObjectiveSlider(slider, stats->ObjectiveDefinition);
    }
    SetVisualActive(entity, true);
    // An id of -1 means that the objective has no special object. One that exists is remembered,
    // so that EndObjectiveWave can hide it again.
    if (stats->SpecialObjectEntityId != -1) {
        const Entity special = entityManager.GetEntity(stats->SpecialObjectEntityId);
        if (!special.IsNone() && special.Exists()) {
            SetVisualActive(special, true);
            specialObjects.push_back(special);
        }
    }
    objective.logic->Start();
    if (const auto collecting = As<CollectingObjectiveCondition>(stats->ObjectiveCondition); collecting && uiModule) {
        const int64_t drop = collecting->Drop.DefinitionId;
        std::optional<int32_t> maximum;
        // Without an entry for this drop the maximum stays empty.
        if (const auto* capacity = battleConfig.ObjectiveDropsCarryCapacity.Find(drop)) maximum = *capacity;
        uiModule->ShowHeldDrop(collecting->Drop.Get(), maximum);
        // The hero may already hold some of this drop, since the amounts are cleared only when a
        // wave ends.
        const auto* held = playerLookup.Progression().objectiveDrops.Find(drop);
        uiModule->SetHeldDropAmount(drop, held ? *held : 0);
    }
}

void ObjectiveWaveManager::UpdateObjectiveProgress(const ObjectiveComponent& objective) {
    // A hidden objective was given no slider, so its progress is passed over here.
    const auto* slider = objectiveSliders.Find(objective.stats);
    if (slider && uiModule) {
        uiModule->SetObjectiveProgress(*slider, objective.stats->ObjectiveCondition, objective.stats->Progress);
    }
}

void ObjectiveWaveManager::WaitForObjectivesCompleted(Entity entity) {
    ShowCount();
    if (GetTotalActiveVisibleObjectives() == 0) TriggerObjectivesFinishedAction(entity);
}

void ObjectiveWaveManager::TriggerObjectivesFinishedAction(Entity entity) {
    // Detached first, because EndObjectiveWave removes the objectives that remain, and each
    // removal would otherwise come back here and finish the wave again.
    objectiveComponentList.OnRemoved.Remove(this, &ObjectiveWaveManager::WaitForObjectivesCompleted);
    if (definition) TriggerWaveAction(entity, definition->TriggerAction);
    EndObjectiveWave(true);
}

Task<> ObjectiveWaveManager::EndObjectiveWave(bool delayed) {
    if (delayed) co_await ScaledDelayMs(1000);
    isWaveInProgress = false;
    uiBattle.EndObjectiveWave();
    std::vector<Entity> remaining;
    // The entities are collected before the loop below, which takes components out of the very
    // list that is read here.
    for (const int32_t id : objectiveComponentList.EntityIds()) remaining.push_back(entityManager.GetEntity(id));
    for (const Entity objective : remaining) {
        if (objective.IsNone()) continue;
        if (const auto* component = objective.TryGet<ObjectiveComponent>()) component->logic->Finish();
        objective.TryRemove<ObjectiveComponent>();
    }
    // The visuals outlast the components by one scaled second and are hidden only then.
    co_await ScaledDelayMs(1000);
    for (const Entity objective : remaining) SetVisualActive(objective, false);
    for (const Entity special : specialObjects) SetVisualActive(special, false);
    playerLookup.Progression().objectiveDrops.clear();
    objectiveComponentList.OnAdded.Remove(this, &ObjectiveWaveManager::InitializeObjective);
}

}  // namespace Tarnwick
