// Two scene components for staged scenes: an object that grows from nothing when it is made, and a timeline that the
// space key starts. Scenes and templates place them; no code calls them.
#pragma once

#include <functional>

#include "platform/animation/Timeline.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {
class IUpdateManager;
}

namespace Tarnwick {

/// Grows linearly from zero to the scale it was made with, over `targetTime` seconds of game time, through the
/// shared update service. Disabled, it holds its size; enabled again, it goes on.
class UpScaleOnAwake final : public Behaviour {
public:
    static void Describe(TypeBuilder<UpScaleOnAwake> type);

    /// Once a frame while it is enabled.
    void UpdateMe();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// Seconds; one of zero or less grows at once.
    float targetTime = 0.5f;
    Vector3 scale;
    bool scaling = false;
    float currentTime = 0;
    Ref<IUpdateManager> updateManager;
    int32_t actionId = -1;
    std::function<void()> updateMeAction;
};

/// Plays its object's timeline when the space key is let go.
class PlayTimelineOnSpace final : public Behaviour {
public:
    static void Describe(TypeBuilder<PlayTimelineOnSpace> type);

protected:
    void OnCreated() override { director = GetComponent<TimelineDirector>(); }
    void OnUpdate() override;

private:
    Ref<TimelineDirector> director;
};

}  // namespace Tarnwick
