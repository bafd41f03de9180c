// Builds one battle's world, runs it, and is the one place where it is paused. The battle screen makes it in a registry
// that holds the configuration, the HUD, the pools, the input and the navigation helper, and disposes that registry
// after Shutdown.
#pragma once

#include "battle/model/BattleEventController.h"
#include "battle/model/BattleServices.h"
#include "battle/model/GameOverEvent.h"
#include "battle/session/IBattleSession.h"
#include "battle/world/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {
class FpsTrackingModule;
}  // namespace Quorvel

namespace Tarnwick {

class BattleFpsPerformanceListener;
class GameDirectorSystem;
struct PreBattleAnalysis;

enum class BattleSessionState { Initializing, Running, GameOver, Paused, Finishing };
ENUM_NAMES(BattleSessionState, Initializing, Running, GameOver, Paused, Finishing);

class BattleSession final : public IBattleSession, public WorldMember {
public:
    using SessionState = BattleSessionState;

    static constexpr int32_t ENTITY_LIMIT = 2000;
    // Tags of the systems that can run outside the frame's own pass.
    static constexpr int32_t RUN_WHILE_PAUSED = 2;
    static constexpr int32_t RUN_WHILE_GAME_OVER = 4;
    /// A longer frame is cut to this, seconds: each fixed step that falls due adds a whole pass over the systems.
    static constexpr float MAX_FRAME_TIME = 0.25f;
    static constexpr const char* FPS_TRACKER_ID = "battle_fps_tracker";

    BattleSession(IConfigurator& configurator, IBattleConfiguration& battleConfig);

    SessionState State() const { return state; }
    bool IsPaused() const override { return state == SessionState::Paused; }
    float GetBattleTotalTime() const override;

    /// Makes the services, lists, systems and stats, and loads the templates.
    Task<> Setup();
    void Start();
    void Update(float timeElapsed);
    void RunUpdatesWhilePaused(float elapsedTime);
    void Stop() { state = SessionState::GameOver; }
    /// Gives the visuals back to the pools and tells the listeners.
    Task<> Shutdown();
    /// A battle that ends without Shutdown stops its frame-rate tracking here, before its world is freed.
    void OnWorldClosing() override;

    Task<> SetPaused(bool paused) override;
    Task<> SetPausedProgression(bool paused) override;

    /// After a victory only the dying and the trash go on.
    Task<> PlayerEndingAnimation(bool victory);
    void PlayPlayerDefeatAnim();

    // Each ends when its listeners have.
    Task<> WaveUnpausedPaused() { return events.WavePauseResumed(); }
    Task<> WavePauseHeal() { return events.WavePauseHeal(); }
    Task<> PlayerRevive() { return events.PlayerRevive(); }
    Task<> PlayerGiveUp() { return events.PlayerGiveUp(); }
    Task<> LevelUp() { return events.LevelUp(); }
    Task<> AbilityUp() { return events.AbilityUp(); }

    // The director's figures, for analytics and the windows.
    /// The hero's level, the stage's name and the wave.
    StageProgressContext GetStageProgressContext() const;
    const DamageStatistics& GetDamageDone() const;
    const DamageStatistics& GetDamageReceived() const;
    PauseBasePlayerStats GetPlayerStats() const;
    WaveInfo GetCurrentWaveInfo() const;
    GoldRushInfo GetCurrentGoldRushInfo() const;

private:
    void RegisterServices();
    void SetupDataFactories();
    void RegisterSharedSystemServices();
    void CreateComponentLists();
    void CreateSystems();
    /// Turns the unlocked gear, rune, artifact and building bonuses into logic.
    void CreateGearBonusLogic();
    void CreatePowerUps();
    void CreateClosingSystems();
    void CreateBookkeepingEntities();
    void InitStatsCache(const PreBattleAnalysis& analysis);
    /// Builds ahead, behind the loading screen, what the battle's opening would build in its first frames.
    void FillPoolsForOpening();
    /// Has each body that the loading makes carry the shared effects that its kind's own rules play on it, and every
    /// demon's body, in the loading and in the battle, those that an event can show on all of them at once.
    void PrepareBodyEffects(bool loading);
    /// Builds ahead what deaths and the army would build in a battle frame: the drops and bursts that deaths pour out,
    /// and the minions' visuals and bars for summons, resurrections and a family's evolution.
    void FillPoolsForLosses();
    /// Builds ahead every attack's shots, areas, warnings and beams: the demons' volleys, storms and trails put them on
    /// the field by the dozen, and the hero's and the army's come from the first seconds on.
    void FillPoolsForAttacks();
    /// Builds ahead the auras that the opening's bodies wear from their spawn, last, so that the pools built before
    /// them lie in memory as they would without them.
    void FillPoolsForAuras();
    /// Found anew at each call.
    GameDirectorSystem& Director() const;
    /// Stops the tracking that Start began, if it still runs.
    void StopFpsTracking();
    /// The text of a pause or unpause line, "Pausing - paused stack counter: 1, currentState: Running", made in the
    /// session's own text: the log copies it in the call.
    std::string_view PauseLine(std::string_view what, std::string_view separator);

    IConfigurator& configurator;
    IBattleConfiguration& battleConfig;
    IEntityManager& entityManager;
    IEntitySystemScheduler& systemScheduler;
    BattleEventController& events;
    // Both belong to the battle's registry; the HUD holds the session, so a reference back would keep both alive.
    IGamePoolManager* gamePoolManager = nullptr;
    IUIBattle* battleUI = nullptr;

    SessionState state = SessionState::Initializing;
    SessionState pausedState = SessionState::Initializing;  // What the last release returns to.
    int32_t pausedStack = 0;
    std::string pauseLine;
    // The tracking that Start began and that this battle stops: the application's tracker outlives the battle, and the
    // listener refers to its world.
    Ref<FpsTrackingModule> fpsModule;
    Ref<BattleFpsPerformanceListener> fpsListener;
    /// The auras that the opening's bodies wear, and how many of each to build, found with the bodies.
    std::vector<std::pair<std::string, int32_t>> aurasToFill;
    /// By the key of a demon's body, the most of it that the stage can have on the field at once, found with the
    /// bodies: each of them may fire its volley in the same frame.
    OrderedMap<std::string, int32_t> bodiesOnField;
};

}  // namespace Tarnwick
