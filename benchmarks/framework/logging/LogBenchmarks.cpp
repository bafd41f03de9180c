// What a line of the log costs the frame that writes it, as the game writes it: the record made in the call, heard by
// the engine console's echo, which the player log keeps, handed to the runtime's sink and queued for the pipeline. With
// its call stack (argument 1) it is the battle's pause line of a level-up; without (0), a routine line such as each
// request and answer writes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "engine/diagnostics/EngineLogCollector.h"
#include "framework/logging/Log.h"
#include "platform/device/PlayerLog.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "support/allocations/AllocationCount.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel {
namespace {

/// Lines written between two rounds of the pipeline, about what a level-up's frame and its neighbours write.
constexpr int LinesARound = 50;

[[gnu::noinline]] void WriteLine(int counter, bool withStack) {
    Log::Trace(Format("Pausing - paused stack counter: {0}, currentState: {1}", counter, "Running"), {},
               {.Options = withStack ? LogWriteOptions::ForceIncludeStackTrace : LogWriteOptions::None});
}

/// Some calls deep, as a pause is below the window's opening and the scheduler.
[[gnu::noinline]] void WriteFrom(int depth, int counter, bool withStack) {
    if (depth == 0) return WriteLine(counter, withStack);
    WriteFrom(depth - 1, counter, withStack);
    benchmark::DoNotOptimize(depth);
}

void LogLine(benchmark::State& state) {
    const bool withStack = state.range(0) != 0;
    const auto folder =
        std::filesystem::temp_directory_path() / ("tarnwick-log-benchmark-" + std::to_string(::getpid()));
    {
        SteppedRun run;
        ResetFramework();
        EngineLogCollector::KeepPlayerLog(folder);
        const auto previous = Diagnostics::SetSink([](Diagnostics::Severity severity, std::string_view message) {
            static constexpr std::string_view Labels[] = {"info", "warning", "error"};
            PlayerLog::Write(Labels[static_cast<size_t>(severity)], message);
        });
        const auto application = Make<TestApplication>();
        ApplicationManager::Load(nullptr, application, "Test");
        EngineLogCollector::Join();
        // Warm: the stack's text, the console's and the lists' room.
        for (int line = 0; line < LinesARound; ++line) WriteFrom(12, line, withStack);
        Clock::Advance(TimeSpan::FromSeconds(1));

        int64_t allocations = 0;
        int written = 0;
        for (auto _ : state) {
            const int64_t before = AllocationCount();
            WriteFrom(12, written, withStack);
            allocations += AllocationCount() - before;
            if (++written % LinesARound != 0) continue;
            // The pipeline's round, which the game runs between frames; its processors keep nothing of a batch.
            state.PauseTiming();
            Clock::Advance(TimeSpan::FromMilliseconds(400));
            ThreadPool::Drain();
            application->Logs->Clear();
            state.ResumeTiming();
        }
        state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations) / written);
        ResetFramework();
        Diagnostics::SetSink(previous);
        PlayerLog::Close();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(LogLine)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
