/*
 * Keeps the started routines in one list and carries each on when the wait it last yielded is
 * over. StartRoutine runs a body at once to its first wait; after that ResumeRoutines takes over,
 * which each step calls twice. Stopping only marks an entry, and the sweep that ends
 * ResumeRoutines frees it along with its coroutine. Entries of a list stay in place when others
 * are added, so a running routine may start another.
 */
#include "platform/scene/Routine.h"

#include <algorithm>
#include <list>

#include "platform/scene/SceneInternals.h"

namespace Quorvel {
namespace {

/// A stopped routine stays listed until the next sweep, as it may be the one that is running.
struct RunningRoutine {
    Ref<Behaviour> Owner;  // Outlives the body, whose locals may use it.
    RoutineId Id{};
    Routine Body;
    const Wait* WaitingFor = nullptr;
    int SinceFrame = 0;
    bool IsStopped = false;
};

std::list<RunningRoutine>& running = *new std::list<RunningRoutine>;
int64_t lastId = 0;

// Stopping twice lowers the owner's count once. The owner may be destroyed already, and is still
// needed for its count.
void Stop(RunningRoutine& routine) {
    if (!std::exchange(routine.IsStopped, true)) --SceneInternals::RoutineCount(*routine.Owner.GetEvenIfDestroyed());
}

void Continue(RunningRoutine& routine) {
    bool goesOn = false;
    SceneInternals::Guarded([&] {
        const Wait* wait = routine.WaitingFor;
        // No wait means the first run. A wait without a condition is over at once, as
        // ResumeRoutines has already seen to it that a frame has passed.
        if (!wait || !wait->IsOver || wait->IsOver()) {
            routine.WaitingFor = routine.Body.Advance();
            routine.SinceFrame = FrameTime::FrameCount();
        }
        goesOn = routine.WaitingFor != nullptr;
    });
    // When the condition or the body throws, goesOn is still false, so a failed routine ends like
    // a finished one.
    if (!goesOn) Stop(routine);
}

/// Half a millisecond early, so that rounding cannot add a step to a wait of a whole number of them.
constexpr double Tolerance = 5e-4;

}  // namespace

Wait Wait::Seconds(float scaledSeconds) {
    return Until(
        [end = FrameTime::PreciseNow() + scaledSeconds - Tolerance] { return FrameTime::PreciseNow() >= end; });
}

Wait Wait::RealSeconds(float seconds) {
    // Half a second begun at frame 100 gives 129.97, so the wait is over at frame 130, thirty
    // steps on.
    const double end = FrameTime::FrameCount() + (seconds - Tolerance) * FrameTime::StepsPerSecond;
    return Until([end] { return FrameTime::FrameCount() >= end; });
}

Routine Routine::promise_type::get_return_object() {
    Routine routine;
    routine.handle = std::coroutine_handle<promise_type>::from_promise(*this);
    return routine;
}

std::suspend_always Routine::promise_type::yield_value(Wait wait) {
    Current = std::move(wait);
    return {};
}

std::suspend_always Routine::promise_type::yield_value(Routine nested) {
    // Only a filler: while a nested routine is set, Advance returns that one's waits.
    Current = Wait::Frame();
    Nested = std::move(nested);
    return {};
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// The innermost routine goes first, and its outer one continues in the same call when it ends, so
// nesting costs no extra frame. What a nested routine throws leaves through here without entering
// the outer body.
const Wait* Routine::Advance() {
    while (handle && !handle.done()) {
        promise_type& promise = handle.promise();
        if (const Wait* wait = promise.Nested.Advance()) return wait;
        promise.Nested = {};
        handle.resume();
        if (promise.Error) std::rethrow_exception(promise.Error);
        if (!handle.done() && !promise.Nested.handle) return &promise.Current;
    }
    return nullptr;
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!GetSceneObject()->IsActiveInHierarchy()) return {};
    RunningRoutine& started = running.emplace_back(this, RoutineId{++lastId}, std::move(routine));
    // Counted before it runs, since a body that ends without waiting is stopped, and counted down,
    // inside Continue.
    ++runningRoutines;
    Continue(started);
    return started.Id;
}

void Behaviour::StopRoutine(RoutineId id) {
    for (RunningRoutine& routine : running) {
        if (routine.Id == id) Stop(routine);
    }
}

void Behaviour::StopAllRoutines() {
    // The count falls with each stop, so the search ends at the last routine that this behaviour
    // still has running.
    for (auto routine = running.begin(); runningRoutines > 0 && routine != running.end(); ++routine) {
        if (routine->Owner == this) Stop(*routine);
    }
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    return std::ranges::any_of(running, [&](const auto& routine) { return routine.Id == id && !routine.IsStopped; });
}

void SceneInternals::ResumeRoutines(bool atEndOfFrame) {
    const RoutineId newest{lastId};
    for (RunningRoutine& routine : running) {
        // Routines started during this pass have higher ids and have already run to their first
        // wait, so they are left for a later pass.
        if (routine.Id > newest || routine.IsStopped || routine.WaitingFor->AtEndOfFrame != atEndOfFrame) continue;
        // A routine that already ran this frame waits for the next one, except at the end of the
        // frame, which may follow in the same frame.
        if (atEndOfFrame || routine.SinceFrame != FrameTime::FrameCount()) Continue(routine);
    }
    running.remove_if([](const RunningRoutine& routine) { return routine.IsStopped; });
}

}  // namespace Quorvel
