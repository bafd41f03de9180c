/*
 * Times a crowd in two ways: the world's steps with no picture taken, then captures of a world
 * that has stopped stepping, so that simulation and drawing are measured apart.
 */
#include <benchmark/benchmark.h>

#include "platform/render/gpu/Frame.h"
#include "platform/render/gpu/Gpu.h"
#include "support/crowd/Crowd.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

void StepCrowd(benchmark::State& state) {
    const SteppedWorld world;
    SpawnCrowd(590);
    for (auto _ : state) world.Step();
}
BENCHMARK(StepCrowd)->Unit(benchmark::kMillisecond);

/// Reading the picture back stands in for showing it: both wait until it is drawn.
void DrawCrowd(benchmark::State& state) {
    const SteppedWorld world;
    SpawnCrowd(static_cast<int>(state.range(0)));
    world.Step(10);
    // The first capture is left out of the timing, so that work done once for a first picture
    // doesn't count.
    Gpu::CaptureFrame({540, 960});
    for (auto _ : state) benchmark::DoNotOptimize(Gpu::CaptureFrame({540, 960}));
    state.counters["draw calls"] = Gpu::FrameCounters().DrawCalls;
    state.counters["triangles"] = static_cast<double>(Gpu::FrameCounters().Triangles);
}
BENCHMARK(DrawCrowd)->Arg(1)->Arg(150)->Arg(590)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Quorvel
