// The battle screen's controller. It owns one battle from the screen's entry to its exit: it builds the configuration
// and the battle's registry, sets the session up, drives it every frame, pauses it, and is the battle's one HUD
// (IUIBattle). Its hand-offs give level-ups, chests, the boost, the hero's death and the end of the battle to the
// in-battle event handler and the screen state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "battle/model/IUIBattle.h"
#include "battle/screen/BattleView.h"
#include "game/launch/BattleLaunchParameters.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "runtime/Boxed.h"
#include "runtime/Cancellation.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/navigation/ViewController.h"

namespace Quorvel {
class IMusicPlayer;
class ITextsApi;
}  // namespace Quorvel

namespace Tarnwick {

class BattleSession;
class BattleSfxManager;
class BattleStateAnalytics;
class CutsceneSystem;
class MinionCounterWidget;
enum class RecordingUIMode;
class CameraDirector;
class IconProgressBarVisual;
class InBattleEventHandler;
struct CheatSkillsWindowParameters;
struct RuneBonusInfo;
struct PauseWindowParameters;

class BattleViewController final : public ViewController<BattleView>, public IUIBattle {
public:
    /// The HUD's inner states.
    enum class State { Intro, Wave, Prepause, Pause, BattleOver };
    using StateData = OrderedMap<std::string, Boxed>;

    /// The wave banner, with the parameter "index".
    static constexpr std::string_view WaveNumberTextId = "UI/States/Battle/WaveIndex";
    static constexpr std::string_view GamePoolManagerName = "GamePoolManager";
    static constexpr std::string_view CameraDirectorName = "CameraDirector";

    BattleViewController();

    std::string OnGetViewKey() const override { return "BattleView"; }
    void OnTimerTick() override {}

    Task<> OnFocusGained();
    void SetInBattleEventHandler(Ref<InBattleEventHandler> handler) { inBattleEventHandler = std::move(handler); }
    void RegisterApis(IConfigurator& registry);
    void ShowDebugOverlays();
    /// The first widget that serves nothing yet.
    Ref<MinionCounterWidget> FreeCounter() const;
    /// The first that serves the minion family, or the hex.
    Ref<MinionCounterWidget> CounterOf(int64_t minionId, bool hex) const;
    /// Hooks the scene's cut-scene system, if any, into the battle and selects the configuration's timelines.
    Task<> ConnectCutscenes(Ref<BattleConfiguration> configuration);
    void StartGame();
    void OnBattleSessionTick();
    void OnApplicationPause(bool paused);
    /// An advertisement, from whatever window or button of the battle, holds the battle paused while it shows.
    void OnAdShowing(bool showing);
    /// The world ended under the battle: no transition out follows, so the battle's registry goes here.
    void OnViewDestroyed();
    /// Lowers the music while paused.
    Task<> PauseGame(bool paused);
    Ref<PauseWindowParameters> PrepareParameters() const;
    /// The joystick's hint, for a player who has not moved yet.
    Task<> StartFtue();
    /// The stage's opening dialogue, while the battle is paused; none when the stage has none or its requirement fails.
    Task<> PlayBattleStartNarrative();
    Ref<CheatSkillsWindowParameters> PrepareCheatSkillsWindowParameters() const;
    bool IsHeaderVisible() const;
    /// How much of the interface a recording shows.
    void OnUICycled(RecordingUIMode mode);
    Task<> SwitchToState(State state, StateData data = {});

    // The HUD's own.
    Task<> ShowHeader(bool visible);
    void SetHeaderInForeGround(bool foreground);
    /// With `waitUntilFocusGained` the values wait for RefreshXpBar.
    void SetXpBar(int32_t level, int32_t xp, int32_t maxXp, bool waitUntilFocusGained);
    void RefreshXpBar();
    /// The view's XP bar, or none before the view exists or when its template has none.
    IconProgressBarVisual* XpBar() const;

    // The launch.
    void FillInDefaults(BattleLaunchParameters& parameters) const;
    /// The hero fights with the account's attack and health, on a copy of its definition.
    void ApplyPlayerPower(BattleLaunchParameters& parameters) const;
    static Ref<IPlayerWeaponDefinition> GetEquippedGear();
    /// The member of each minion family that the battle uses, by family id.
    static OrderedMap<int64_t, Ref<IMinionDefinition>> FamilyMembers();
    /// The level of the grave bonus times its value per level; 0 without the definition.
    static float GetBonus(const OrderedMap<int64_t, UpgradeValueData>& bonuses, int64_t id);
    /// What the worn runes add to each element's advantage.
    static OrderedMap<EntityElement, float> RuneElementBonuses(const RuneBonusInfo& info,
                                                               const IStageDefinition& stage);
    Ref<BattleConfiguration> CreateBattleConfiguration(const BattleLaunchParameters& parameters,
                                                       int32_t accountLevel) const;

    // The hand-offs' sound.
    Task<> CreateBattleSfxManager();
    void DeleteBattleSfxManager();
    void LowerBattleVolume(bool lower);
    void PlayBattleMusic(bool battle);

    // IUIBattle.
    void InitHUD(const IBattleConfiguration& configuration) override;
    Ref<Transform> FieldCanvasParent() const override;
    Ref<Transform> FieldCanvasBaseLayer() const override;
    Ref<Transform> FieldCanvasPlayerLayer() const override;
    void UpdateCurrentXp(int32_t value) override;
    void UpdateKillCount(int32_t value) override;
    void UpdateGold(int32_t value) override;
    void UpdateTimeInBattle(float secondsLeft) override;
    void UpdateObjectiveTime(float secondsLeft) override;
    void SetLevelAndXp(const ProgressionStateComponent& progression) override;
    void SetHeaderMode(BattleHeaderMode mode) override;
    void HideWavePanels() override;
    void UnlockMinions(const std::string& spriteAssetKey, int64_t minionId, int32_t count) override;
    void AddMinions(int64_t minionId, int32_t extra) override;
    void MinionKnockedOut(int64_t minionId, float maxDuration) override;
    void MinionResurrected(int64_t minionId) override;
    void EvolveMinions(const std::string& spriteAssetKey, int64_t minionId) override;
    void AdvanceMinionTimer(int64_t minionId, float duration) override;
    void SetMinionWidgetsPaused(bool paused) override;
    void UnlockHex(const std::string& spriteAssetKey, int64_t hexId) override;
    void DisableHexTimer(int64_t hexId) override;
    void RestartHexTimer(int64_t hexId, float maxDuration) override;
    void AdvanceHexTimer(int64_t hexId, float duration) override;
    void EvolveHex(const std::string& spriteAssetKey, int64_t hexId) override;
    Task<> TriggerLevelUp(const ProgressionStateComponent& progression, std::vector<ClassicAbilityOffer> offers,
                          Ref<IAbilitySelector> selector, int32_t levelUps) override;
    Task<> TriggerLevelUp(const ProgressionStateComponent& progression, std::vector<AbilityOffer> offers,
                          Ref<IAbilitySelector> selector, int32_t levelUps, bool reroll) override;
    Task<> TriggerChestLevelUp(ProgressionStateComponent progression, std::vector<ClassicAbilityOffer> offers,
                               Ref<IAbilitySelector> selector) override;
    Task<> TriggerChestLevelUp(ProgressionStateComponent progression, std::vector<AbilityOffer> offers,
                               Ref<IAbilitySelector> selector) override;
    Task<> TriggerPreBattleBoost(Ref<PreBattleBoostDefinition> boost, Ref<IPreBattleBoostSelector> selector,
                                 std::function<void()> onContinue) override;
    void UpdateCookBook(const OrderedMap<std::string, std::string>& cookBook) override;
    void UpdateOwnedAbilities(const ProgressionStateComponent& progression) override;
    void PlayerSpawned() override { playerSpawned = true; }
    void IntroStarted() override;
    void EnableJoystick(bool enabled) override;
    void TriggerWaveStart(int32_t aggregatedWaveIndex, int32_t numberOfWaves, EnemyWaveType waveType,
                          float playerHealth, const std::string& messageOverride) override;
    void WaveTimeMilestone(int32_t secondsPassed, float playerHealth) override;
    void SpawnAnnouncement(const Ref<IAnnouncement>& announcement) override;
    void TriggerBossWarning() override;
    void StartBossFight() override;
    void EndBossFight(const std::string& bossName) override;
    void StartObjectiveWave() override;
    void EndObjectiveWave() override;
    void StartPauseKillCountdown(int32_t remaining) override;
    void UpdatePauseKillCount(int32_t remaining) override;
    void FinishKillCount() override {}
    void TriggerWavePause(WavePauseSummary summary) override;
    void PlayerHealed(float health, float maxHealth) override;
    void PlayerDeath(const ProgressionStateComponent& progression) override;
    void GameOver(const Ref<GameOverEvent>& outcome) override;
    void FinalizeAndSwitchToMinigame(const Ref<GameOverEvent>& outcome) override;
    void Invulnerability(bool show) override;
    void LastEnemiesPositions(const std::vector<Vector3>& positions) override;
    void EntityChangedVisibility(int32_t entityId, bool isVisible, bool isAlive, Vector3 worldPosition,
                                 CameraVisibilityComponent::EntityType type) override;
    void FireDamagePopup(int32_t damage, AVisualComponent& visual, int32_t side) override;

    Ref<Tarnwick::BattleSession> BattleSession;
    Ref<BattleStateAnalytics> Analytics;
    float TimeLeft = 0;
    std::string StageName;
    Ref<BattleLaunchParameters> BattleParams;
    int32_t Gold() const { return gold; }
    bool BattleCreated() const { return battleCreated; }
    const Ref<IConfigurator>& Registry() const { return configurator; }
    const std::optional<int32_t>& HeldMaxXp() const { return maxXp; }
    const std::optional<int32_t>& HeldXp() const { return xp; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Ref<Object> FindModule(const std::type_info& type) const override;

private:
    Task<> EnterFirstTime(Ref<TransitionInfo> info);
    /// Fills the cached battle windows ahead with what this stage's showings share.
    Task<> PrepareWindows(Ref<BattleConfiguration> configuration);
    /// No state has anything to undo.
    static Task<> LeaveCurrentState() { return CompletedTask(); }
    /// What the director tells of a wave as it starts.
    struct WaveStart {
        int32_t Index = 0;
        int32_t Total = 0;
        EnemyWaveType Type{};
        std::string MessageOverride;
    };

    Task<> EnterState(State state, StateData data);
    /// A wave start switches on its own, with no table of boxed values to build and read: the director starts one in
    /// a battle frame.
    Task<> SwitchToWave(WaveStart wave);
    Task<> EnterWave(WaveStart wave);
    /// What the director tells of a wave pause: the battle's summary, where the stage stands and the bosses felled.
    struct WavePauseStart {
        WavePauseSummary Summary;
        StageProgressContext Progress;
        int32_t BossesKilled = 0;
    };
    /// As a wave start, with its own record: the pause hands its tables on to the wave window's event.
    Task<> SwitchToWavePause(WavePauseStart pause);
    void EnterWavePause(WavePauseStart pause);
    /// Two modules of one class are an error.
    void BuildModuleMap();
    Task<> RunFireDamagePopup(int32_t damage, Vector3 position, int32_t side);
    Task<> RunGameOver(Ref<GameOverEvent> outcome);
    Task<> RunFinalizeAndSwitchToMinigame(Ref<GameOverEvent> outcome);
    Task<> RunStartBossFight();
    Task<> WaitForChestWindow();
    Task<> HandChestOver(ChestLevelUpInBattleEvent event);
    LevelUpInBattleEvent MakeLevelUpEvent(const ProgressionStateComponent& progression, int32_t levelUps) const;
    /// The experience bar's figures at a level-up.
    struct LevelUpXp {
        int32_t Level = 0;
        int32_t Xp = 0;
        int32_t ToNextLevel = 0;
    };
    static LevelUpXp XpOf(const ProgressionStateComponent& progression);
    /// Pauses the battle and its progression for a skill window, and opens it with the event.
    Task<> OpenLevelUp(LevelUpInBattleEvent event, LevelUpXp xp);
    void StopHearingAds();
    StageProgressContext ProgressContext() const;

    Ref<ITextsApi> textsApi;
    /// The wave banner's one parameter, its entry kept from wave to wave.
    TextParameters waveNumberParameters{{"index", std::string()}};
    bool battleCreated = false;
    /// One of the session's pauses is the advertisement's.
    bool pausedForAd = false;
    Ref<GamePoolManager> gamePoolManager;
    Ref<SceneObject> gamePoolObject;
    bool bossFight = false;
    bool objectiveWave = false;
    Ref<SceneObject> levelInstance;
    Ref<CutsceneSystem> cutsceneGameManager;
    /// The developer's damage overlay and debug fields, when the settings ask for them.
    Ref<SceneObject> debugOverlays;
    Ref<Tarnwick::CameraDirector> cameraDirector;
    int32_t chapterOrder = 0;
    int32_t stageOrder = 0;
    Ref<IStageDefinition> stageDefinition;
    Ref<IStageEnemiesDefinition> goldRush;
    /// The stage's fights between pauses, which the wave counter counts.
    int32_t waveStretches = 0;
    Ref<IMinigameSettings> minigame;
    OrderedMap<std::string, std::string> cookBook;
    CancellationTokenSource quitCancelTokenSource;
    Ref<IMusicPlayer> musicPlayer;
    OrderedMap<std::type_index, Ref<Object>> battleUiModules;
    int32_t gold = 0;
    bool playerSpawned = false;
    Ref<BattleSfxManager> battleSfxManager;
    std::optional<int32_t> maxXp;
    std::optional<int32_t> xp;
    Ref<InBattleEventHandler> inBattleEventHandler;
    Ref<IConfigurator> configurator;
};

}  // namespace Tarnwick
