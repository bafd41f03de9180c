// The battle screen's view: the references to everything the battle HUD is made of, as its template wires them, and
// the two events through which the controller hears the frame and the application's pause. It has almost no logic.
#pragma once

#include <utility>
#include <vector>

#include "battle/screen/InBattleEvents.h"
#include "battle/world/Fwd.h"
#include "data/version_contents/Selection.h"
#include "ui/navigation/GameView.h"

namespace Quorvel {
class APlayable;
class CanvasGroup;
class Label;
class Playlist;
class SfxTrigger;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class AnnouncementWidget;
class GraveBonusScriptable;
class IconProgressBarVisual;
class JoystickPanel;
class RecordingManager;
class MinionCounterWidget;
class NavigationArrows;
class StageWaveMessage;

/// The strip over the battle: timer, counters and buttons. Only SetMode acts on them.
class BattleHeader final : public Component {
public:
    enum class Mode { Battle, SkillWindow, PauseWindow };

    static void Describe(TypeBuilder<BattleHeader> type);

    void SetMode(Mode mode);

    Ref<Label> Timer;
    Ref<SceneObject> TimerPanel;
    Ref<SceneObject> BossPanel;
    Ref<SceneObject> KillThemAllPanel;
    Ref<SceneObject> PauseButton;
    Ref<SceneObject> SoftCurrencyPanel;
    Ref<SceneObject> KillCounterPanel;
    Ref<SceneObject> MinionTrackersPanel;
    Ref<SceneObject> GearModulesPanel;
    Ref<Label> KillThemAllCounterText;
    Ref<Label> WaveCounterText;
    Ref<SceneObject> WaveCounterPanel;
    Ref<Label> CoinCounter;
    Ref<Label> KillCounter;
    Ref<IconProgressBarVisual> XpBar;
};

class BattleView final : public GameView {
public:
    static void Describe(TypeBuilder<BattleView> type);

    /// Once a frame while the view is active.
    Event<> OnUpdateCallbacks;
    /// When the application goes to the background (true) or comes back.
    Event<bool> OnPauseCallbacks;
    /// When the view's object is destroyed, as when the world ends in the middle of a battle.
    Event<> OnDestroyedCallbacks;

    Ref<SceneObject> HUDPanel;
    Ref<Tarnwick::NavMeshHelper> NavMeshHelper;
    Ref<Label> Timer;
    /// The objective wave's own clock, which shows in a time-limited objective wave while the timer is hidden.
    Ref<Label> ObjectiveTimer;
    Ref<UIButton> PauseButton;
    Ref<UIButton> ToggleCheatsButton;
    Ref<Transform> FieldCanvasParent;
    Ref<Transform> FieldCanvasBaseLayer;
    Ref<Transform> FieldCanvasPlayerLayer;
    /// The battle's music, set from the arena.
    Ref<Quorvel::Playlist> Playlist;
    Ref<Quorvel::Playlist> ElevatorPlaylist;
    float MutedSoundLevel = 0.3f;
    Ref<CanvasGroup> BossWarningCanvasGroup;
    Ref<APlayable> BossWarningFadeOutPlayable;
    Ref<APlayable> BossWarningFadeInPlayable;
    Ref<SceneObject> InvulnerabilityIndicator;
    Ref<SceneObject> TimerPanel;
    Ref<SceneObject> BossPanel;
    Ref<SceneObject> ObjectivePanel;
    Ref<SceneObject> ObjectiveSlidersPanel;
    Ref<SceneObject> KillThemAllPanel;
    Ref<Label> KillThemAllCounterText;
    Ref<Label> WaveCounterText;
    Ref<SceneObject> WaveCounterPanel;
    Ref<Label> CoinCounter;
    Ref<Label> KillCounter;
    Ref<SfxTrigger> SkillWindowSound;
    Ref<SceneObject> HeaderCover;
    // Debug buttons.
    Ref<UIButton> LevelUpButton;
    Ref<UIButton> AbilityUpButton;
    Ref<UIButton> KillAllButton;
    Ref<UIButton> IncreaseTimeButton;
    Ref<UIButton> OpenSkillCheatWindowButton;
    Ref<Tarnwick::BattleHeader> BattleHeader;
    Ref<Tarnwick::JoystickPanel> JoystickPanel;
    /// In the order in which they are taken.
    std::vector<Ref<Tarnwick::MinionCounterWidget>> MinionCounters;
    /// The recording tool's input, which the hero's input includes.
    Ref<Tarnwick::RecordingManager> RecordingManager;
    Ref<IconProgressBarVisual> XpBar;
    Ref<Tarnwick::AnnouncementWidget> AnnouncementWidget;
    Ref<Tarnwick::StageWaveMessage> StageWaveMessage;
    Ref<Tarnwick::NavigationArrows> NavigationArrows;
    /// When the launch brings no hero.
    int64_t DefaultPlayerDefinitionId = 0;
    /// Which upgrades of the yard raise the hero's attack and health; none for no upgrades.
    Ref<GraveBonusScriptable> GraveBonuses;
    /// The advertisement whose availability decides whether a revive is offered.
    Selection<IAdActivityDefinition> RevivalAdActivity;
    std::vector<Ref<Transform>> BattleModuleSections;

    // Kept by the controller for the pause window.
    OwnedAbilityList OwnedAbilities;
    AppliedAbilities OwnedDetails;
    /// The blessing taken before the battle where it brought a skill of its own; none otherwise.
    Ref<IAbilityDefinition> Blessing;

private:
    void OnCreated() override;
    void OnSpawn() override;
    void OnUpdate() override { OnUpdateCallbacks.Raise(); }
    void OnPause(bool paused) override { OnPauseCallbacks.Raise(paused); }
    void OnDestroyed() override;
};

}  // namespace Tarnwick
