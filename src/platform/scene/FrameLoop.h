// One step of the game: behaviours' callbacks, with the hooks of the other platform modules between them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Quorvel {

/// In running order.
enum class FramePhase {
    Begin,  // The clocks have advanced; device input is latched.
    Input,  // The interface hands out pointer events.
    // OnStart, OnFixedUpdate.
    Physics,
    // OnUpdate, then waiting tasks and routines.
    Tweens,
    Navigation,
    Animation,
    // OnLateUpdate.
    Cameras,
    Particles,
    Audio,
    Layout,
    End,  // End-of-frame waits have resumed; what is to be destroyed goes next.
};

namespace FrameLoop {

/// Hooks of a phase run in the order they were first set. Setting a name again replaces its hook, so a module's
/// registration can run twice; an empty function removes it. Hooks outlast Reset.
void SetHook(FramePhase phase, std::string name, std::function<void()> hook);
/// For a module to drop its own state when the world is reset.
void SetResetHook(std::string name, std::function<void()> hook);

void Step();
/// With a stepped clock, begins the next step's time ahead of it: the frame count and the clocks move on, and the
/// timers that fall due run, with the pool jobs that they lead to, as a windowed game runs them on threads of its own
/// while the main thread steps. The step that follows begins at that time without moving the clocks again, so a run
/// does the same with it and without. A driver that times its steps calls it between them. Elsewhere it does nothing.
void AdvanceToNextStep();

/// Tells the behaviours. The window stops stepping while paused.
void SetPaused(bool paused);
bool IsPaused();

/// Asks whoever runs the loop to quit after this step.
void RequestQuit();
bool IsQuitRequested();
/// Calls OnQuit, then destroys every object.
void Quit();
/// True from the start of Quit.
bool IsQuitting();

/// Destroys every object, runs the reset hooks, rewinds the clocks and seeds both random streams.
void Reset(uint64_t seed);

}  // namespace FrameLoop
}  // namespace Quorvel
