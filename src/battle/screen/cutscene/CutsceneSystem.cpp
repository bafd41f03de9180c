/*
 * Lets a timeline steer a running battle: preset objects placed in it become battle entities, and
 * single battle systems can be switched off and on. ConnectBattleSession has to come first,
 * because the spawns and switches work through the services it resolves. SelectTimeLine then
 * creates the timelines beneath this object, where TimelinePresetSpawns hides their presets and,
 * once enabled, passes them to the Add methods. Each Add method starts its Spawn coroutine without
 * waiting for it. DisconnectBattleSession destroys the timelines and drops the services.
 */
#include "battle/screen/cutscene/CutsceneSystem.h"

#include <cmath>

#include "battle/director/GameDirectorSystem.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/factories/TriggerActionFactory.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/StatsCache.h"
#include "battle/model/components/DropComponents.h"
#include "battle/model/stats/LootStats.h"
#include "battle/session/IBattleSession.h"
#include "battle/systems/CameraFollowingSystem.h"
#include "battle/systems/EnemyBehaviourSystem.h"
#include "battle/systems/MinionBehaviourSystem.h"
#include "battle/systems/PlayerBehaviourSystem.h"
#include "battle/visuals/ObjectiveVisuals.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/world/NavMeshHelper.h"
#include "ecs/ComponentList.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "ecs/IEntitySystemScheduler.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "platform/animation/Timeline.h"
#include "platform/assets/Assets.h"
#include "platform/math/Scalar.h"
#include "runtime/Errors.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

namespace {

// Keeps only the turn about the vertical axis, in degrees, so a preset that was tilted in the
// scene still spawns upright.
Vector3 YawOnly(const Transform& transform) {
    return {0, transform.GetRotation().EulerAngles().y, 0};
}

/// The factory reads a demon's orientation as the way it faces, not as Euler angles: the flat direction of the yaw.
Placement FacingItsYaw(Placement placement) {
    // The yaw is in degrees, while the sine and cosine take radians. A yaw of 0 gives (0, 0, 1)
    // and one of 90 gives about (1, 0, 0). It is read first because the next line overwrites the
    // orientation it comes from.
    const float yaw = placement.orientation.y * Math::DegToRad;
    placement.orientation = {std::sin(yaw), 0, std::cos(yaw)};
    return placement;
}

}  // namespace

void PlayerPreset::Describe(TypeBuilder<PlayerPreset> type) {
    type.Base<Component>().Fields(FIELD(playerDefinition), FIELD(playerWeaponDefinition));
}
void MinionPreset::Describe(TypeBuilder<MinionPreset> type) {
    type.Base<Component>().Fields(FIELD(minionDefinition));
}
void EnemyPreset::Describe(TypeBuilder<EnemyPreset> type) {
    type.Base<Component>().Fields(FIELD(enemyDefinition));
}
void DestructiblePreset::Describe(TypeBuilder<DestructiblePreset> type) {
    type.Base<Component>().Fields(FIELD(destructible));
}
void ObjectivePreset::Describe(TypeBuilder<ObjectivePreset> type) {
    type.Base<Component>().Fields(FIELD(objective));
}

// The system.

void CutsceneSystem::Describe(TypeBuilder<CutsceneSystem> type) {
    // No fields are listed: the system's state is set at run time by ConnectBattleSession and
    // SelectTimeLine.
    type.Base<Behaviour>();
}

// Most services are kept as plain pointers that the world goes on owning, so
// DisconnectBattleSession must run before the world is torn down. The spawn flag matters to
// objectives alone.
void CutsceneSystem::ConnectBattleSession(IConfigurator& world, IBattleSession& session, bool spawn) {
    configurator = &world;
    battleSession = &session;
    entityFactory = world.Resolve<IEntityFactory>().Get();
    statsCache = world.Resolve<IStatsCache>().Get();
    playerLookup = world.Resolve<IPlayerLookup>().Get();
    navMeshLocator = world.Resolve<INavMeshLocator>().Get();
    entityManager = world.Resolve<IEntityManager>().Get();
    battleConfig = world.Resolve<IBattleConfiguration>().Get();
    triggerActionFactory = world.Resolve<ITriggerActionFactory>();
    spawnObjectives = spawn;
}

void CutsceneSystem::DisconnectBattleSession() {
    for (const auto& timeline : selectedTimelines) {
        // An entry may be null by now if its timeline was destroyed elsewhere. Whatever still
        // hangs beneath a timeline goes with it, which is why SpawnPlayer detaches the hero.
        if (timeline) Quorvel::Destroy(timeline->GetSceneObject());
    }
    selectedTimelines.clear();
    configurator = nullptr;
    battleSession = nullptr;
    entityFactory = nullptr;
    statsCache = nullptr;
    playerLookup = nullptr;
    navMeshLocator = nullptr;
    entityManager = nullptr;
    battleConfig = nullptr;
    triggerActionFactory = nullptr;
}

// Adds to the current selection and stops at the first failure. With three names of which the
// second fails, the first stays selected and the third is not tried.
Task<> CutsceneSystem::SelectTimeLine(std::vector<std::string> assetNames) {
    for (const auto& name : assetNames) {
        // The instance is placed beneath this object, because TimelinePresetSpawns looks for the
        // system among its parents.
        const auto instance = Assets::Instantiate(name, GetTransform());
        if (!instance) {
            Log::Error("Could not instantiate the timeline asset " + name + "; selecting the timeline is aborted.");
            co_return;
        }
        const auto player = instance->GetComponent<TimelineDirector>();
        if (!player) {
            Log::Error("The timeline asset " + name + " has no timeline player; selecting the timeline is aborted.");
            // The instance is not in the list yet, so DisconnectBattleSession would not find it to
            // destroy it.
            Quorvel::Destroy(instance);
            co_return;
        }
        selectedTimelines.push_back(player);
    }
}

void CutsceneSystem::PlaySelectedTimeline() {
    for (const auto& timeline : selectedTimelines) {
        if (timeline) timeline->Play();
    }
}

// Moves the position to the nearest point of the navigation mesh, or keeps it as it is without a
// locator. The orientation is in Euler angles, which SpawnEnemies has to convert.
Placement CutsceneSystem::GetPlacement(const Ref<Transform>& transform) const {
    const Vector3 position = transform->GetPosition();
    return {navMeshLocator ? navMeshLocator->GetNearestNavMeshPosition(position) : position, YawOnly(*transform)};
}

void CutsceneSystem::AddPlayer(const Ref<PlayerPreset>& preset) {
    if (preset) SpawnPlayer(preset);
}

// The preset is taken by value, so that it stays referenced while the creation is awaited.
Task<> CutsceneSystem::SpawnPlayer(Ref<PlayerPreset> preset) {
    if (!IsConnected()) co_return;
    const auto player = preset->playerDefinition.Get();
    const auto weapon = preset->playerWeaponDefinition.Get();
    if (!player || !weapon) throw ArgumentException("A player preset needs a player and a weapon.");
    // The configuration's own definitions are replaced, not written to.
    battleConfig->PlayerDefinition = player;
    battleConfig->PlayerWeaponDefinition = weapon;
    // InitPlayer takes no arguments, so the new definitions must already be in the configuration.
    // The stats it leaves in the cache are used for the creation below.
    statsCache->InitPlayer();
    const auto visual = preset->GetSceneObject()->GetComponent<PlayerVisualComponent>();
    if (!visual) throw ArgumentException("A player preset needs a player visual.");
    const Entity hero = co_await entityFactory->CreatePlayerFromGameObject(visual, statsCache->Player,
                                                                           GetPlacement(preset->GetTransform()));
    // Only possible once the entity exists. SpawnMinions reads its owner from the same lookup.
    playerLookup->SetActivePlayer(hero);
    // It stays in the world when the timeline moves on.
    preset->GetTransform()->SetParent(nullptr);
}

void CutsceneSystem::AddMinions(const std::vector<Ref<MinionPreset>>& presets) {
    SpawnMinions(presets);
}

Task<> CutsceneSystem::SpawnMinions(std::vector<Ref<MinionPreset>> presets) {
    if (!IsConnected()) co_return;
    std::vector<Task<Entity>> spawns;
    // Read once before the loop, so all minions of this call belong to whoever is the active
    // player at this moment.
    const Entity owner = playerLookup->Entity();
    for (const auto& preset : presets) {
        const auto definition = preset ? preset->minionDefinition.Get() : nullptr;
        const auto visual = preset ? preset->GetSceneObject()->GetComponent<MinionVisualComponent>() : nullptr;
        if (!definition || !visual) continue;
        const int64_t family = definition->Family.DefinitionId;
        // The stats are shared by family: if two presets have the same family, the first one fills
        // the cache and the second reuses its stats, even when their definitions differ.
        if (!statsCache->MinionsByFamilyId.contains(family)) statsCache->InitMinion(*definition);
        const auto* stats = statsCache->MinionsByFamilyId.Find(family);
        if (!stats) continue;
        spawns.push_back(
            entityFactory->CreateMinionFromGameObject(visual, *stats, GetPlacement(visual->GetTransform()), owner));
    }
    // All creations are requested in the loop before the first one is awaited, so one slow minion
    // does not hold back the requests for the others.
    for (auto& spawn : spawns) co_await spawn;
}

void CutsceneSystem::AddEnemies(const std::vector<Ref<EnemyPreset>>& presets) {
    SpawnEnemies(presets);
}

Task<> CutsceneSystem::SpawnEnemies(std::vector<Ref<EnemyPreset>> presets) {
    if (!IsConnected()) co_return;
    std::vector<Task<Entity>> spawns;
    for (const auto& preset : presets) {
        const auto definition = preset ? preset->enemyDefinition.Get() : nullptr;
        const auto visual = preset ? preset->GetSceneObject()->GetComponent<EnemyVisualComponent>() : nullptr;
        // Unlike minion stats, enemy stats are not set up here. An enemy whose name is not in the
        // cache yet is skipped without an error. A found entry also proves that the definition is
        // set, so the next line need not test it.
        const auto* stats = definition ? statsCache->EnemiesByName.Find(definition->Name) : nullptr;
        if (!stats || !visual) continue;
        spawns.push_back(entityFactory->CreateEnemyFromGameObject(visual, *stats, 1, 1,
                                                                  FacingItsYaw(GetPlacement(visual->GetTransform()))));
    }
    for (auto& spawn : spawns) co_await spawn;
}

void CutsceneSystem::AddDummies(const std::vector<Ref<DestructiblePreset>>& presets) {
    SpawnDummies(presets);
}

Task<> CutsceneSystem::SpawnDummies(std::vector<Ref<DestructiblePreset>> presets) {
    if (!IsConnected()) co_return;
    std::vector<Task<Entity>> spawns;
    for (const auto& preset : presets) {
        const auto definition = preset ? preset->destructible.Get() : nullptr;
        const auto visual = preset ? preset->GetSceneObject()->GetComponent<DestructibleVisualComponent>() : nullptr;
        if (!definition || !visual) continue;
        // A dummy stands where it was put, off the navigation mesh if need be.
        const Placement placement{visual->GetTransform()->GetPosition(), YawOnly(*visual->GetTransform())};
        // Each dummy gets stats of its own, made from its definition, so no cache entry is needed.
        spawns.push_back(entityFactory->CreateDestructibleFromGameObject(visual, Make<DestructibleStats>(*definition),
                                                                         1, placement));
    }
    for (auto& spawn : spawns) co_await spawn;
}

void CutsceneSystem::AddObjectives(const std::vector<Ref<ObjectivePreset>>& presets) {
    SpawnObjectives(presets);
}

Task<> CutsceneSystem::SpawnObjectives(std::vector<Ref<ObjectivePreset>> presets) {
    if (!IsConnected()) co_return;
    std::vector<Vector3> positions;
    for (const auto& preset : presets) {
        if (preset) positions.push_back(preset->GetTransform()->GetPosition());
    }
    // Comes before the early return, so the locator learns the positions even when no objective is
    // spawned here. They are passed on as placed, without moving them to the mesh.
    navMeshLocator->SetObjectiveSpawnPresets(positions);
    const auto& existing = entityManager->GetListFor<ObjectiveComponent>();
    // Objectives that the battle has already made count against the presets: with three of each,
    // nothing more is spawned. Null presets count in this comparison too, though they add no
    // position above.
    if (!spawnObjectives || existing.Count() >= static_cast<int32_t>(presets.size())) co_return;

    std::vector<Task<Entity>> spawns;
    for (const auto& preset : presets) {
        const auto definition = preset ? preset->objective.Get() : nullptr;
        const auto visual = preset ? preset->GetSceneObject()->GetComponent<ObjectiveVisualComponent>() : nullptr;
        if (!definition || !visual) continue;
        const Placement placement{visual->GetTransform()->GetPosition(), YawOnly(*visual->GetTransform())};
        spawns.push_back(entityFactory->CreateObjectiveFromGameObject(visual, definition, placement,
                                                                      triggerActionFactory, {false, Vector3{}}));
    }
    for (auto& spawn : spawns) co_await spawn;
}

void CutsceneSystem::SetPause(bool paused) {
    // Without a connected session the request is dropped, so a timeline may also be played outside
    // a battle.
    if (battleSession) battleSession->SetPaused(paused);
}

// The scheduler is told what to pause, not what to run, hence the negation: enabling with true
// calls Pause with false. Without a connected world the call does nothing.
template <class TSystem>
void CutsceneSystem::EnableSystem(bool enabled) {
    if (!configurator) return;
    configurator->Resolve<IEntitySystemScheduler>()->Pause<TSystem>(!enabled);
}

void CutsceneSystem::EnablePlayerControl(bool enabled) {
    EnableSystem<PlayerBehaviourSystem>(enabled);
}
void CutsceneSystem::EnableCameraFollowingPlayer(bool enabled) {
    EnableSystem<CameraFollowingSystem>(enabled);
}
void CutsceneSystem::EnableGameDirectorSpawning(bool enable) {
    EnableSystem<GameDirectorSystem>(enable);
}
void CutsceneSystem::EnableMinionBehaviour(bool enabled) {
    EnableSystem<MinionBehaviourSystem>(enabled);
}
void CutsceneSystem::EnableEnemyBehaviour(bool enabled) {
    EnableSystem<EnemyBehaviourSystem>(enabled);
}

void CutsceneSystem::ShowSkillSelectionWindow() {
    throw NotImplementedException("A cut-scene cannot open the skill selection.");
}

// The presets of a timeline.

void TimelinePresetSpawns::Describe(TypeBuilder<TimelinePresetSpawns> type) {
    type.Base<Behaviour>();
}

// Gathers the presets once and hides their objects, so that they are not seen as plain scenery
// before OnEnabled hands them over.
void TimelinePresetSpawns::OnCreated() {
    const auto root = GetSceneObject();
    // Generic because the four lists hold different preset types.
    const auto hide = [](const auto& presets) {
        for (const auto& preset : presets) preset->GetSceneObject()->SetActive(false);
    };
    // Inactive objects are searched too, since a preset may already be switched off in the asset.
    minionPresets = root->FindAllInChildren<MinionPreset>(Inactive::Include);
    enemyPresets = root->FindAllInChildren<EnemyPreset>(Inactive::Include);
    dummyPresets = root->FindAllInChildren<DestructiblePreset>(Inactive::Include);
    objectivePresets = root->FindAllInChildren<ObjectivePreset>(Inactive::Include);
    hide(minionPresets);
    hide(enemyPresets);
    hide(dummyPresets);
    hide(objectivePresets);
    // A single lookup, because a battle has one hero: a timeline brings at most one player preset.
    playerPreset = root->FindInChildren<PlayerPreset>(Inactive::Include);
    if (playerPreset) playerPreset->GetSceneObject()->SetActive(false);
}

void TimelinePresetSpawns::OnEnabled() {
    // Inactive parents are searched as well. If there is no system above, nothing is spawned and
    // the presets stay hidden.
    const auto system = GetSceneObject()->FindInParents<CutsceneSystem>(Inactive::Include);
    if (!system) return;
    // The player goes first, since SpawnMinions takes the active player as the owner of its
    // minions.
    if (playerPreset) system->AddPlayer(playerPreset);
    system->AddMinions(minionPresets);
    system->AddEnemies(enemyPresets);
    system->AddDummies(dummyPresets);
    system->AddObjectives(objectivePresets);
}

// Recording.

void RecordingModeSettings::Describe(TypeBuilder<RecordingModeSettings> type) {
    type.Base<Asset>().Fields(FIELD(resolutions), FIELD(cameraSpeed), FIELD(mouseSensitivity));
}

void RecordingManager::Describe(TypeBuilder<RecordingManager> type) {
    type.Base<Behaviour>().Fields(FIELD(settings));
}

// The Describe methods above supply the content for these registrations, so a new preset or
// behaviour needs both its own Describe and an entry here.
void RegisterCutsceneTools() {
    RegisterTypes<PlayerPreset, MinionPreset, EnemyPreset, DestructiblePreset, ObjectivePreset, CutsceneSystem,
                  TimelinePresetSpawns, RecordingModeSettings, RecordingManager>();
}

}  // namespace Tarnwick
