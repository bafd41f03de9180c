// Times the phases of a piece of work, and logs them as one entry.
#pragma once

#include <string>
#include "runtime/Scheduler.h"

namespace Quorvel {

class PerformanceLogger {
public:
    explicit PerformanceLogger(std::string name) : name(std::move(name)) {}

    void Start() { stopwatch.Start(); }
    void Stop() { stopwatch.Stop(); }
    /// Forgets the phases so far.
    void Restart();
    /// Ends a phase and begins the next.
    void LogPhase(std::string_view message);
    void Print();
    int64_t ElapsedTicks() const { return stopwatch.Elapsed().Ticks(); }

private:
    std::string name;
    Stopwatch stopwatch;
    std::string lines;
    double totalMs = 0;
};

}  // namespace Quorvel
