// The scene behaviour through which framework code runs engine routines, and which tells when the screen turns.
#pragma once

#include "engine/behaviour/BaseBehaviour.h"
#include "runtime/Event.h"

namespace Quorvel {

enum class ScreenOrientation : int32_t { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };
ENUM_NAMES(ScreenOrientation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight);

class IEngineBridge : public virtual Object {
public:
    virtual RoutineId StartCoroutine(Routine routine) = 0;
    virtual void StopAllCoroutines() = 0;
    virtual void StopCoroutine(RoutineId id) = 0;
};

/// Outlives scene loads. Every frame a screen wider than high is landscape-left, any other portrait.
class EngineBridge final : public BaseBehaviour, public IEngineBridge {
public:
    static void Describe(TypeBuilder<EngineBridge> type);

    RoutineId StartCoroutine(Routine routine) override { return StartRoutine(std::move(routine)); }
    void StopAllCoroutines() override { StopAllRoutines(); }
    void StopCoroutine(RoutineId id) override { StopRoutine(id); }

    Quorvel::ScreenOrientation ScreenOrientation() const { return screenOrientation; }
    /// Raised with the new value when the orientation changes.
    Event<Quorvel::ScreenOrientation> OnScreenOrientationChange;

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    void SetScreenOrientation(Quorvel::ScreenOrientation value);

    Quorvel::ScreenOrientation screenOrientation = Quorvel::ScreenOrientation::Portrait;
};

/// What the screen's size makes of the orientation.
ScreenOrientation OrientationOfScreen();

}  // namespace Quorvel
