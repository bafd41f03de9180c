// Tools for staging scripted battle scenes for recordings. A battle scene may hold an object named "CutsceneSystem";
// the battle screen connects it to the battle, loads the timelines that the configuration names and plays them when
// the game starts. Preset markers in a timeline's scene spawn the hero, minions, enemies, dummies and objectives where
// they stand, and timeline events pause the battle or switch single systems off.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/model/BattleServices.h"
#include "battle/model/Fwd.h"
#include "battle/model/Placement.h"
#include "battle/visuals/Fwd.h"
#include "battle/world/Fwd.h"
#include "data/version_contents/Selection.h"
#include "ecs/IECSService.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "platform/assets/Asset.h"
#include "platform/math/Vector.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"

namespace Quorvel {
class IConfigurator;
class IEntityManager;
class TimelineDirector;
}  // namespace Quorvel

namespace Tarnwick {

class IBattleSession;
class IEntityFactory;

class PlayerPreset final : public Component {
public:
    static void Describe(TypeBuilder<PlayerPreset> type);

    Selection<IPlayerDefinition> playerDefinition;
    Selection<IPlayerWeaponDefinition> playerWeaponDefinition;
};

class MinionPreset final : public Component {
public:
    static void Describe(TypeBuilder<MinionPreset> type);

    Selection<IMinionDefinition> minionDefinition;
};

class EnemyPreset final : public Component {
public:
    static void Describe(TypeBuilder<EnemyPreset> type);

    Selection<IEnemyDefinition> enemyDefinition;
};

class DestructiblePreset final : public Component {
public:
    static void Describe(TypeBuilder<DestructiblePreset> type);

    Selection<IDestructibleDefinition> destructible;
};

class ObjectivePreset final : public Component {
public:
    static void Describe(TypeBuilder<ObjectivePreset> type);

    Selection<IObjectiveDefinition> objective;
};

class ICutsceneSystem : public virtual IECSService {
public:
    /// `spawnObjectives`: whether objective presets make objective entities.
    virtual void ConnectBattleSession(IConfigurator& configurator, IBattleSession& battleSession,
                                      bool spawnObjectives) = 0;
    /// Destroys the selected timelines.
    virtual void DisconnectBattleSession() = 0;
    /// Loads the timelines in order; the first that cannot be loaded ends the selection.
    virtual Task<> SelectTimeLine(std::vector<std::string> assetNames) = 0;
    virtual void PlaySelectedTimeline() = 0;
    // Start the spawns and return at once.
    virtual void AddPlayer(const Ref<PlayerPreset>& preset) = 0;
    virtual void AddEnemies(const std::vector<Ref<EnemyPreset>>& presets) = 0;
    virtual void AddMinions(const std::vector<Ref<MinionPreset>>& presets) = 0;
    virtual void AddDummies(const std::vector<Ref<DestructiblePreset>>& presets) = 0;
    virtual void SetPause(bool paused) = 0;
    virtual void EnablePlayerControl(bool enabled) = 0;
    virtual void EnableGameDirectorSpawning(bool enable) = 0;
    virtual void EnableCameraFollowingPlayer(bool enabled) = 0;
    /// Not available: throws.
    virtual void ShowSkillSelectionWindow() = 0;
};

class CutsceneSystem final : public Behaviour, public ICutsceneSystem {
public:
    static void Describe(TypeBuilder<CutsceneSystem> type);

    void ConnectBattleSession(IConfigurator& configurator, IBattleSession& battleSession,
                              bool spawnObjectives) override;
    void DisconnectBattleSession() override;
    Task<> SelectTimeLine(std::vector<std::string> assetNames) override;
    void PlaySelectedTimeline() override;
    void AddPlayer(const Ref<PlayerPreset>& preset) override;
    void AddEnemies(const std::vector<Ref<EnemyPreset>>& presets) override;
    void AddMinions(const std::vector<Ref<MinionPreset>>& presets) override;
    void AddDummies(const std::vector<Ref<DestructiblePreset>>& presets) override;
    void SetPause(bool paused) override;
    void EnablePlayerControl(bool enabled) override;
    void EnableGameDirectorSpawning(bool enable) override;
    void EnableCameraFollowingPlayer(bool enabled) override;
    void ShowSkillSelectionWindow() override;

    void AddObjectives(const std::vector<Ref<ObjectivePreset>>& presets);
    void EnableMinionBehaviour(bool enabled);
    void EnableEnemyBehaviour(bool enabled);
    /// On the navigation mesh nearest to the transform, turned by its yaw: Euler angles, as the factory takes them for
    /// the hero and for a minion that stands in the scene; a demon is given the flat direction of that yaw.
    Placement GetPlacement(const Ref<Transform>& transform) const;

    const std::vector<Ref<TimelineDirector>>& SelectedTimelines() const { return selectedTimelines; }
    bool IsConnected() const { return configurator != nullptr; }

private:
    template <class TSystem>
    void EnableSystem(bool enabled);
    Task<> SpawnPlayer(Ref<PlayerPreset> preset);
    Task<> SpawnMinions(std::vector<Ref<MinionPreset>> presets);
    Task<> SpawnEnemies(std::vector<Ref<EnemyPreset>> presets);
    Task<> SpawnDummies(std::vector<Ref<DestructiblePreset>> presets);
    Task<> SpawnObjectives(std::vector<Ref<ObjectivePreset>> presets);

    std::vector<Ref<TimelineDirector>> selectedTimelines;
    IConfigurator* configurator = nullptr;
    IBattleSession* battleSession = nullptr;
    IEntityFactory* entityFactory = nullptr;
    IStatsCache* statsCache = nullptr;
    IPlayerLookup* playerLookup = nullptr;
    INavMeshLocator* navMeshLocator = nullptr;
    IEntityManager* entityManager = nullptr;
    IBattleConfiguration* battleConfig = nullptr;
    Ref<ITriggerActionFactory> triggerActionFactory;
    bool spawnObjectives = false;
};

/// On a timeline's root: gathers the presets below it, hides them, and spawns them each time it is enabled.
class TimelinePresetSpawns final : public Behaviour {
public:
    static void Describe(TypeBuilder<TimelinePresetSpawns> type);

private:
    void OnCreated() override;
    void OnEnabled() override;

    std::vector<Ref<MinionPreset>> minionPresets;
    std::vector<Ref<EnemyPreset>> enemyPresets;
    std::vector<Ref<DestructiblePreset>> dummyPresets;
    std::vector<Ref<ObjectivePreset>> objectivePresets;
    Ref<PlayerPreset> playerPreset;
};

/// How much of the interface a recording keeps.
enum class RecordingUIMode { HideNothing, HideHUD, HideHUDJoystick, HideEverything };
ENUM_NAMES(RecordingUIMode, HideNothing, HideHUD, HideHUDJoystick, HideEverything);

/// A recording's camera and screen settings.
struct RecordingModeSettings final : Asset {
    static void Describe(TypeBuilder<RecordingModeSettings> type);

    std::vector<Vector2> resolutions;
    float cameraSpeed = 30;
    float mouseSensitivity = 2;
};

/// The recording controls are not part of this build.
struct RecordingControlsSettings {
    static constexpr bool IsEnabled = false;
};

/// On the battle view: the recording's input, which adds no direction to the hero's, and the interface mode switch.
class RecordingManager final : public Behaviour, public IPlayerInputSystem {
public:
    static void Describe(TypeBuilder<RecordingManager> type);

    Vector2 InputDirection() const override { return {}; }
    void ConnectBattleSession(IConfigurator&, IBattleSession&) {}
    void DisconnectBattleSession() {}

    /// The battle screen's handler of a mode change.
    std::function<void(RecordingUIMode)> UICycled;

private:
    Ref<RecordingModeSettings> settings;
};

void RegisterCutsceneTools();

}  // namespace Tarnwick
