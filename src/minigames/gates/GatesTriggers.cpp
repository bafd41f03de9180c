/*
 * Turns contacts with trigger volumes into game events and answers one of them with a jump. A
 * trigger tests the collider's object name, packs what listeners need into event data and raises
 * its key. Gates and traps must be loaded through UpdateTrigger and UpateView first, or they raise
 * SegmentOperation::None with 0. Gates also share the segment storage, which lets one gate of a
 * segment shut out the others. JumpTrigger and JumpSystem meet only through ON_JUMP_TRIGER, which
 * the system has to be registered for before the contact happens.
 */
#include "minigames/gates/GatesTriggers.h"

#include "engine/coroutines/CoroutineManager.h"
#include "engine/coroutines/YieldHelper.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "minigames/gates/GatesBattle.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick::Gates {

namespace {

// Layout for MINION_COUNT_UPDATE: VALUE_1 is the operation and VALUE_2 the amount. A trap adds
// VALUE_3, a minion's id, when a single minion is hit.
Ref<EventData> OperationData(SegmentOperation operation, int32_t value) {
    const auto data = Make<EventData>();
    data->Add(std::string(GatesGameKeys::VALUE_1), operation);
    data->Add(std::string(GatesGameKeys::VALUE_2), value);
    return data;
}

void Hop(const Ref<SceneObject>& object) {
    // JumpAsync passes the movement target unchecked, so null has to be accepted here.
    if (!object) return;
    // The end point is the position held right now, so the object lands where it took off.
    Tweens::LocalJump(object, object->GetTransform()->GetLocalPosition(), 3, 1, 0.7f).Eased(Ease::InSine);
}

}  // namespace

// Only the start of the name counts, so a suffix may follow the prefix.
bool IsActor(const Collider& other) {
    return other.GetSceneObject()->GetName().starts_with(GatesGameKeys::COLLIDER_ACTOR);
}

bool IsMinion(const Collider& other) {
    return other.GetSceneObject()->GetName().starts_with(GatesGameKeys::COLLIDER_MINION);
}

void BattleStartTrigger::Describe(TypeBuilder<BattleStartTrigger> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(swarmSubSystem));
}

void BattleStartTrigger::OnTriggerEnter(Collider& other) {
    if (!IsActor(other)) return;
    const auto data = Make<EventData>();
    data->Add(std::string(GatesGameKeys::VALUE_1), Ref<Object>(swarmSubSystem));
    GatesGameEvent::Raise(GatesGameEventKey::BATTLE_START, true, data);
}

void GameOverTrigger::Describe(TypeBuilder<GameOverTrigger> type) {
    type.Base<BaseBehaviour>();
}

void GameOverTrigger::OnTriggerEnter(Collider& other) {
    if (IsActor(other)) GatesGameEvent::Raise(GatesGameEventKey::GAME_OVER, true, Make<EventData>());
}

void GateTrigger::Describe(TypeBuilder<GateTrigger> type) {
    type.Base<BaseBehaviour>();
}

void GateTrigger::UpdateTrigger(int32_t segmentId, SegmentOperation operation, int32_t amount,
                                std::function<void()> onPassed) {
    segmentID = segmentId;
    opt = operation;
    value = amount;
    onTriggerEnter = std::move(onPassed);
}

void GateTrigger::OnTriggerEnter(Collider& other) {
    if (!IsActor(other)) return;
    // Testing and adding come before the callback and the event, so a second gate of the same
    // segment changes nothing. With no storage system each contact counts.
    if (const auto storage = System<ISegmentStorgateSystem>()) {
        // The actor went through a gate of this segment already in this lap.
        if (storage->Contains(segmentID)) return;
        storage->Add(segmentID);
    }
    if (onTriggerEnter) onTriggerEnter();
    GatesGameEvent::Raise(GatesGameEventKey::MINION_COUNT_UPDATE, true, OperationData(opt, value));
}

void JumpTrigger::Describe(TypeBuilder<JumpTrigger> type) {
    type.Base<BaseBehaviour>();
}

void JumpTrigger::OnTriggerEnter(Collider& other) {
    if (IsActor(other)) GatesGameEvent::Raise(GatesGameEventKey::ON_JUMP_TRIGER, true, Make<EventData>());
}

void PathFinishTrigger::Describe(TypeBuilder<PathFinishTrigger> type) {
    type.Base<BaseBehaviour>();
}

void PathFinishTrigger::OnTriggerEnter(Collider& other) {
    if (IsActor(other)) GatesGameEvent::Raise(GatesGameEventKey::PATH_FINISHED, true, Make<EventData>());
}

void TrapTrigger::Describe(TypeBuilder<TrapTrigger> type) {
    type.Base<BaseBehaviour>();
}

void TrapTrigger::UpateView(SegmentOperation operation, int32_t amount, std::function<void()> onPassed) {
    opt = operation;
    value = amount;
    onTriggerEnter = std::move(onPassed);
}

void TrapTrigger::OnTriggerEnter(Collider& other) {
    if (IsActor(other)) {
        // Built before the callback runs, so both events keep the operation and amount held at
        // contact even if the callback loads new ones.
        const auto data = OperationData(opt, value);
        if (onTriggerEnter) onTriggerEnter();
        GatesGameEvent::Raise(GatesGameEventKey::MINION_COUNT_UPDATE, true, data);
        GatesGameEvent::Raise(GatesGameEventKey::CAMERA_SHAKE_SPIKES, true, data);
        if (const auto canvas = System<ICanvasSystem>()) {
            canvas->ShowToast(SegmentOperationInfo::CreateViewString(opt, value), GetTransform()->GetPosition());
        }
        return;
    }
    if (!IsMinion(other)) return;
    const auto minion = other.GetSceneObject()->GetComponent<IMinionView>();
    // One minion counts as 1, whatever amount the trap was loaded with. The id is 0 when the
    // object has no IMinionView.
    const auto data = OperationData(opt, 1);
    data->Add(std::string(GatesGameKeys::VALUE_3), minion ? minion->ID() : 0);
    GatesGameEvent::Raise(GatesGameEventKey::MINION_COUNT_UPDATE, true, data);
}

void JumpSystem::OnRegister() {
    const auto listener = EventListener();
    if (!listener) return;
    // The handler holds a strong reference, so the registration itself keeps the system alive.
    const Ref<JumpSystem> self(this);
    listener->Register(GatesGameEventKey::ON_JUMP_TRIGER,
                       GatesEventHandler([self](Ref<GatesGameEvent> event) { return self->JumpAsync(event); }));
}

Task<> JumpSystem::JumpAsync(Ref<GatesGameEvent>) {
    const Ref<JumpSystem> self(this);
    try {
        // Scene objects are touched only after this switch. The systems are tested after it
        // because the run may have ended during the wait.
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        if (!Systems()) co_return;
        if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>())
            StartRunRoutine(*routines, MinionsRoutine());
        if (const auto movement = System<IPlayerMovementSystem>()) Hop(movement->Target());
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"JumpAsync", "JumpSystem"});
    }
}

Routine JumpSystem::MinionsRoutine() {
    // Starting at 1 puts the first pause after the fourth hop and the later ones after the ninth,
    // fourteenth and so on. Skipped views don't advance the count.
    int32_t counter = 1;
    const auto swarm = System<ISwarmSystem>();
    if (!swarm) co_return;
    for (const auto& view : swarm->Views()) {
        if (!view || !view->ViewObject()) continue;
        Hop(view->ViewObject());
        ++counter;
        if (counter % 5 == 0) co_yield YieldHelper::WaitForSecond(0.00005f);
    }
}

}  // namespace Tarnwick::Gates
