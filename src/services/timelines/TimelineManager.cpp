/*
 * Loads a timeline asset, copies it and plays the copy on a director. Load sets the state to
 * loaded and Play to playing; when the director stops, Clear empties the state and calls the
 * listener. Initialize has to run first, because it obtains the director that the other methods
 * use and subscribes Clear to its stop event.
 */
#include "services/timelines/TimelineManager.h"

#include <algorithm>
#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Diagnostics.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

namespace {

// The new track joins the timeline at once, with only its name set here. Clips and binding are
// left to the caller.
Ref<TimelineTrack> AddTrackLike(const TimelineTrack& source, Timeline& timeline, std::string name) {
    const auto track = source.MakeAlike();
    track->Name = std::move(name);
    timeline.Tracks.push_back(track);
    return track;
}

void CopyClips(const TimelineTrack& source, TimelineTrack& target) {
    target.Clips = source.Clips;
    for (TimelineClip& clip : target.Clips) {
        // Copying the list alone would leave both tracks sharing one content object, so a change
        // through the copy would reach the source.
        if (clip.Content) clip.Content = clip.Content->Copy();
    }
}

}  // namespace

void TimelineManager::Describe(TypeBuilder<TimelineManager> type) {
    type.Base<Behaviour>();
}

Task<> TimelineManager::Initialize() {
    director = GetSceneObject()->GetOrAddComponent<TimelineDirector>();
    director->Stopped.Add(this, &TimelineManager::Clear);
    CommonLocator::Register<ITimelineManager>(this);
    return CompletedTask();
}

Task<> TimelineManager::Load(std::string timelineAssetKey, std::optional<Objects> objects) {
    const auto asset = co_await CommonLocator::Get<IAssetManager>()->LoadAssetAsync<Timeline>(timelineAssetKey);
    // Returns before the director is touched, so a missing asset does not interrupt a sequence
    // that is playing.
    if (!asset) co_return Diagnostics::Info("Could not find timeline with key: " + timelineAssetKey);

    // Stopped later, the old sequence would clear the new one.
    if (director->IsPlaying()) director->Stop();
    const auto timeline = TimelineHelper::DeepCopyTimeline(*asset, *director);
    // Has to follow the deep copy, which binds the new tracks: the duplication finds each track's
    // object through its binding.
    if (objects) TimelineHelper::DuplicateTracksForObjects(typeid(AnimationTrack), *director, *timeline, *objects);
    director->SetTimeline(timeline);
    state = TimeLineState::Loaded;
}

void TimelineManager::Play() {
    if (state == TimeLineState::Empty) return Diagnostics::Error("No timelines registered");
    state = TimeLineState::Playing;
    director->Play();
}

void TimelineManager::Clear() {
    state = TimeLineState::Empty;
    director->SetTimeline(nullptr);
    // The state and the timeline are already cleared here, so the listener may begin the next
    // sequence. Calling a copy lets it replace Stopped while it runs.
    if (const auto stopped = Stopped) stopped();
}

Ref<Timeline> TimelineHelper::DeepCopyTimeline(const Timeline& source, TimelineDirector& director) {
    const auto copy = Make<Timeline>();
    for (const auto& sourceTrack : source.Tracks) {
        const auto track = AddTrackLike(*sourceTrack, *copy, sourceTrack->Name);
        CopyClips(*sourceTrack, *track);
        // Bindings are looked up by track, and the copied tracks are new objects, so each needs
        // its own.
        director.SetBinding(track, director.GetBinding(sourceTrack));
    }
    copy->FrameRate = source.FrameRate;
    copy->ScenePreview = source.ScenePreview;
    copy->DurationMode = source.DurationMode;
    copy->FixedDuration = source.FixedDuration;
    return copy;
}

void TimelineHelper::DuplicateTracksForObjects(const std::type_info& trackType, TimelineDirector& director,
                                               Timeline& timeline, const ITimelineManager::Objects& objects) {
    // Loops over a copy of the list, because AddTrackLike appends to the timeline's own. That
    // would invalidate the loop, and duplicates would be duplicated again.
    for (const auto& source : std::vector(timeline.Tracks)) {
        const TimelineTrack& sourceTrack = *source;
        if (typeid(sourceTrack) != trackType) continue;

        auto others = objects;
        // For objects A, B and C and a track bound to A, this leaves B and C, and the duplicate
        // goes to C. Erasing nothing means that the track belongs to none of them.
        if (std::erase(others, director.GetBinding(source)) == 0) {
            const std::string names = Text::Join(",", objects, [](const auto& object) { return object->GetName(); });
            return Diagnostics::Info(source->Name + " track does not contain reference to any of these objects [" +
                                     names + "]");
        }
        const auto duplicate = AddTrackLike(sourceTrack, timeline, "New track");
        if (others.empty()) return Diagnostics::Info("No scene objects are left to assign to the new track");
        director.SetBinding(duplicate, others.back());
        CopyClips(sourceTrack, *duplicate);
    }
}

}  // namespace Quorvel
