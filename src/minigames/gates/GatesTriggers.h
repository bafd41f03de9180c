// Everything on the path starts with a contact: the segments carry trigger volumes, and when the crowd's actor (or,
// for a trap, one minion) enters one, its trigger raises an event. Also the jump that a jump trigger sets off.
#pragma once

#include "minigames/gates/GatesInterfaces.h"
#include "platform/physics/Collider.h"

namespace Tarnwick::Gates {

class EnemySwarmSubSystem;

/// Contacts count only from the actor, whose object's name begins with "PlayerActor", or, for traps, from a minion,
/// whose name begins with "[p]_minion".
bool IsActor(const Collider& other);
bool IsMinion(const Collider& other);

class BattleStartTrigger final : public BaseBehaviour, public ITriggerListener {
public:
    static void Describe(TypeBuilder<BattleStartTrigger> type);
    void OnTriggerEnter(Collider& other) override;

    Ref<EnemySwarmSubSystem> swarmSubSystem;
};

class GameOverTrigger final : public BaseBehaviour, public ITriggerListener {
public:
    static void Describe(TypeBuilder<GameOverTrigger> type);
    void OnTriggerEnter(Collider& other) override;
};

/// Counts once for each segment and lap: the first gate of a segment that the actor touches.
class GateTrigger final : public BaseBehaviour, public ITriggerListener, public IGateTrigger {
public:
    static void Describe(TypeBuilder<GateTrigger> type);
    void OnTriggerEnter(Collider& other) override;
    void UpdateTrigger(int32_t segmentId, SegmentOperation operation, int32_t value,
                       std::function<void()> onPassed) override;

private:
    int32_t segmentID = 0;
    std::function<void()> onTriggerEnter;
    SegmentOperation opt = SegmentOperation::None;
    int32_t value = 0;
};

class JumpTrigger final : public BaseBehaviour, public ITriggerListener {
public:
    static void Describe(TypeBuilder<JumpTrigger> type);
    void OnTriggerEnter(Collider& other) override;
};

class PathFinishTrigger final : public BaseBehaviour, public ITriggerListener {
public:
    static void Describe(TypeBuilder<PathFinishTrigger> type);
    void OnTriggerEnter(Collider& other) override;
};

/// Fires on every contact; a minion that touches it is lost alone.
class TrapTrigger final : public BaseBehaviour, public ITriggerListener {
public:
    static void Describe(TypeBuilder<TrapTrigger> type);
    void OnTriggerEnter(Collider& other) override;
    void UpateView(SegmentOperation operation, int32_t value, std::function<void()> onPassed);

private:
    SegmentOperation opt = SegmentOperation::None;
    int32_t value = 0;
    std::function<void()> onTriggerEnter;
};

/// The actor's body and then every minion hop once in place, the minions in waves of five a frame.
class JumpSystem final : public IJumpSystem, public ISystem {
public:
    void OnRegister() override;
    void OnUnregister() override {}

private:
    Task<> JumpAsync(Ref<GatesGameEvent> event);
    static Routine MinionsRoutine();
};

}  // namespace Tarnwick::Gates
