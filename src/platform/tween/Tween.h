// The handle of a value that changes over time; Tweens.h starts them. A tween runs on when its handle is dropped, and
// ends without calling back when its target is destroyed. Set it up in the frame that starts it. Times are in seconds.
#pragma once

#include <functional>
#include <string>

#include "platform/tween/Ease.h"
#include "runtime/Task.h"

namespace Quorvel {

struct Curve;

namespace Detail {
class TweenState;
}

enum class LoopStyle {
    Restart,
    Yoyo,         // Every second loop runs backwards.
    Incremental,  // Each loop goes on from where the last ended.
};
ENUM_NAMES(LoopStyle, Restart, Yoyo, Incremental);

/// Every operation is harmless on a default handle and on a tween that has ended.
class Tween {
public:
    static constexpr int Forever = -1;

    Tween() = default;
    explicit Tween(Ref<Detail::TweenState> state) : state(std::move(state)) {}

    /// `strength` is the overshoot of a back ease or the amplitude of an elastic one; `period` is in seconds.
    Tween Eased(Ease ease, float strength = DefaultOvershoot, float period = 0) const;
    Tween Eased(const Curve& curve) const;
    /// The start value is read when the delay ends.
    Tween Delayed(float seconds) const;
    Tween Looped(int count, LoopStyle style = LoopStyle::Restart) const;
    /// Goes on while the time scale is 0.
    Tween Unscaled() const;
    /// For Tweens::KillNamed.
    Tween Named(std::string name) const;
    /// One more object that it dies with and can be killed by.
    Tween OwnedBy(const Ref<Object>& owner) const;

    // A tween has one callback of each kind; setting it again replaces it.
    Tween OnStart(std::function<void()> callback) const;
    Tween OnUpdate(std::function<void()> callback) const;
    /// The value is exactly the end value by then.
    Tween OnComplete(std::function<void()> callback) const;
    /// After Kill, and after OnComplete.
    Tween OnKill(std::function<void()> callback) const;

    bool IsAlive() const;
    /// Whether it has reached its end, by its time or by Complete; a tween killed before that has not.
    bool HasCompleted() const;
    /// Leaves the value as it is.
    void Kill() const;
    /// Jumps to the end and calls back. An endless tween is killed.
    void Complete() const;
    /// Goes back to the start value and to before the delay, and waits for Play.
    void Rewind() const;
    void Pause() const;
    void Play() const;

    /// Succeeds when the tween ends in any way. A tween can be awaited as it is.
    Task<> ToTask() const;

protected:
    friend class Sequence;

    Ref<Detail::TweenState> state;
};

/// Tweens, pauses and callbacks on one time line; Tweens::NewSequence starts one. It takes over the tweens that it is
/// given, so set those up first. It dies with any of their targets.
class Sequence : public Tween {
public:
    using Tween::Tween;

    /// After everything so far.
    Sequence Append(const Tween& tween) const;
    /// Together with the last tween that was appended.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float atSeconds, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
};

}  // namespace Quorvel
