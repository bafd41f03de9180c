/*
 * Runs the game in steps of fixed length. Step moves the clocks once, then alternates the scene's
 * callbacks, waiting tasks and routines with the hooks that other modules have set by name. One
 * State holds the clocks and the pause and quit flags. AdvanceToNextStep may move the clocks
 * early, and leaves a flag by which the next step knows not to move them again. Quit and Reset
 * both destroy the world, but only Reset then puts the state back to its beginning.
 */
#include "platform/scene/FrameLoop.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/scene/Display.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneInternals.h"
#include "runtime/Guards.h"
#include "runtime/Scheduler.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

class HookList {
public:
    // Removing a hook empties its entry but keeps the name, so no other hook shifts while Run
    // counts through them, and setting the name again gives it back its old turn.
    void Set(std::string name, std::function<void()> hook) {
        auto shared = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
        const auto found = std::ranges::find(hooks, name, &Hook::first);
        if (found == hooks.end()) {
            hooks.emplace_back(std::move(name), std::move(shared));
        } else {
            found->second = std::move(shared);
        }
    }

    void Run() const {
        // By index and holding a share of each, as a hook may set hooks; sharing it copies nothing.
        for (size_t i = 0; i < hooks.size(); ++i) {
            if (const auto hook = hooks[i].second) SceneInternals::Guarded(*hook);
        }
    }

private:
    using Hook = std::pair<std::string, std::shared_ptr<const std::function<void()>>>;

    std::vector<Hook> hooks;
};

struct Hooks {
    // Sized by End, which must therefore stay the last phase.
    std::array<HookList, static_cast<size_t>(FramePhase::End) + 1> OfPhase;
    HookList OfReset;
};

struct State {
    double Now = 0;
    float Delta = FrameTime::StepSeconds;
    float Scale = 1;
    int Frame = 0;
    int TargetFrameRate = -1;
    bool IsPaused = false;
    bool IsQuitRequested = false;
    bool IsQuitting = false;
    /// The next step's time has begun already.
    bool IsTimeBegun = false;
};

// Never freed, so the hooks are still there while other statics are destroyed at exit.
Hooks& hooks = *new Hooks;
State state;
ReentryGuard stepping;

void Run(FramePhase phase) {
    hooks.OfPhase[static_cast<size_t>(phase)].Run();
}

/// A step is no whole number of ticks; taking differences keeps sixty of them at exactly a second.
TimeSpan TimeAtFrame(int frame) {
    // If a second had 100 ticks and 60 steps, frames 1, 2 and 3 would fall at 1, 3 and 5, and the
    // steps would last 1, 2 and 2 ticks.
    return TimeSpan(frame * TimeSpan::TicksPerSecond / FrameTime::StepsPerSecond);
}

// Scaled time is summed step by step, so a new scale bears only on the time that follows. The
// frame count and the stepped clock ignore the scale and move on even at 0.
void BeginTime() {
    ++state.Frame;
    state.Delta = FrameTime::StepSeconds * state.Scale;
    state.Now += double{state.Scale} / FrameTime::StepsPerSecond;
    if (Clock::IsStepped()) Clock::Advance(TimeAtFrame(state.Frame) - TimeAtFrame(state.Frame - 1));
}

void BeginFrame() {
    if (!std::exchange(state.IsTimeBegun, false)) BeginTime();
    FrameWaits::BeginFrame(state.Delta, FrameTime::StepSeconds);
    Run(FramePhase::Begin);
    MainThread::Pump();
}

void DestroyWorld() {
    SceneInternals::DestroyEverything();
    SceneInternals::ResumeRoutines(true);  // All have stopped; this frees them.
}

}  // namespace

namespace FrameTime {

float Delta() {
    return state.Delta;
}
float Now() {
    return static_cast<float>(state.Now);
}
float UnscaledNow() {
    return static_cast<float>(state.Frame) / StepsPerSecond;
}
double PreciseNow() {
    return state.Now;
}
int FrameCount() {
    return state.Frame;
}
float GetScale() {
    return state.Scale;
}
void SetScale(float scale) {
    // Negative numbers and NaN both end as 0, since neither is greater than 0.
    state.Scale = scale > 0 ? scale : 0;
}
int GetTargetFrameRate() {
    return state.TargetFrameRate;
}
void SetTargetFrameRate(int framesPerSecond) {
    state.TargetFrameRate = framesPerSecond;
}

}  // namespace FrameTime

namespace FrameLoop {

void SetHook(FramePhase phase, std::string name, std::function<void()> hook) {
    hooks.OfPhase[static_cast<size_t>(phase)].Set(std::move(name), std::move(hook));
}

void SetResetHook(std::string name, std::function<void()> hook) {
    hooks.OfReset.Set(std::move(name), std::move(hook));
}

void Step() {
    const auto entry = stepping.TryEnter();
    if (!entry) throw InvalidOperationException("A step cannot run inside another.");

    BeginFrame();
    Run(FramePhase::Input);
    // At scale 0 the fixed updates, physics and fixed-step waits are left out, while the rest of
    // the step still runs.
    if (state.Delta > 0) {
        SceneInternals::RunFixedUpdates();
        Run(FramePhase::Physics);
        FrameWaits::Resume(FrameWaits::Phase::FixedStep);
    }

    SceneInternals::RunUpdates();
    FrameWaits::Resume(FrameWaits::Phase::Update);
    // Routines that wait for the end of the frame are passed over here; the call with true below
    // is theirs.
    SceneInternals::ResumeRoutines(false);
    for (const auto phase : {FramePhase::Tweens, FramePhase::Navigation, FramePhase::Animation}) Run(phase);

    SceneInternals::RunLateUpdates();
    FrameWaits::Resume(FrameWaits::Phase::AfterLateUpdate);
    for (const auto phase : {FramePhase::Cameras, FramePhase::Particles, FramePhase::Audio}) Run(phase);
    // Before layout too, so that the picture of this frame leaves no gap for what was destroyed in it.
    SceneInternals::FinishDestruction();
    Run(FramePhase::Layout);

    FrameWaits::Resume(FrameWaits::Phase::EndOfFrame);
    SceneInternals::ResumeRoutines(true);
    Run(FramePhase::End);
    // Once more, for what the end-of-frame waits, routines and hooks have destroyed.
    SceneInternals::FinishDestruction();
}

// A second call before the next step finds the flag set and does nothing, so the clocks move once
// for each step.
void AdvanceToNextStep() {
    if (!Clock::IsStepped() || state.IsTimeBegun) return;
    if (stepping.IsBusy()) throw InvalidOperationException("The next step's time cannot begin inside a step.");
    BeginTime();
    state.IsTimeBegun = true;
}

void SetPaused(bool paused) {
    // Behaviours are told only of a change, and the new state is already in place when they are.
    if (std::exchange(state.IsPaused, paused) != paused) SceneInternals::BroadcastPause(paused);
}

bool IsPaused() {
    return state.IsPaused;
}
void RequestQuit() {
    state.IsQuitRequested = true;
}
bool IsQuitRequested() {
    return state.IsQuitRequested;
}
bool IsQuitting() {
    return state.IsQuitting;
}

void Quit() {
    // The flag goes up first, so callbacks see the game as quitting, and a Quit called from one of
    // them returns at once.
    if (std::exchange(state.IsQuitting, true)) return;
    SceneInternals::BroadcastQuit();
    DestroyWorld();
}

// The quitting flag is up while objects are destroyed, though BroadcastQuit is not called. The
// reset hooks meet an emptied world, and what they destroy is finished before the state, that flag
// included, is cleared. The second stream takes the inverted seed so that the two do not run
// alike.
void Reset(uint64_t seed) {
    state.IsQuitting = true;
    DestroyWorld();
    hooks.OfReset.Run();
    SceneInternals::FinishDestruction();
    state = {};
    Display::SetSize(Display::DefaultSize);
    GlobalRandom.Seed(seed);
    VisualRandom.Seed(~seed);
}

}  // namespace FrameLoop
}  // namespace Quorvel
