// The gates runner's systems talk only through keyed events. A system raises a GatesGameEvent with a key and a small
// table of data; the one GatesGameEventListener of the run runs the handlers subscribed under that key, one after the
// other, as a job of the framework's worker. An event whose key has no handler yet is parked and tried again every
// 0.1 s. The listener is shared between the worker and the main thread and guards its lists with one lock.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/events/EngineEvents.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"
#include "runtime/DateTime.h"
#include "runtime/Task.h"

namespace Quorvel {
class CustomTable;
class ICoroutineManager;
class IDispatcher;
}  // namespace Quorvel

namespace Tarnwick::Gates {

using namespace Quorvel;
using Quorvel::Engine::IEventData;
using Quorvel::Engine::IEventListener;

/// The keys of the run's events.
namespace GatesGameEventKey {
inline constexpr std::string_view CREATE_PATH = "createPath";
inline constexpr std::string_view ON_PATH_PREPARED = "onPathPrepared";
inline constexpr std::string_view ON_FINGER_DOWN = "onFingerDown";
inline constexpr std::string_view ON_FINGER_UP = "onFingerUp";
inline constexpr std::string_view MATCH_END_TIME_IS_UP = "timeIsUp";
inline constexpr std::string_view MATCH_END_OUT_OF_MINIONS = "matchEndOutOfMinions";
inline constexpr std::string_view MATCH_END = "matchEnd";
inline constexpr std::string_view MATCH_END_WIN = "matchEndWin";
inline constexpr std::string_view GAME_END_ANIMATION_FINISHED = "gameEndAnimationFinished";
inline constexpr std::string_view MINION_COUNT_UPDATE = "minionCountUpdate";
inline constexpr std::string_view ENEMY_COUNT_UPDATE = "enemyCountUpdate";
inline constexpr std::string_view READY = "ready";
inline constexpr std::string_view BATTLE_START = "battleStart";
inline constexpr std::string_view BATTLE_PRE_ENDS = "battlePreEnds";
inline constexpr std::string_view BATTLE_ENDS = "battleEnds";
inline constexpr std::string_view PATH_FINISHED = "pathFinished";
inline constexpr std::string_view CAMERA_SHAKE_SPIKES = "shakeSpikes";
inline constexpr std::string_view CAMERA_SHAKE_BATTLE = "shakeBattle";
inline constexpr std::string_view ON_JUMP_TRIGER = "onJump";
inline constexpr std::string_view CAMERA_MINION_BUILD_PYRAMID = "minionBuildPyramid";
inline constexpr std::string_view CAMERA_MINION_FOLLOW_TO_LADDER = "minionFollowToLadder";
inline constexpr std::string_view CAMERA_MINION_LADDER_CLIMBING = "minionLadderClimbing";
inline constexpr std::string_view GAME_OVER = "gameOver";
}  // namespace GatesGameEventKey

/// The names the run shares: event data keys, pool keys, animator parameters and collider prefixes.
namespace GatesGameKeys {
inline constexpr std::string_view VALUE_1 = "v1";
inline constexpr std::string_view VALUE_2 = "v2";
inline constexpr std::string_view VALUE_3 = "v3";
inline constexpr std::string_view VALUE_4 = "v4";
inline constexpr std::string_view VALUE_5 = "v5";
inline constexpr std::string_view TIMER = "miniGameTimer";
inline constexpr std::string_view VFX_SPAWN_MINION = "minionSpawn";
inline constexpr std::string_view VFX_DESPAWN_MINION = "minionDeath";
inline constexpr std::string_view VFX_DESTROY_SPLASH_RED = "bloodSplashRed";
inline constexpr std::string_view VFX_DESTROY_SPLASH_BLUE = "bloodSplashBlue";
inline constexpr std::string_view VIEW_MINION = "minion";
inline constexpr std::string_view VIEW_ENEMY = "enemy";
inline constexpr std::string_view UI_VIEW_TOAST = "toast";
inline constexpr std::string_view UI_VIEW_ENEMY_COUNT = "enemiesCountUI";
inline constexpr std::string_view UI_VIEW_GATE_COUNT = "gateUIView";
inline constexpr std::string_view ANIMATION_WALKING = "Walking";
inline constexpr std::string_view ANIMATION_WALK_SPEED = "WalkSpeed";
inline constexpr std::string_view ANIMATION_DEAD = "Dead";
inline constexpr std::string_view ANIMATION_VELOCITY_RATION = "VelocityRatio";
inline constexpr std::string_view ANIMATION_ATTACK_SPEED = "AttackSpeed";
inline constexpr std::string_view ANIMATION_SHOOT_SPECIAL = "ShootSpecial";
inline constexpr std::string_view ANIMATION_VICORY = "Victory";
inline constexpr std::string_view ANIMATION_DEFEAT = "Defeat";
inline constexpr std::string_view ANIMATION_WAVE = "Wave";
inline constexpr std::string_view ANIMATION_VISUAL_SPEED = "VisualSpeed";
inline constexpr std::string_view COLLIDER_ACTOR = "PlayerActor";
inline constexpr std::string_view COLLIDER_MINION = "[p]_minion";
}  // namespace GatesGameKeys

/// An event's data: values under keys that ignore case. Add and Set replace an earlier value.
class EventData final : public IEventData {
public:
    EventData();

    bool Contains(const std::string& key) const override;
    Boxed GetBoxed(const std::string& key) const override;
    EventData& Add(const std::string& key, Boxed value) override;
    void Set(const std::string& key, Boxed value) override { Add(key, std::move(value)); }
    std::string ToString() const;

private:
    mutable std::mutex mutex;
    std::vector<std::pair<std::string, Boxed>> table;
};

class IGatesGameEvent : public virtual Object {
public:
    virtual const std::string& Key() const = 0;
    virtual bool IsAsync() const = 0;
    virtual DateTime Created() const = 0;
    virtual DateTime Processed() const = 0;
};

class GatesGameEvent final : public IGatesGameEvent, public Quorvel::Engine::IEvent {
public:
    /// With a new empty table.
    GatesGameEvent(std::string_view key, bool isAsync);
    GatesGameEvent(std::string_view key, Ref<IEventData> data, bool isAsync);

    std::string ToString() const;
    const std::string& Key() const override { return key; }
    bool IsAsync() const override { return isAsync; }
    DateTime Created() const override { return created; }
    DateTime Processed() const override;
    Ref<IEventData> Data() const override;

    /// Stamps the time of handling.
    void Process();
    void SetData(Ref<IEventData> value);
    void ClearData() { SetData(nullptr); }

    /// Builds and raises an event through the framework's dispatcher.
    static void Raise(std::string_view key, bool isAsync, Ref<IEventData> data = nullptr);

private:
    std::string key;
    bool isAsync = false;
    Ref<IEventData> data;
    DateTime created;
    DateTime processed{};
    mutable std::mutex mutex;
};

/// The history of handled events; never trimmed during a run.
template <class TEvent>
class GameEventLogger final : public Object {
public:
    bool IsEnable() const { return isEnable; }
    void SetEnable(bool value) { isEnable = value; }
    void Log(const Ref<TEvent>& event) {
        if (isEnable) events.push_back(event);
    }
    const std::vector<Ref<TEvent>>& GetHistory() const { return events; }
    void Clear() { events.clear(); }

private:
    std::vector<Ref<TEvent>> events;
    bool isEnable = true;
};

/// The name of the run's tweens that no scene object owns; closing the run kills them.
inline constexpr std::string_view RunTweenName = "GatesRun";

/// Starts a routine of the run on the engine's bridge; closing the run stops every one still running.
RoutineId StartRunRoutine(ICoroutineManager& manager, Routine routine);
void StopRunRoutines();

using GatesEventHandler = std::function<Task<>(Ref<GatesGameEvent>)>;
using GatesEventAction = std::function<void(Ref<GatesGameEvent>)>;

class IGatesGameEventListener : public virtual Object {
public:
    virtual void Register(std::string_view key, GatesEventAction action) = 0;
    virtual void Register(std::string_view key, GatesEventHandler handler) = 0;
    virtual void Pause() = 0;
    virtual void Continue() = 0;
    virtual void Clear() = 0;
    virtual std::vector<Ref<GatesGameEvent>> GetHistory() const = 0;
};

class GatesGameEventListener final : public IGatesGameEventListener, public IEventListener {
public:
    GatesGameEventListener();
    ~GatesGameEventListener() override;

    void Register(std::string_view key, GatesEventAction action) override;
    void Register(std::string_view key, GatesEventHandler handler) override;
    void Pause() override;
    void Continue() override;
    void Clear() override;
    std::vector<Ref<GatesGameEvent>> GetHistory() const override;

    /// Schedules the handling as a job due 1 ms later on the worker.
    void Process(const Object& event) override;
    Task<> ProcessAsync(Ref<Object> event) override;

    /// Stops the routine that retries parked events, and drops those events; the run is over.
    void StopEventConsumeCoroutine();
    size_t WaitingCount() const;

private:
    void AddWaitingEvent(Ref<GatesGameEvent> event);
    void StartEventConsumeCoroutine();
    void Schedule(Ref<Object> event);
    static Routine ConsumeRoutine(Ref<GatesGameEventListener> self);
    IDispatcher* Dispatcher();
    ICoroutineManager* CoroutineManager();

    Ref<GameEventLogger<GatesGameEvent>> logger = Make<GameEventLogger<GatesGameEvent>>();
    std::map<std::string, std::vector<GatesEventAction>, std::less<>> callbacks;
    std::map<std::string, std::vector<GatesEventHandler>, std::less<>> callbacksAsync;
    std::vector<Ref<GatesGameEvent>> waitingEvents;
    std::vector<Ref<Object>> pausedEvents;
    RoutineId waitingCoroutine{};
    bool isActive = true;
    Ref<IDispatcher> dispatcher;
    Ref<ICoroutineManager> coroutineManager;
    mutable std::recursive_mutex mutex;
};

}  // namespace Tarnwick::Gates
