// A scripted sequence: tracks of clips laid out in time, and the component that plays them on scene objects.
#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"

namespace Quorvel {

/// What a clip on a track plays.
class TimelineContent : public Object {
public:
    static void Describe(TypeBuilder<TimelineContent> type);
    virtual Ref<TimelineContent> Copy() const { return Make<TimelineContent>(); }
};

/// Content names the clip as a state of a controller.
class AnimationContent final : public TimelineContent {
public:
    static void Describe(TypeBuilder<AnimationContent> type);
    /// The copy shares the clip.
    Ref<TimelineContent> Copy() const override { return Make<AnimationContent>(*this); }

    Ref<AnimationClip> Clip;

private:
    void FindClip();

    Ref<AnimatorController> controller;
    std::string state;
};

/// Auto eases in and out; Manual is a straight line.
enum class BlendCurveMode { Auto, Manual };
ENUM_NAMES(BlendCurveMode, Auto, Manual);

/// All times are seconds.
struct TimelineClip {
    static void Describe(TypeBuilder<TimelineClip> type);

    /// 0 outside the clip, rising and falling over its blends.
    float WeightAt(double time) const;

    double Start = 0;
    double Duration = 1;
    std::string DisplayName;
    Ref<TimelineContent> Content;
    double BlendInDuration = 0;
    double BlendOutDuration = 0;
    BlendCurveMode BlendInCurveMode = BlendCurveMode::Auto;
    BlendCurveMode BlendOutCurveMode = BlendCurveMode::Auto;
};

class TimelineTrack : public Object {
public:
    static void Describe(TypeBuilder<TimelineTrack> type);

    /// An empty, unnamed track of the same class.
    virtual Ref<TimelineTrack> MakeAlike() const = 0;
    virtual void Evaluate(SceneObject& target, double time) const = 0;

    std::string Name;
    std::vector<TimelineClip> Clips;
};

/// Plays the object tracks of animation clips.
class AnimationTrack final : public TimelineTrack {
public:
    Ref<TimelineTrack> MakeAlike() const override { return Make<AnimationTrack>(); }
    void Evaluate(SceneObject& target, double time) const override;
};

/// Its object is active during its clips and inactive between them.
class ActivationTrack final : public TimelineTrack {
public:
    Ref<TimelineTrack> MakeAlike() const override { return Make<ActivationTrack>(); }
    void Evaluate(SceneObject& target, double time) const override;
};

enum class TimelineDurationMode { BasedOnClips, FixedLength };
ENUM_NAMES(TimelineDurationMode, BasedOnClips, FixedLength);

class Timeline final : public Asset {
public:
    static void Describe(TypeBuilder<Timeline> type);

    double GetDuration() const;

    std::vector<Ref<TimelineTrack>> Tracks;
    TimelineDurationMode DurationMode = TimelineDurationMode::BasedOnClips;
    double FixedDuration = 0;
    /// For authoring; playing does not use them.
    double FrameRate = 60;
    bool ScenePreview = true;
};

class TimelineDirector final : public Behaviour {
public:
    static void Describe(TypeBuilder<TimelineDirector> type);

    const Ref<Timeline>& GetTimeline() const { return timeline; }
    /// Stops what was playing; a handler of Stopped already sees the new timeline.
    void SetTimeline(const Ref<Timeline>& value);

    /// A track that was not bound plays on the descendant that has its name; none when there is none.
    Ref<SceneObject> GetBinding(const Ref<TimelineTrack>& track) const;
    void SetBinding(const Ref<TimelineTrack>& track, const Ref<SceneObject>& target);

    /// From the start. Does nothing without a timeline.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    double GetTime() const { return time; }

    bool PlayOnEnable = false;
    /// At the end, and whenever else playing stops.
    Event<Ref<TimelineDirector>> Stopped;

protected:
    void OnEnabled() override;
    void OnDisabled() override { Stop(); }
    void OnUpdate() override;

private:
    void Evaluate();

    Ref<Timeline> timeline;
    std::vector<std::pair<Weak<TimelineTrack>, Ref<SceneObject>>> bindings;
    double time = 0;
    bool playing = false;
};

}  // namespace Quorvel
