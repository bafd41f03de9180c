// What navigation costs in a frame of the largest battle, next to Detour's crowd update alone.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include "platform/navigation/Crowd.h"
#include "support/horde/Horde.h"

namespace Quorvel {
namespace {

constexpr int Frames = 1200;

/// Planning, steering, the crowd update and moving the objects.
void Navigation590(benchmark::State& state) {
    const SteppedWorld world;
    Horde horde;
    for (auto _ : state) {
        horde.Chase(Horde::RunningQuarry());
        world.Step();
    }
}
BENCHMARK(Navigation590)->Iterations(Frames)->Unit(benchmark::kMicrosecond);

/// The same chase, in which every second update is Detour's alone, of the same agents copied into its own crowd, and
/// only those are timed.
void BareCrowd590(benchmark::State& state) {
    const SteppedWorld world;
    Horde horde;
    std::unique_ptr<dtCrowd> detour;
    for (auto _ : state) {
        state.PauseTiming();
        horde.Chase(Horde::RunningQuarry());
        world.Step();
        Crowd::Get().Mirror(detour);
        state.ResumeTiming();
        detour->update(FrameTime::StepSeconds, nullptr);
    }
}
BENCHMARK(BareCrowd590)->Iterations(Frames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
