/*
 * Collects a line for each phase and logs them together. LogPhase restarts the stopwatch, so a
 * phase is timed alone while totalMs keeps the sum; Restart clears both before reuse.
 */
#include "services/performance/PerformanceLogger.h"

#include "runtime/Diagnostics.h"
#include "runtime/Format.h"

namespace Quorvel {

void PerformanceLogger::Restart() {
    lines.clear();
    totalMs = 0;
    stopwatch.Restart();
}

void PerformanceLogger::LogPhase(std::string_view message) {
    const double milliseconds = stopwatch.Elapsed().TotalMilliseconds();
    lines += Format("{0} {1}, {2} ms\n", name, message, milliseconds);
    totalMs += milliseconds;
    stopwatch.Restart();
}

void PerformanceLogger::Print() {
    lines += Format("total: {0} ms", totalMs);
    Diagnostics::Info(lines);
}

}  // namespace Quorvel
