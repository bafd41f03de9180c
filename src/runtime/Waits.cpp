#include "runtime/Waits.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "runtime/PendingWait.h"
#include "runtime/Scheduler.h"
#include "runtime/ScratchLists.h"

namespace Quorvel {
namespace {

using FrameWaits::Phase;

/// Keeps the rounding of summed frame times from costing a whole frame.
constexpr double SecondsTolerance = 1e-6;

struct FrameWait final : Detail::PendingWait<> {
    std::function<bool()> isOver;
    /// Waits in the update are first looked at in the frame after this one.
    int64_t startFrame = 0;
};

struct Frames {
    std::mutex mutex;
    std::array<std::vector<Ref<FrameWait>>, 4> waits;
    std::atomic<int64_t> number{0};
    float scaledDelta = 0;
    float unscaledDelta = 0;
};

/// Never destroyed, as tasks may still be waiting when the process ends.
Frames& Shared() {
    static auto* frames = new Frames;
    return *frames;
}

Task<> Begin(Phase phase, const CancellationToken& token, std::function<bool()> isOver = {}) {
    const auto wait = Make<FrameWait>();
    wait->isOver = std::move(isOver);
    wait->startFrame = Shared().number;
    wait->CancelWith(token);
    const std::lock_guard lock(Shared().mutex);
    Shared().waits[static_cast<size_t>(phase)].push_back(wait);
    return Task<>(wait);
}

Task<> CountDown(double seconds, float Frames::* delta, const CancellationToken& token) {
    return Begin(Phase::Update, token, [seconds, delta]() mutable {
        seconds -= Shared().*delta;
        return !(seconds > SecondsTolerance);
    });
}

/// Whether the wait goes on.
bool Poll(FrameWait& wait, Phase phase) {
    if (wait.Status() != TaskStatus::Running) return false;
    // Nobody could learn of its end, and what its test captured may be gone.
    if (wait.ReferenceCount() == 1 && !wait.HasContinuations()) return false;
    if (phase == Phase::Update && wait.startFrame == Shared().number) return true;

    std::exception_ptr error;
    try {
        if (wait.isOver && !wait.isOver()) return true;
    } catch (...) {
        error = std::current_exception();
    }
    wait.TryComplete(error);
    return false;
}

class TimerWait final : public Detail::PendingWait<> {
public:
    void Start(TimeSpan duration) {
        const auto entry = Make<Timer::Entry>(Recycler::Callable([self = Ref(this)] {
            self->rang = true;
            self->TryComplete(nullptr);
        }));
        alarm = entry;
        entry->Change(duration);
    }

private:
    void OnEnded() override {
        PendingWait::OnEnded();
        // An alarm that rang is no longer armed: only a wait that ended otherwise, as by its token, disarms it.
        if (rang) return;
        if (const auto entry = alarm.Lock()) entry->Change(TimeSpan(-1));
    }

    /// The scheduler owns the alarm, and the alarm this wait.
    Weak<Timer::Entry> alarm;
    /// Set by the alarm before it ends the wait.
    std::atomic<bool> rang{false};
};

}  // namespace

Task<> NextFrame(CancellationToken token) {
    return Begin(Phase::Update, token);
}

Task<> WaitFrames(int count, CancellationToken token) {
    return Begin(Phase::Update, token, [count]() mutable { return count-- <= 1; });
}

Task<> NextFixedStep(CancellationToken token) {
    return Begin(Phase::FixedStep, token);
}

Task<> AfterLateUpdate(CancellationToken token) {
    return Begin(Phase::AfterLateUpdate, token);
}

Task<> EndOfFrame(CancellationToken token) {
    return Begin(Phase::EndOfFrame, token);
}

Task<> ScaledDelay(TimeSpan duration, CancellationToken token) {
    return CountDown(duration.TotalSeconds(), &Frames::scaledDelta, token);
}

Task<> ScaledDelaySeconds(float seconds, CancellationToken token) {
    return CountDown(seconds, &Frames::scaledDelta, token);
}

Task<> ScaledDelayMs(int milliseconds, CancellationToken token) {
    return CountDown(milliseconds / 1000.0, &Frames::scaledDelta, token);
}

Task<> RealtimeDelay(TimeSpan duration, CancellationToken token) {
    return CountDown(duration.TotalSeconds(), &Frames::unscaledDelta, token);
}

Task<> RealtimeDelaySeconds(float seconds, CancellationToken token) {
    return CountDown(seconds, &Frames::unscaledDelta, token);
}

Task<> RealtimeDelayMs(int milliseconds, CancellationToken token) {
    return CountDown(milliseconds / 1000.0, &Frames::unscaledDelta, token);
}

Task<> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return Begin(Phase::Update, token, std::move(condition));
}

Task<> WaitWhile(std::function<bool()> condition, CancellationToken token) {
    return WaitUntil([condition = std::move(condition)] { return !condition(); }, std::move(token));
}

Task<> TimerDelay(TimeSpan duration, CancellationToken token) {
    const bool isEndless = duration == TimeSpan::FromMilliseconds(-1);
    if (duration < TimeSpan::Zero && !isEndless) throw ArgumentOutOfRangeException("duration");
    if (token.IsCancellationRequested()) return CanceledTask();
    if (duration == TimeSpan::Zero) return CompletedTask();

    const auto wait = Make<TimerWait>();
    wait->Start(isEndless ? TimeSpan::MaxValue : duration);
    wait->CancelWith(token);
    return Task<>(wait);
}

Task<> TimerDelayMs(int milliseconds, CancellationToken token) {
    return TimerDelay(TimeSpan::FromMilliseconds(milliseconds), std::move(token));
}

void FrameWaits::BeginFrame(float scaledDelta, float unscaledDelta) {
    ++Shared().number;
    Shared().scaledDelta = scaledDelta;
    Shared().unscaledDelta = unscaledDelta;
}

void FrameWaits::Resume(Phase phase) {
    // The list of waits and the one polled trade places each time, and both keep their room.
    static ScratchLists<Ref<FrameWait>> scratch;
    auto& listed = Shared().waits[static_cast<size_t>(phase)];
    const auto polled = scratch.Take();
    {
        const std::lock_guard lock(Shared().mutex);
        polled->swap(listed);
    }
    for (auto& wait : *polled) {
        if (!Poll(*wait, phase)) wait.Reset();
    }
    std::erase(*polled, nullptr);

    const std::lock_guard lock(Shared().mutex);
    std::ranges::move(listed, std::back_inserter(*polled));
    listed.swap(*polled);
}

void FrameWaits::RunFrame(float timeScale, float unscaledDelta) {
    if (Clock::IsStepped()) Clock::Advance(TimeSpan::FromSeconds(unscaledDelta));
    BeginFrame(unscaledDelta * timeScale, unscaledDelta);
    MainThread::Pump();
    for (const Phase phase : {Phase::FixedStep, Phase::Update, Phase::AfterLateUpdate, Phase::EndOfFrame})
        Resume(phase);
}

void Detail::DropFrameWaits() {
    decltype(Frames::waits) dropped;
    const std::lock_guard lock(Shared().mutex);
    dropped.swap(Shared().waits);
}

}  // namespace Quorvel
