#include "platform/tween/Tween.h"

#include "platform/math/Curve.h"
#include "platform/scene/Clock.h"
#include "platform/scene/FrameLoop.h"
#include "platform/tween/Module.h"
#include "platform/tween/Tweens.h"
#include "runtime/Diagnostics.h"
#include "runtime/Guards.h"
#include "runtime/Recycler.h"
#include "runtime/ScratchLists.h"

namespace Quorvel {
namespace Detail {

/// A tween or a sequence. What it shows depends only on the time it is given, so a sequence can drive it both ways.
/// Many start and end in every frame of a battle, so their memory is recycled.
class TweenState final : public Object, public Recycler::Recycled {
public:
    /// A member of a sequence: a tween, or else a callback.
    struct Item {
        float At = 0;
        Ref<TweenState> Child;
        std::function<void()> Callback;
        bool WasCalled = false;
    };

    /// With the delay and all loops; an endless tween counts one loop.
    float TotalSeconds() const { return Delay + Duration * static_cast<float>(std::max(Loops, 1)); }

    bool HasLostTarget() const {
        return std::ranges::any_of(Targets, [](const Weak<Object>& target) { return !target; });
    }

    void Advance(float seconds) {
        Elapsed += seconds;
        if (SeekTo(Elapsed)) End();
    }

    /// True once the time lies at or past the end.
    bool SeekTo(double time) {
        // Whole frames add up to a hair less than the round figures that tweens are given.
        constexpr double Tolerance = 1e-5;

        if (!hasBegun && time + Tolerance < Delay) return false;
        const bool isFinished = Loops != Tween::Forever && time + Tolerance >= TotalSeconds();
        if (isFinished && wasFinished) return true;
        wasFinished = isFinished;

        if (!std::exchange(hasBegun, true)) {
            if (Track) Track->Begin();
            Call(&TweenState::Started);
        }
        if (isFinished || Duration <= 0) {
            Show(std::max(Loops - 1, 0), 1);
        } else {
            const double loopsRun = std::max(time - Delay, 0.0) / Duration;
            Show(Numeric::ToInt(loopsRun), static_cast<float>(loopsRun - std::floor(loopsRun)));
        }
        Call(&TweenState::Updated);
        if (isFinished) {
            // As its completion callback would be called: not after an update callback that let it go.
            HasCompleted = HasCompleted || CanGoOn();
            Call(&TweenState::Completed);
        }
        return isFinished;
    }

    void Rewind() {
        Elapsed = 0;
        shownLoop = 0;
        wasFinished = false;
        if (hasBegun && Track) Track->Apply(0);
        for (Item& item : Items | std::views::reverse) {
            item.WasCalled = false;
            if (item.Child) item.Child->Rewind();
        }
    }

    void End() {
        if (!std::exchange(IsAlive, false)) return;
        const bool callsBack = !HasLostTarget();
        const auto killed = std::exchange(Killed, {});
        if (killed && callsBack) Diagnostics::RunGuarded(killed, "A tween's callback");
        for (size_t i = 0; i < Items.size(); ++i) {
            if (Items[i].Child) Items[i].Child->End();
        }
        if (Ended) Ended->TrySetResult();
    }

    /// Lets go of whatever the callbacks hold, which may be the holder of this tween's handle.
    void Release() {
        for (Callback* callback : {&Started, &Updated, &Completed}) callback->Set(nullptr);
        Killed = nullptr;
        Track = nullptr;
        for (const Item& item : std::exchange(Items, {})) {
            if (item.Child) item.Child->Release();
        }
    }

    std::vector<Weak<Object>, Recycler::Allocator<Weak<Object>>> Targets;
    std::shared_ptr<TweenTrack> Track;  // Null for a sequence.
    std::vector<Item> Items;
    float LastAppendedAt = 0;

    float Duration = 0;
    float Delay = 0;
    int Loops = 1;
    LoopStyle Style = LoopStyle::Restart;
    Ease Easing = Ease::Default;
    float Strength = DefaultOvershoot;
    float Period = 0;
    std::optional<Curve> Shape;
    std::string Name;
    /// A callback that may run many times, with a count of its settings, so that a call knows whether this one was
    /// set anew while it ran. Each counts its own: a callback that sets another leaves itself in place.
    struct Callback {
        std::function<void()> Function;
        uint32_t Edits = 0;

        void Set(std::function<void()> function) {
            Function = std::move(function);
            ++Edits;
        }
    };
    Callback Started, Updated, Completed;
    std::function<void()> Killed;
    std::optional<TaskCompletionSource<>> Ended;

    double Elapsed = 0;
    bool IsAlive = true;
    /// Once it has reached its end, whatever came after.
    bool HasCompleted = false;
    bool IsPaused = false;
    bool IsUnscaled = false;
    bool IsInSequence = false;

private:
    /// Any callback may kill the tween or destroy its target.
    bool CanGoOn() const { return IsAlive && !HasLostTarget(); }

    /// A callback may set any callback anew, itself too, or let the tween go: it runs moved out of its place, and goes
    /// back there unless it was itself set anew meanwhile, or the tween ended. A copy would copy its captures, from the
    /// heap, at every call.
    void Call(Callback TweenState::* slot) {
        Callback& place = this->*slot;
        if (!place.Function || !CanGoOn()) return;
        std::function<void()> callback = std::exchange(place.Function, nullptr);
        const uint32_t edits = place.Edits;
        const Finally putBack([&] {
            if (IsAlive && edits == place.Edits) place.Function = std::move(callback);
        });
        callback();
    }

    /// A sequence's callback, by value: the sequence's list may grow while it runs.
    void CallItem(size_t index) {
        const std::function<void()> callback = Items[index].Callback;
        if (callback && CanGoOn()) callback();
    }

    void Show(int loop, float phase) {
        if (!CanGoOn()) return;
        if (Style == LoopStyle::Yoyo && loop % 2 == 1) phase = 1 - phase;
        const float progress =
            Shape ? Shape->Evaluate(phase) : Evaluate(Easing, phase, Strength, Duration > 0 ? Period / Duration : 0);
        if (Track) {
            Track->Apply(Style == LoopStyle::Incremental ? static_cast<float>(loop) + progress : progress);
            return;
        }
        if (loop > shownLoop) FinishLoop();
        shownLoop = loop;
        ShowItems(progress * Duration);
    }

    void FinishLoop() {
        if (shownLoop % 2 == 0 || Style != LoopStyle::Yoyo) ShowItems(Duration);
        if (Style == LoopStyle::Yoyo) return;

        const double elapsed = Elapsed;
        const bool finished = wasFinished;
        Rewind();
        Elapsed = elapsed;
        wasFinished = finished;
    }

    void ShowItems(float time) {
        // Backwards first, so that of two tweens of one value the earlier has the last word.
        for (Item& item : Items | std::views::reverse) {
            if (item.At <= time || !std::exchange(item.WasCalled, false)) continue;
            if (item.Child) item.Child->Rewind();
        }
        for (size_t i = 0; i < Items.size() && Items[i].At <= time && CanGoOn(); ++i) {
            const bool isFirstVisit = !std::exchange(Items[i].WasCalled, true);
            if (const Ref<TweenState> child = Items[i].Child) {
                child->SeekTo(time - Items[i].At);
            } else if (isFirstVisit) {
                CallItem(i);
            }
        }
    }

    int shownLoop = 0;
    bool hasBegun = false;
    bool wasFinished = false;
};

}  // namespace Detail

namespace {

using Detail::TweenState;

/// Oldest first. Never destroyed, as its callbacks may hold anything.
std::vector<Ref<TweenState>>& running = *new std::vector<Ref<TweenState>>;

Ref<TweenState> Start() {
    return running.emplace_back(Make<TweenState>());
}

void AdvanceOne(TweenState& tween) {
    if (!tween.IsAlive || tween.IsInSequence) return;
    if (tween.HasLostTarget()) return tween.End();
    if (tween.IsPaused) return;
    try {
        tween.Advance(tween.IsUnscaled ? FrameTime::UnscaledDelta() : FrameTime::Delta());
    } catch (...) {
        Diagnostics::ReportException(std::current_exception(), "A tween");
        tween.End();
    }
}

void AdvanceAll() {
    // Those that callbacks start wait for the next frame.
    for (size_t i = 0, count = running.size(); i < count; ++i) AdvanceOne(*Ref(running[i]));

    // Kept from frame to frame: some tween ends in most frames of a battle.
    static ScratchLists<Ref<TweenState>> lists;
    const auto ended = lists.Take();
    std::erase_if(running, [&](const Ref<TweenState>& tween) {
        if (!tween->IsAlive && !tween->IsInSequence) ended->push_back(tween);
        return !tween->IsAlive || tween->IsInSequence;
    });
    for (const auto& tween : *ended) tween->Release();
}

void DropAll() {
    for (const auto& tween : std::exchange(running, {})) {
        tween->IsAlive = false;
        tween->Release();
        if (tween->Ended) tween->Ended->TrySetCanceled();
    }
}

bool Drives(const TweenState& tween, const Object* wanted) {
    return wanted && tween.IsAlive && std::ranges::any_of(tween.Targets, [&](const Weak<Object>& target) {
               const auto* component = As<Component>(target.Get());
               return target.Get() == wanted || (component && component->GetSceneObject() == wanted);
           });
}

template <class Predicate>
void KillWhere(Predicate matches) {
    for (size_t i = 0, count = running.size(); i < count; ++i) {
        const Ref<TweenState> tween = running[i];
        if (!tween->IsInSequence && matches(*tween)) tween->End();
    }
}

template <class Change>
Tween Edit(const Ref<TweenState>& state, Change change) {
    if (state && state->IsAlive) change(*Ref(state));
    return Tween(state);
}

void AddItem(TweenState& sequence, TweenState::Item item) {
    sequence.Duration = std::max(sequence.Duration, item.At + (item.Child ? item.Child->TotalSeconds() : 0));
    const auto place = std::ranges::upper_bound(sequence.Items, item.At, {}, &TweenState::Item::At);
    sequence.Items.insert(place, std::move(item));
}

}  // namespace

Tween Detail::StartTween(const Object* target, std::shared_ptr<TweenTrack> track, float duration) {
    const Ref<TweenState> state = Start();
    if (target) state->Targets.emplace_back(const_cast<Object*>(target));
    state->Track = std::move(track);
    state->Duration = duration > 0 ? duration : 0;
    return Tween(state);
}

Tween Tween::Eased(Ease ease, float strength, float period) const {
    return Edit(state, [&](TweenState& tween) {
        tween.Easing = ease;
        tween.Strength = strength;
        tween.Period = period;
        tween.Shape.reset();
    });
}

Tween Tween::Eased(const Curve& curve) const {
    return Edit(state, [&](TweenState& tween) { tween.Shape = curve; });
}

Tween Tween::Delayed(float seconds) const {
    return Edit(state, [&](TweenState& tween) { tween.Delay = seconds > 0 ? seconds : 0; });
}

Tween Tween::Looped(int count, LoopStyle style) const {
    return Edit(state, [&](TweenState& tween) {
        tween.Loops = count < 0 ? Forever : std::max(count, 1);
        tween.Style = style;
    });
}

Tween Tween::Unscaled() const {
    return Edit(state, [](TweenState& tween) { tween.IsUnscaled = true; });
}

Tween Tween::Named(std::string name) const {
    return Edit(state, [&](TweenState& tween) { tween.Name = std::move(name); });
}

Tween Tween::OwnedBy(const Ref<Object>& owner) const {
    return Edit(state, [&](TweenState& tween) { tween.Targets.emplace_back(owner); });
}

Tween Tween::OnStart(std::function<void()> callback) const {
    return Edit(state, [&](TweenState& tween) { tween.Started.Set(std::move(callback)); });
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    return Edit(state, [&](TweenState& tween) { tween.Updated.Set(std::move(callback)); });
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    return Edit(state, [&](TweenState& tween) { tween.Completed.Set(std::move(callback)); });
}

Tween Tween::OnKill(std::function<void()> callback) const {
    return Edit(state, [&](TweenState& tween) { tween.Killed = std::move(callback); });
}

bool Tween::IsAlive() const {
    return state && state->IsAlive && !state->HasLostTarget();
}

bool Tween::HasCompleted() const {
    return state && state->HasCompleted;
}

void Tween::Kill() const {
    Edit(state, [](TweenState& tween) { tween.End(); });
}

void Tween::Complete() const {
    Edit(state, [](TweenState& tween) {
        if (tween.Loops != Forever && !tween.HasLostTarget()) tween.SeekTo(tween.TotalSeconds());
        tween.End();
    });
}

void Tween::Rewind() const {
    Pause();
    if (IsAlive()) state->Rewind();
}

void Tween::Pause() const {
    Edit(state, [](TweenState& tween) { tween.IsPaused = true; });
}

void Tween::Play() const {
    Edit(state, [](TweenState& tween) { tween.IsPaused = false; });
}

Task<> Tween::ToTask() const {
    if (!IsAlive()) return CompletedTask();
    if (!state->Ended) state->Ended.emplace();
    return state->Ended->GetTask();
}

Sequence Sequence::Append(const Tween& tween) const {
    Edit(state, [](TweenState& sequence) { sequence.LastAppendedAt = sequence.Duration; });
    return Join(tween);
}

Sequence Sequence::Join(const Tween& tween) const {
    return Insert(state ? state->LastAppendedAt : 0, tween);
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    if (!IsAlive() || !tween.IsAlive() || tween.state->IsInSequence) return *this;

    TweenState& child = *tween.state;
    child.IsInSequence = true;
    state->Targets.insert(state->Targets.end(), child.Targets.begin(), child.Targets.end());
    AddItem(*state, {.At = atSeconds, .Child = tween.state});
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    Edit(state, [&](TweenState& sequence) {
        sequence.LastAppendedAt = sequence.Duration;
        sequence.Duration += std::max(seconds, 0.0f);
    });
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    Edit(state, [&](TweenState& sequence) {
        sequence.LastAppendedAt = sequence.Duration;
        AddItem(sequence, {.At = sequence.Duration, .Callback = std::move(callback)});
    });
    return *this;
}

Sequence Tweens::NewSequence() {
    const Sequence sequence(Start());
    sequence.Eased(Ease::Linear);
    return sequence;
}

void Tweens::Kill(const Ref<Object>& target) {
    KillWhere([&](const TweenState& tween) { return Drives(tween, target.Get()); });
}

void Tweens::KillNamed(std::string_view name) {
    KillWhere([&](const TweenState& tween) { return !name.empty() && tween.Name == name; });
}

bool Tweens::IsTweening(const Ref<Object>& target) {
    return std::ranges::any_of(running, [&](const Ref<TweenState>& tween) { return Drives(*tween, target.Get()); });
}

int Tweens::RunningCount() {
    return static_cast<int>(std::ranges::count_if(
        running, [](const Ref<TweenState>& tween) { return tween->IsAlive && !tween->IsInSequence; }));
}

void RegisterTweens() {
    FrameLoop::SetHook(FramePhase::Tweens, "tweens", AdvanceAll);
    FrameLoop::SetResetHook("tweens", DropAll);
}

}  // namespace Quorvel
