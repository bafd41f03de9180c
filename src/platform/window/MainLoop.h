// Runs the game in real time, in a window. With no window there is no loop to run: hold a SteppedRun, call
// FrameLoop::Step as fast as you like, feed Input, and end with Shutdown.
#pragma once

#include <functional>
#include <string>

namespace Quorvel {

/// Decides how many fixed steps each picture is worth.
class StepPacer {
public:
    /// A machine that is slower than this plays in slow motion, rather than never drawing.
    static constexpr int MaxCatchUp = 5;

    /// The steps that are due after this much more real time.
    int Advance(double elapsedSeconds);
    double SecondsToNextStep() const;

private:
    double owedSteps = 0;
};

/// Opens the window, calls `start`, and steps and draws until the game or the player quits. Returns the exit code:
/// with no display or no driver it prints one line and returns 1.
int RunInWindow(const std::string& title, const std::function<void()>& start);

/// Tells the behaviours, destroys the world, and waits for everything that is being saved.
void Shutdown();

}  // namespace Quorvel
