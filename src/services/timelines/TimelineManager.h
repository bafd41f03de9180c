// Plays one scripted sequence at a time on the director of its object. It works on a copy, so the asset never changes.
#pragma once

#include <functional>
#include <optional>
#include "framework/core/IManager.h"
#include "platform/animation/Timeline.h"

namespace Quorvel {

class ITimelineManager : public virtual Object {
public:
    enum class TimeLineState { Empty, Loaded, Playing };
    using Objects = std::vector<Ref<SceneObject>>;

    virtual TimeLineState State() const = 0;
    /// With `objects`, each animation track also plays on the last of them that is not its own.
    virtual Task<> Load(std::string timelineAssetKey, std::optional<Objects> objects = std::nullopt) = 0;
    virtual void Play() = 0;

    /// When a sequence has ended, for whatever reason.
    std::function<void()> Stopped;
};

class TimelineManager final : public Behaviour, public ITimelineManager, public IManager {
public:
    static void Describe(TypeBuilder<TimelineManager> type);

    Task<> Initialize() override;
    TimeLineState State() const override { return state; }
    Task<> Load(std::string timelineAssetKey, std::optional<Objects> objects = std::nullopt) override;
    void Play() override;

private:
    void Clear();

    TimeLineState state = TimeLineState::Empty;
    Ref<TimelineDirector> director;
};

namespace TimelineHelper {
/// The copy's tracks are bound as those of the source are.
Ref<Timeline> DeepCopyTimeline(const Timeline& source, TimelineDirector& director);
/// Duplicates the tracks of exactly that class. It gives up at the first that is not bound to one of the objects, or
/// that has no other to go to.
void DuplicateTracksForObjects(const std::type_info& trackType, TimelineDirector& director, Timeline& timeline,
                               const ITimelineManager::Objects& objects);
}  // namespace TimelineHelper

}  // namespace Quorvel
