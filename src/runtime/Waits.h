// Waits on frames and on time. Each ends as cancelled when its token is, inside the call to Cancel.
// Frame waits resume on the main thread, in the order they began.
#pragma once

#include "runtime/DateTime.h"
#include "runtime/Task.h"

namespace Quorvel {

/// Ends in the update of the next frame.
Task<> NextFrame(CancellationToken token = {});
Task<> WaitFrames(int count, CancellationToken token = {});
/// These end the next time the loop passes that point, which may be in this frame.
Task<> NextFixedStep(CancellationToken token = {});
Task<> AfterLateUpdate(CancellationToken token = {});
Task<> EndOfFrame(CancellationToken token = {});

/// Game time: it stands still at time scale 0, and never ends in the frame it began.
Task<> ScaledDelay(TimeSpan duration, CancellationToken token = {});
Task<> ScaledDelaySeconds(float seconds, CancellationToken token = {});
Task<> ScaledDelayMs(int milliseconds, CancellationToken token = {});

/// Frame time whatever the time scale.
Task<> RealtimeDelay(TimeSpan duration, CancellationToken token = {});
Task<> RealtimeDelaySeconds(float seconds, CancellationToken token = {});
Task<> RealtimeDelayMs(int milliseconds, CancellationToken token = {});

/// Tested once a frame, first in the next one; an error in the test fails the wait. The test is dropped when the
/// scope of the awaiting task closes, so it may capture `this`.
Task<> WaitUntil(std::function<bool()> condition, CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> condition, CancellationToken token = {});

/// Clock time, on any thread and with no need of frames. Zero ends at once; -1 ms ends only by the token.
Task<> TimerDelay(TimeSpan duration, CancellationToken token = {});
Task<> TimerDelayMs(int milliseconds, CancellationToken token = {});

/// The frame loop's side. A frame is BeginFrame, then Resume for each phase in this order.
namespace FrameWaits {

enum class Phase { FixedStep, Update, AfterLateUpdate, EndOfFrame };

/// Both in seconds.
void BeginFrame(float scaledDelta, float unscaledDelta);
void Resume(Phase phase);
/// A whole frame with no scene, for tests: the stepped clock, the main queue and every phase.
void RunFrame(float timeScale = 1, float unscaledDelta = 1.0f / 60);

}  // namespace FrameWaits
}  // namespace Quorvel
