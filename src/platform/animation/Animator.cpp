/*
 * Advances the watched animators once a frame and poses models when asked. A step goes layer by
 * layer: it follows at most one transition, moves the clock and the blend, then samples object
 * tracks and sends the cues that came due. One counter rises with changes to parameters,
 * controller and states, which lets a layer skip looking at its transitions and speed again.
 * Callbacks may destroy the animator or take its controller in mid-step, so the step checks for
 * both after them.
 */
#include "platform/animation/Animator.h"

#include "platform/scene/Clock.h"
#include "platform/scene/Random.h"
#include "runtime/Diagnostics.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// An animator of an active object, enabled or not, and whether it is active and enabled, as its own callbacks heard:
/// a step then reads nothing of the animators that it advances before their clocks.
struct Watched {
    Animator* Subject;
    bool IsLive;
};

/// A disabled animator gets no callback when its object is deactivated, and is watched for that. A null entry has left,
/// and is swept out after the step.
auto& watched = *new std::vector<Watched>;

BonePose Mix(const BonePose& from, const BonePose& to, float share) {
    BonePose mixed{Vector3::Lerp(from.Move, to.Move, share), {}, Vector3::Lerp(from.Size, to.Size, share)};
    for (int axis = 0; axis < 3; ++axis) mixed.Turn[axis] = Math::LerpAngle(from.Turn[axis], to.Turn[axis], share);
    return mixed;
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator> type) {
    type.Base<Component>().Fields(PROPERTY(Controller), FIELD(Speed), FIELD(Unscaled), FIELD(KeepsState),
                                  FIELD(RestartsOnEnable));
}

void Animator::UpdateAll() {
    const float delta = FrameTime::Delta();
    for (size_t i = 0; i < watched.size(); ++i) {
        // Copied, not referenced: a callback may create an animator, and the push can move the
        // whole vector. The size is read anew each round, so the newcomer is reached in this same
        // step.
        const auto [animator, isLive] = watched[i];
        if (!animator) continue;
        if (isLive) {
            const float seconds = animator->Unscaled ? FrameTime::UnscaledDelta() : delta;
            Diagnostics::RunGuarded([=] { animator->Advance(seconds); }, "Animator");
        } else if (!animator->GetSceneObject()->IsActiveInHierarchy()) {
            animator->StopWatching();
        }
    }
    if (std::erase_if(watched, [](const Watched& entry) { return !entry.Subject; }) == 0) return;
    // The sweep shifted later entries, and StopWatching writes through watchSlot, so each survivor
    // must learn its new place.
    for (size_t i = 0; i < watched.size(); ++i) watched[i].Subject->watchSlot = static_cast<int>(i);
}

void Animator::StartWatching() {
    if (watchSlot < 0) {
        watchSlot = static_cast<int>(watched.size());
        watched.push_back({this, false});
    }
    watched[watchSlot].IsLive = IsActiveAndEnabled();
}

void Animator::StopWatching() {
    if (watchSlot < 0) return;
    // Emptied, not erased: UpdateAll may be walking the list, and other animators hold indices
    // into it. With the slot at -1, a second call does nothing.
    watched[std::exchange(watchSlot, -1)] = {};
    if (KeepsState) return;
    std::erase_if(parameters, [](const Parameter& parameter) { return parameter.Kind != ParameterKind::Number; });
    ++changes;
    Restart();
}

void Animator::OnCreated() {
    // Room for what a unit sets, its state, speeds and triggers, made as the copy is made: a pooled unit's first
    // frames on the field store them.
    parameters.reserve(ExpectedParameters);
    StartWatching();
}

void Animator::OnEnabled() {
    StartWatching();
    if (RestartsOnEnable) Restart();
}

void Animator::OnDisabled() {
    // Still enabled itself, so it is the object that went inactive: it leaves the list. Otherwise
    // only the animator was switched off, and it keeps its slot so that UpdateAll can notice a
    // later deactivation.
    if (IsEnabled()) {
        StopWatching();
    } else if (watchSlot >= 0) {
        watched[watchSlot].IsLive = false;
    }
}

void Animator::OnDestroyed() {
    StopWatching();
}

void Animator::SetController(const Ref<AnimatorController>& value) {
    controller = value;
    // Bound clips are filed by state index, which means another clip in another controller.
    boundClips.clear();
    std::erase_if(parameters, [](const Parameter& parameter) { return parameter.Kind == ParameterKind::Trigger; });
    ++changes;
    Restart();
}

void Animator::Store(Parameter parameter) {
    const auto found = std::ranges::find(parameters, parameter.Name, &Parameter::Name);
    (found == parameters.end() ? parameters.emplace_back() : *found) = parameter;
    ++changes;
}

void Animator::SetTrigger(NameHash name) {
    if (GetSceneObject()->IsActiveInHierarchy()) Store({name, 1, ParameterKind::Trigger});
}

void Animator::ResetTrigger(NameHash name) {
    std::erase_if(parameters, [&](const Parameter& parameter) {
        return parameter.Name == name && parameter.Kind == ParameterKind::Trigger;
    });
    ++changes;
}

float Animator::GetFloat(NameHash name, float fallback) const {
    const auto found = std::ranges::find(parameters, name, &Parameter::Name);
    return found == parameters.end() ? fallback : found->Value;
}

bool Animator::OnMessage(std::string_view name, std::string_view argument) {
    if (name != "SetTrigger") return false;
    SetTrigger(argument);
    return true;
}

void Animator::Restart() {
    // A new run has a blend of 1, so ApplyPose does not read the previous state, which is -1 until
    // one has been left.
    layers = {};
    previous = {};
    ++changes;
    if (!controller) return;
    for (size_t i = 0; i < controller->Layers.size(); ++i) layers[i].Current.State = controller->Layers[i].FirstState;
}

void Animator::Rebind() {
    parameters.clear();
    ++changes;
    SetController(controller);
}

void Animator::StartOver() {
    parameters.clear();
    Restart();
}

// Replaces the layer's whole run, so the new state counts as fresh, its transitions as unchecked
// and its speed as unread.
void Animator::Enter(int state, bool blends) {
    const int layer = controller->States[state].Layer;
    previous[layer] = layers[layer].Current;
    layers[layer] = {.Current = {state, 0}, .Blend = blends ? 0.0f : 1.0f};
    ++changes;
}

void Animator::Play(NameHash name, float normalizedTime) {
    const int state = controller ? controller->FindState(name) : -1;
    if (state < 0) return;
    Enter(state, false);
    layers[controller->States[state].Layer].Current.Time = normalizedTime;
    ++changes;
}

Animator::StateInfo Animator::GetCurrentState(int layer) const {
    if (!controller || layer < 0 || layer >= std::ssize(controller->Layers)) return {};
    const Playhead playhead = layers[layer].Current;
    return {controller->States[playhead.State].Name, playhead.Time, controller->States[playhead.State].Clip};
}

bool Animator::TryTake(const AnimatorController::Transition& transition, const LayerRun& run) {
    if (transition.WaitsForEnd && run.Current.Time < 1) return false;
    for (const auto& [parameter, negated] : transition.Conditions) {
        if (GetBool(parameter) == negated) return false;
    }
    // Triggers are used up only now that all conditions hold. If the count falls, say from 3 to 2,
    // one was spent, and the state may then enter itself again from the start.
    const size_t count = parameters.size();
    for (const auto& condition : transition.Conditions) ResetTrigger(condition.Parameter);
    // A flag that stays true must not restart its state on every step.
    const bool heldByFlag = parameters.size() == count && !transition.WaitsForEnd;
    if (heldByFlag && transition.Target == run.Current.State) return false;
    Enter(transition.Target, true);
    return true;
}

void Animator::Advance(float seconds) {
    for (int layer = 0; controller && layer < std::ssize(controller->Layers); ++layer) {
        // After false no member may be read: the animator may be gone once AdvanceLayer has let go
        // of its reference.
        if (!AdvanceLayer(layer, seconds * Speed)) return;
    }
}

bool Animator::AdvanceLayer(int layer, float seconds) {
    const AnimatorController& states = *controller;
    LayerRun& run = layers[layer];
    const auto takeOneOf = [&](const auto& transitions) {
        return std::ranges::any_of(transitions, [&](const auto& transition) { return TryTake(transition, run); });
    };
    // Most steps change nothing that a transition looks at, and so take none again.
    const bool isBeforeEnd = run.Current.Time < 1;
    // A transition sees the time only as before or past the end, so crossing 1 calls for another
    // look. The layer's entries come before the state's own exits, and the first that can be taken
    // wins.
    if (!run.IsChecked || run.CheckedAtChange != changes || run.WasBeforeEnd != isBeforeEnd) {
        const bool taken = takeOneOf(states.Layers[layer].Entries) || takeOneOf(states.States[run.Current.State].Exits);
        // A transition taken leaves the layer unchecked: the new state's own may follow at the next step.
        if (!taken) {
            run.IsChecked = true;
            // Read after the look, not before: ResetTrigger raises the count even when it removes
            // nothing, and a transition held by a flag calls it before it is refused.
            run.CheckedAtChange = changes;
            run.WasBeforeEnd = isBeforeEnd;
        }
    }

    const auto& state = states.States[run.Current.State];
    const AnimationClip& clip = *state.Clip;
    const bool isFresh = std::exchange(run.IsFresh, false);
    if (isFresh && state.Staggered && run.Current.Time == 0) run.Current.Time = VisualRandom.Value();
    if (!run.HasSpeed || run.SpeedAtChange != changes) {
        run.StateSpeed = GetFloat(state.SpeedParameter, 1);
        run.SpeedAtChange = changes;
        run.HasSpeed = true;
    }
    const float from = run.Current.Time;
    // Time is in passes: 0.1 s at a state speed of 1.5 in a clip of 3 s adds 0.05. A negative
    // speed counts as 0. The blend ignores the state's speed, so a state held at 0 still blends
    // in.
    run.Current.Time += std::max(seconds * run.StateSpeed, 0.0f) / clip.Length;
    run.Blend = state.BlendIn > 0 ? std::min(run.Blend + seconds / state.BlendIn, 1.0f) : 1;

    const Playhead playhead = run.Current;
    // A clip that does not loop is sampled a last time in the step that carries it to 1 or past
    // it. A fresh state goes on even when its clock stands still.
    const bool moved = playhead.Time > from && (clip.Loops || from < 1);
    if (!(moved || isFresh)) return true;
    // IsDue leaves out its lower bound, so a fresh state moves it just below the start: a cue at 0
    // is then sent on entering at 0.
    const float cuesFrom = isFresh ? std::nextafter(from, -1.0f) : from;
    const auto isDue = [&](const AnimationClip::Cue& cue) { return IsDue(cue, clip.Loops, cuesFrom, playhead.Time); };
    if (clip.ObjectTracks.empty() && std::ranges::none_of(clip.Cues, isDue)) return true;
    // Only past here do callbacks run, and only here is the animator's own count touched: a step that runs none reads
    // nothing at the far end of the object.
    const Ref<Animator> keepAlive = this;
    // The clip is only a reference into the controller, which a callback may replace before
    // SendCues is through with the cues.
    const Ref<AnimationClip> held = state.Clip;
    if (!clip.ObjectTracks.empty()) SampleObjects(playhead);
    SendCues(clip, cuesFrom, playhead.Time);
    return keepAlive && controller;
}

// In a loop, floor finds the cue's last occurrence up to the end of the step: a cue at 0.25 in a
// step from 2.1 to 2.3 gives floor(2.05) = 2, so 2.25, which is due. A step over several passes
// sends the cue once.
bool Animator::IsDue(const AnimationClip::Cue& cue, bool loops, float from, float to) {
    const float due = cue.Time + (loops ? std::floor(to - cue.Time) : 0);
    return due > from && due <= to;
}

float Animator::ClipTime(Playhead playhead) const {
    const bool loops = controller->States[playhead.State].Clip->Loops;
    return loops ? playhead.Time - std::floor(playhead.Time) : std::min(playhead.Time, 1.0f);
}

void Animator::SampleObjects(Playhead playhead) {
    auto& entry = boundClips[playhead.State];
    if (!entry) entry = std::make_shared<BoundClip>(controller->States[playhead.State].Clip, *GetTransform());
    // The copy keeps the bound clip alive while it samples, since a callback may call
    // SetController, which clears the map.
    std::shared_ptr(entry)->Sample(ClipTime(playhead));
}

void Animator::SendCues(const AnimationClip& clip, float from, float to) {
    for (const auto& cue : clip.Cues) {
        if (!IsDue(cue, clip.Loops, from, to) || IsDestroyed()) continue;
        Ref<Transform> receiver = GetTransform();
        ClipEvent(cue.Message, cue.Argument);
        while (receiver && !receiver->GetSceneObject()->SendMessage(cue.Message, cue.Argument)) {
            receiver = receiver->GetParent();
        }
    }
}

void Animator::ApplyPose(const Model& model, std::span<BonePose> pose) const {
    if (!controller) return;
    const auto apply = [&](Playhead playhead, std::span<BonePose> target) {
        controller->States[playhead.State].Clip->ApplyPose(model, ClipTime(playhead), target);
    };
    for (size_t layer = 0; layer < controller->Layers.size(); ++layer) {
        const LayerRun& run = layers[layer];
        if (run.Blend >= 1) {
            apply(run.Current, pose);
            continue;
        }
        std::array<BonePose, Model::MaxBones> left;
        // Both sides of the blend start from the pose of the lower layers, so a bone that neither
        // clip moves is equal in both and stays as it was.
        std::ranges::copy(pose, left.begin());
        apply(previous[layer], left);
        apply(run.Current, pose);
        for (size_t i = 0; i < pose.size(); ++i) pose[i] = Mix(left[i], pose[i], run.Blend);
    }
}

}  // namespace Quorvel
