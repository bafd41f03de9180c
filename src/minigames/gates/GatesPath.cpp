/*
 * Events drive the path: CREATE_PATH takes a pooled object for each segment, has its view fill it
 * and places it, and ON_FINGER_DOWN then lets the frame update scroll the line. The end events
 * stop the scrolling, while the battle events only change its speed. A segment that has passed the
 * border is refilled, or parked once a finish is in the line, and goes behind the last one.
 * OnRegister has to run first, as the speed and the sizes used for this come from there. Segment
 * views hand each action to a gate or trap, and a gate gets its label from the canvas and arms its
 * trigger.
 */
#include "minigames/gates/GatesPath.h"

#include "engine/pooling/Pooling.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "minigames/gates/GatesGameEnd.h"
#include "minigames/gates/GatesTriggers.h"
#include "platform/animation/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Clock.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick::Gates {

using Quorvel::Engine::IPoolManager;

void PathSystem::Describe(TypeBuilder<PathSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(battleSeed));
}

// Without a stage the speed stays 0 and no sizes are known, so scrolling would move nothing.
void PathSystem::OnRegister() {
    const auto stage = CurrentStage();
    if (!stage) return;
    speed = stage->Movement;
    // Kept apart from speed, which a battle overwrites, so that the end of the battle can restore
    // it.
    originSeed = stage->Movement;
    for (const auto& model : stage->Segments) {
        // The first segment of a key gives the size of every segment of that key.
        if (model) segmentModel.emplace(model->Key, model);
    }
}

// The three match end events share one handler that ends in OnStopMovementAsync, so when several
// arrive the later ones just clear enableMove again.
void PathSystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::CREATE_PATH, &PathSystem::OnCreatePathAsync);
    Subscribe(listener, GatesGameEventKey::GAME_END_ANIMATION_FINISHED, &PathSystem::OnStopMovementAsync);
    Subscribe(listener, GatesGameEventKey::MATCH_END, &PathSystem::OnMatchEndAsync);
    Subscribe(listener, GatesGameEventKey::MATCH_END_TIME_IS_UP, &PathSystem::OnMatchEndAsync);
    Subscribe(listener, GatesGameEventKey::MATCH_END_OUT_OF_MINIONS, &PathSystem::OnMatchEndAsync);
    Subscribe(listener, GatesGameEventKey::ON_FINGER_DOWN, &PathSystem::OnFingerDownAsync);
    Subscribe(listener, GatesGameEventKey::BATTLE_START, &PathSystem::OnBattleStartAsync);
    Subscribe(listener, GatesGameEventKey::BATTLE_ENDS, &PathSystem::OnBattleEndsAsync);
}

Task<> PathSystem::OnFingerDownAsync(Ref<GatesGameEvent>) {
    co_await SetActiveAsync(true);
}

Task<> PathSystem::SetActiveAsync(bool active) {
    // Held in the coroutine's frame, this reference keeps the system alive while the coroutine is
    // suspended.
    const Ref<PathSystem> self(this);
    try {
        // Despite its name, isMatchEnd is set here by the first activation and not by the match
        // end handlers. It is tested again after the switch to the main thread, because another
        // finger down may have got through in the meantime.
        if (isMatchEnd) co_return;
        co_await Dispatcher().YieldToMain();
        // The first finger down starts the path; nothing starts it again once it has stopped.
        if (isMatchEnd) co_return;
        isMatchEnd = true;
        enableMove = active;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"SetActiveAsync", "PathSystem"});
    }
}

Task<> PathSystem::OnCreatePathAsync(Ref<GatesGameEvent>) {
    const Ref<PathSystem> self(this);
    try {
        const auto stage = CurrentStage();
        // The throw lands in the catch below: the error is logged and ON_PATH_PREPARED is not
        // raised.
        if (!stage || stage->Segments.empty()) throw InvalidOperationException("Segments are null");
        // Each origin is the start plus the sizes before it: with sizes 20 and 30, the first three
        // segments stand at -15, 5 and 35.
        float position = START_POSITION;
        segments.clear();
        for (const auto& model : stage->Segments) {
            if (!model) continue;
            // Awaited one at a time so that the list keeps the stage's order: Scroll takes the
            // back of the list for the far end of the road.
            co_await OnCreatePathSegmentAsync(model->Key, position, model->Actions);
            // A segment that could not be made leaves a gap of its size.
            position += model->Size;
        }
        // Raised even if some segments could not be made, since those failures are handled inside
        // OnCreatePathSegmentAsync.
        GatesGameEvent::Raise(GatesGameEventKey::ON_PATH_PREPARED, false);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnCreatePathAsync", "PathSystem"});
    }
}

// The key and the actions are taken by value because the coroutine suspends before it uses them;
// its own copies stay valid whatever happens to the model.
Task<> PathSystem::OnCreatePathSegmentAsync(std::string key, float position,
                                            std::vector<Ref<SegmentActionModel>> actions) {
    const Ref<PathSystem> self(this);
    try {
        co_await Dispatcher().YieldToMain();
        const auto pools = InstanceProvider::TryGet<IPoolManager>();
        const auto object = pools ? pools->Get(key) : nullptr;
        if (!object) co_return;
        const auto view = object->GetComponent<BaseSegmentView>();
        if (!view) {
            // An object without a segment view goes back to the pool here, as nothing else would
            // hold on to it.
            pools->Return(object, true);
            co_return;
        }
        view->CreateView(key, actions);
        // Filling the view has just switched the object on. It is hidden again while it gets its
        // parent and position, so that it does not show at its old place.
        object->SetActive(false);
        object->GetTransform()->SetParent(GetTransform(), Keep::WorldPose);
        object->GetTransform()->SetPosition({0, 0, position});
        object->SetActive(true);
        segments.push_back(view);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnCreatePathSegmentAsync", "PathSystem"});
    }
}

// An unknown key or a null model counts as size 0, which would put the next segment exactly on top
// of this one.
float PathSystem::SizeOf(const std::string& key) const {
    const auto found = segmentModel.find(key);
    return found == segmentModel.end() || !found->second ? 0 : found->second->Size;
}

void PathSystem::OnUpdate() {
    BaseMonoSystem::OnUpdate();
    if (enableMove) Scroll(FrameTime::Delta());
}

bool PathSystem::HasFinish() const {
    return std::ranges::any_of(segments, [](const auto& segment) { return segment && !segment->IsRecyclable(); });
}

void PathSystem::Scroll(float deltaTime) {
    // The speed is read once, so all segments move by the same amount even if a battle event
    // changes it meanwhile. Speed 5 over 0.02 s gives a step of -0.1.
    const float step = -speed.load() * deltaTime;
    // Each segment comes round at most once a step: a lone segment, or segments of no length, would otherwise come
    // round for ever.
    size_t comeRound = 0;
    for (size_t index = 0; index < segments.size(); ++index) {
        const auto segment = segments[index];
        const auto object = segment ? segment->ViewObject() : nullptr;
        if (!object) continue;
        const auto transform = object->GetTransform();
        transform->SetPosition(transform->GetPosition() + Vector3{0, 0, step});
        // At z -34 a segment stays where it is, at -35 or below it comes round. The finish goes on
        // past the border and keeps its place in the list.
        if (transform->GetPosition().z > BOTTOM_BORDER || !segment->IsRecyclable()) continue;
        // With three segments, the fourth attempt to come round within one step is refused.
        if (segments.size() < 2 || ++comeRound > segments.size()) continue;
        // Behind the finish nothing is played, as the run ends on it: a segment that comes round there stays empty
        // and out of sight, and shows no gate, pack or label beside the finish ladder.
        const auto base = As<BaseSegmentView>(segment);
        // Parking exists only on BaseSegmentView, so any other kind of segment view is refilled
        // even when there is a finish.
        if (base && HasFinish()) {
            base->ParkView();
        } else {
            segment->RecycleView();
        }
        // Taken out before the back is read, or a passed segment at the back would be measured
        // against itself.
        segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(index));
        // Behind the last segment, by the last segment's own size: each origin is the sum of the sizes before it.
        const auto last = segments.empty() ? nullptr : segments.back();
        const auto lastObject = last ? last->ViewObject() : nullptr;
        if (lastObject) {
            // With the last segment at 40 and a size of 20, the passed one goes to 60. If the last
            // one has yet to take this step, both still move by it, to 39.9 and 59.9 for a step of
            // -0.1, because the loop also reaches the segment pushed to the back. The distance
            // between them stays 20.
            const Vector3 end = lastObject->GetTransform()->GetPosition();
            transform->SetPosition(end + Vector3{0, 0, SizeOf(last->Key())});
        }
        segments.push_back(segment);
        // The erase moved the next segment into this index, so the index has to be visited again.
        // At index 0 the unsigned value wraps round and the loop's increment brings it back to 0.
        --index;
    }
}

// Changes the speed and not enableMove, so a moving path goes on at the battle speed instead of
// stopping.
Task<> PathSystem::OnBattleStartAsync(Ref<GatesGameEvent>) {
    speed = battleSeed;
    co_return;
}

Task<> PathSystem::OnBattleEndsAsync(Ref<GatesGameEvent>) {
    speed = originSeed;
    co_return;
}

Task<> PathSystem::OnMatchEndAsync(Ref<GatesGameEvent> event) {
    try {
        co_await OnStopMovementAsync(std::move(event));
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnMatchEndAsync", "PathSystem"});
    }
}

// Clears the flag alone: the segments stay in the list and where they stand.
Task<> PathSystem::OnStopMovementAsync(Ref<GatesGameEvent>) {
    enableMove = false;
    co_return;
}

// Segments.

void BaseSegmentView::Describe(TypeBuilder<BaseSegmentView> type) {
    type.Base<BaseBehaviour>();
}

// The key and actions are stored before the filling, because recycling fills the view again from
// these members.
void BaseSegmentView::CreateView(const std::string& segmentKey,
                                 const std::vector<Ref<SegmentActionModel>>& segmentActions) {
    key = segmentKey;
    actions = segmentActions;
    OnCreateView(key, actions);
}

// The id is removed before the refill, since the gates are then armed again under that same id.
void BaseSegmentView::RecycleView() {
    if (const auto storage = System<ISegmentStorgateSystem>()) storage->Remove(ID());
    OnRecycleView();
}

// The key is kept, because a parked segment still scrolls in the line and Scroll looks up its size
// by key when the next segment is placed behind it.
void BaseSegmentView::ParkView() {
    if (const auto storage = System<ISegmentStorgateSystem>()) storage->Remove(ID());
    OnClearView();
    GetSceneObject()->SetActive(false);
}

// The object is hidden here and not shown again by this method, so an OnCreateView override has to
// switch it on at its end, or the segment stays invisible after coming round.
void BaseSegmentView::OnRecycleView() {
    OnClearView();
    GetSceneObject()->SetActive(false);
    OnCreateView(key, actions);
}

void PathSegmentView::Describe(TypeBuilder<PathSegmentView> type) {
    type.Base<BaseSegmentView>().Fields(FIELD(gates));
}

// Gates and actions are paired by index up to the shorter list: with two gates, a third action is
// ignored. A null gate ends the loop, while a null action skips just its own gate.
void PathSegmentView::OnCreateView(const std::string&, const std::vector<Ref<SegmentActionModel>>& segmentActions) {
    if (segmentActions.empty()) {
        OnClearView();
    } else {
        for (size_t i = 0; i < segmentActions.size() && i < gates.size() && gates[i]; ++i) {
            if (segmentActions[i]) gates[i]->UpateView(ID(), segmentActions[i]->Operation, segmentActions[i]->Value);
        }
    }
    GetSceneObject()->SetActive(true);
}

void PathSegmentView::OnClearView() {
    for (const auto& gate : gates) {
        if (gate) gate->ClearView();
    }
}

void TrapSegmentView::Describe(TypeBuilder<TrapSegmentView> type) {
    type.Base<BaseSegmentView>().Fields(FIELD(trapTriggers));
}

// Pairs traps with actions in the same way as the gates. There is no OnClearView here, so clearing
// or parking a trap segment does nothing to its triggers.
void TrapSegmentView::OnCreateView(const std::string&, const std::vector<Ref<SegmentActionModel>>& segmentActions) {
    for (size_t i = 0; i < segmentActions.size() && i < trapTriggers.size() && trapTriggers[i]; ++i) {
        if (segmentActions[i]) trapTriggers[i]->UpateView(segmentActions[i]->Operation, segmentActions[i]->Value, {});
    }
    GetSceneObject()->SetActive(true);
}

void GameEndSegmentView::Describe(TypeBuilder<GameEndSegmentView> type) {
    type.Base<BaseSegmentView>();
}

void GameEndSegmentView::OnCreateView(const std::string&, const std::vector<Ref<SegmentActionModel>>&) {
    GetSceneObject()->SetActive(true);
}

void GameEndSegmentView::OnLateUpdate() {
    const auto end = As<GameEndSystem>(System<IGameEndSystem>());
    if (!end) return;
    // Without a finish trigger among the children, the segment's own origin stands in for the
    // line.
    const auto line = GetSceneObject()->FindInChildren<PathFinishTrigger>();
    end->FollowFinishLine((line ? line->GetTransform() : GetTransform())->GetPosition().z);
}

// Gates.

void GateView::Describe(TypeBuilder<GateView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(r), FIELD(positiveMat), FIELD(negativeMat));
}

// Keeps a trigger that is already set. UpateView looks for it again, in case the gate is filled
// before it awakes.
void GateView::OnAwake() {
    BaseBehaviour::OnAwake();
    if (!gateTrigger) gateTrigger = GetComponent<GateTrigger>();
}

bool GateView::IsShown() const {
    return r && r->IsEnabled();
}

void GateView::UpateView(int32_t segmentId, SegmentOperation opt, int32_t amount) {
    segmentID = segmentId;
    operation = opt;
    value = amount;
    // Weak, because the gate owns its trigger and the trigger is given a callback: a strong
    // reference kept there would form a cycle and keep both alive. A gate that is gone makes the
    // callbacks do nothing.
    const Weak<GateView> self(this);
    if (const auto canvas = System<ICanvasSystem>()) {
        canvas->TryCreateOrGetView<IGateUIView>(ID(), GatesGameKeys::UI_VIEW_GATE_COUNT,
                                                [self, opt, amount](Ref<IGateUIView> label) {
                                                    if (const auto held = self.Lock())
                                                        held->OnCreateView(label, opt, amount);
                                                });
    } else {
        // Without a canvas the gate still gets its look, just no label.
        OnCreateView(nullptr, opt, amount);
    }
    if (!gateTrigger) gateTrigger = GetComponent<GateTrigger>();
    if (gateTrigger) {
        gateTrigger->UpdateTrigger(segmentId, opt, amount, [self] {
            const auto held = self.Lock();
            if (!held) return;
            if (const auto canvas = System<ICanvasSystem>()) canvas->TryDestroyView(held->ID());
            // Switches off the renderer alone; the next filling switches it on again in
            // OnCreateView.
            if (held->r) held->r->SetEnabled(false);
        });
    }
}

void GateView::OnCreateView(const Ref<IGateUIView>& label, SegmentOperation opt, int32_t amount) {
    if (r) {
        r->SetEnabled(true);
        const auto material = SegmentOperationInfo::IsPositiveOperation(opt) ? positiveMat : negativeMat;
        // A missing material leaves the previous one in place, so a refilled gate may keep the
        // look of its last operation.
        if (material) r->SetMaterial(material);
    }
    if (label)
        label->UpdateView(SegmentOperationInfo::CreateViewString(opt, amount), Ref<SceneObject>(GetSceneObject()));
}

// Gives up the label and leaves the renderer as it is; hiding the gate itself is left to the
// segment, which switches its whole object off.
void GateView::ClearView() {
    if (const auto canvas = System<ICanvasSystem>()) canvas->TryDestroyView(ID());
}

// The finish pieces.

void GameEndStepView::Describe(TypeBuilder<GameEndStepView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(meshRenderer), FIELD(label), FIELD(material));
}

void GameEndStepView::OnStart() {
    BaseBehaviour::OnStart();
    if (meshRenderer && material) meshRenderer->SetMaterial(material);
    // A value of 0 leaves the label's text as it was, while 1.5 shows as x1.50. The text is made
    // once, so value has to be set before the start.
    if (value != 0 && label) label->SetText("x" + Format("{0:0.00}", value));
}

void GameEndPodiumView::Describe(TypeBuilder<GameEndPodiumView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(meshRenderer), FIELD(chestAnimator), FIELD(walk), FIELD(material));
}

void GameEndPodiumView::OnStart() {
    BaseBehaviour::OnStart();
    // With no material given, the podium and the walk keep the ones they have.
    if (!material) return;
    if (meshRenderer) meshRenderer->SetMaterial(material);
    if (walk) walk->SetMaterial(material);
}

void GameEndPodiumView::OpenChest() {
    if (!chestAnimator) return;
    chestAnimator->SetTrigger("Open");
    // Comes after the trigger, so that the advance already takes the opening into account.
    chestAnimator->Advance(0.5f);
}

}  // namespace Tarnwick::Gates
