/*
 * Plays timelines by moving one clock and evaluating each track at that time on the object bound
 * to it. Tracks keep no playing state, so a result follows from the time and the clips alone.
 * Clips fade by weights, which an animation track turns into shares and an activation track into
 * on or off.
 */
#include "platform/animation/Timeline.h"

#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

float Ramp(double elapsed, double length, BlendCurveMode mode) {
    // A blend of no length is complete at once, which also avoids dividing by zero.
    const float share = length > 0 ? Math::Clamp01(static_cast<float>(elapsed / length)) : 1;
    return mode == BlendCurveMode::Auto ? Math::SmoothStep(0, 1, share) : share;
}

}  // namespace

void TimelineContent::Describe(TypeBuilder<TimelineContent> type) {
    type.Polymorphic();
}

void AnimationContent::Describe(TypeBuilder<AnimationContent> type) {
    type.Base<TimelineContent>().Fields(FIELD(controller), FIELD(state)).AfterRead<&AnimationContent::FindClip>();
}

void AnimationContent::FindClip() {
    const int index = controller->FindState(state);
    if (index < 0) throw ArgumentException("There is no state '" + state + "'.");
    // Found once after reading, so a wrong state name fails there and not while the timeline
    // plays.
    Clip = controller->States[index].Clip;
}

void TimelineClip::Describe(TypeBuilder<TimelineClip> type) {
    type.Fields(FIELD(Start), FIELD(Duration), FIELD(Content), FIELD(DisplayName), FIELD(BlendInDuration),
                FIELD(BlendOutDuration), FIELD(BlendInCurveMode), FIELD(BlendOutCurveMode));
}

float TimelineClip::WeightAt(double time) const {
    if (time < Start || time > Start + Duration) return 0;
    // With straight blends of 1 s in and 2 s out, a clip from 2 to 6 weighs 0.5 at 2.5 and again
    // 0.5 at 5. Where the two blends overlap, their weights multiply.
    return Ramp(time - Start, BlendInDuration, BlendInCurveMode) *
           Ramp(Start + Duration - time, BlendOutDuration, BlendOutCurveMode);
}

void TimelineTrack::Describe(TypeBuilder<TimelineTrack> type) {
    type.Polymorphic().Fields(FIELD(Name), FIELD(Clips));
}

void AnimationTrack::Evaluate(SceneObject& target, double time) const {
    float total = 0;
    for (const TimelineClip& clip : Clips) {
        const auto content = As<AnimationContent>(clip.Content);
        const float weight = clip.WeightAt(time);
        if (weight <= 0 || !content || !content->Clip) continue;
        // Each clip is laid over those before it with its share of the total so far: weights of
        // 0.5 and 0.5 give shares of 1 and 0.5, an even mix. Skipping weights of 0 keeps the total
        // above zero.
        total += weight;
        const float passes = static_cast<float>(time - clip.Start) / content->Clip->Length;
        BoundClip(content->Clip, *target.GetTransform())
            .Sample(content->Clip->Loops ? Math::Repeat(passes, 1) : passes, weight / total);
    }
}

void ActivationTrack::Evaluate(SceneObject& target, double time) const {
    // Weight decides, so a clip that blends in is not yet active at its exact start. A track
    // without clips turns its object off.
    target.SetActive(std::ranges::any_of(Clips, [&](const TimelineClip& clip) { return clip.WeightAt(time) > 0; }));
}

void Timeline::Describe(TypeBuilder<Timeline> type) {
    type.Base<Asset>().Fields(FIELD(Tracks), FIELD(DurationMode), FIELD(FixedDuration), FIELD(FrameRate),
                              FIELD(ScenePreview));
}

double Timeline::GetDuration() const {
    if (DurationMode == TimelineDurationMode::FixedLength) return FixedDuration;
    double end = 0;
    for (const auto& track : Tracks) {
        for (const TimelineClip& clip : track->Clips) end = std::max(end, clip.Start + clip.Duration);
    }
    return end;
}

void TimelineDirector::Describe(TypeBuilder<TimelineDirector> type) {
    type.Base<Behaviour>().Fields(FIELD(timeline), FIELD(PlayOnEnable));
}

void TimelineDirector::SetTimeline(const Ref<Timeline>& value) {
    if (value == timeline) return;
    timeline = value;
    Stop();
}

Ref<SceneObject> TimelineDirector::GetBinding(const Ref<TimelineTrack>& track) const {
    for (const auto& [bound, target] : bindings) {
        // A track bound to null ends here too and plays on nothing; the search by name is only for
        // tracks without a binding.
        if (bound == track) return target;
    }
    const auto named = GetTransform()->FindDescendant(track->Name);
    return named ? named->GetSceneObject() : nullptr;
}

void TimelineDirector::SetBinding(const Ref<TimelineTrack>& track, const Ref<SceneObject>& target) {
    std::erase_if(bindings, [&](const auto& binding) { return !binding.first || binding.first == track; });
    bindings.emplace_back(track, target);
}

void TimelineDirector::Play() {
    if (!timeline) return;
    playing = true;
    time = 0;
    Evaluate();
}

void TimelineDirector::Stop() {
    // Cleared before the event, so a handler may call Play, and calling Stop again raises nothing.
    if (std::exchange(playing, false)) Stopped(Ref(this));
}

void TimelineDirector::OnEnabled() {
    if (PlayOnEnable) Play();
}

void TimelineDirector::OnUpdate() {
    if (!playing) return;
    const double duration = timeline->GetDuration();
    // Held at the duration, so the last evaluation falls exactly on the end, where a clip that
    // ends there without a blend out still has its full weight.
    time = std::min(time + FrameTime::Delta(), duration);
    Evaluate();
    if (time >= duration) Stop();
}

void TimelineDirector::Evaluate() {
    // Walks a copy, since switching objects on or off can run callbacks that change the timeline
    // or its tracks.
    for (const auto& track : std::vector(timeline->Tracks)) {
        if (const auto target = GetBinding(track)) track->Evaluate(*target, time);
    }
}

}  // namespace Quorvel
