// What a two-component pass costs next to the same sum over plain arrays.
#include <benchmark/benchmark.h>

#include <random>

#include "support/allocations/AllocationCount.h"
#include "support/ecs/TestWorld.h"

namespace Quorvel {
namespace {

// Both benchmarks sum the dot products of 2000 position and velocity pairs: one through a
// QueryView over entities given their components in shuffled orders, the other by index over two
// vectors.
constexpr int32_t EntityCount = 2000;

struct Position {
    float x = 1, y = 2, z = 3;
};
struct Velocity {
    float x = 4, y = 5, z = 6;
};

// With the default values a pair gives 4 + 10 + 18 = 32, and 2000 pairs 64000, which a float holds
// exactly.
float Dot(const Position& position, const Velocity& velocity) {
    return position.x * velocity.x + position.y * velocity.y + position.z * velocity.z;
}

void EcsView2(benchmark::State& state) {
    const Diagnostics::Capture quiet;
    TestWorld world(EntityCount);
    world.CreateLists<Position, Velocity>();
    std::vector<Entity> entities;
    for (int32_t i = 0; i < EntityCount; ++i) entities.push_back(world.Manager.CreateEntity());

    // The fixed seed repeats the same orders in each run; the second shuffle goes on from the
    // first, so the two components are added in different orders.
    std::mt19937 random(1);
    std::ranges::shuffle(entities, random);
    for (const Entity entity : entities) entity.Add<Position>();
    std::ranges::shuffle(entities, random);
    for (const Entity entity : entities) entity.Add<Velocity>();

    QueryView<Position, Velocity> view(world.Manager);
    // Read after the setup, so that only the passes count.
    const int64_t before = AllocationCount();
    for (auto _ : state) {
        float sum = 0;
        view.Run([&](int32_t, Position& position, Velocity& velocity) { sum += Dot(position, velocity); });
        benchmark::DoNotOptimize(+sum);
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(EcsView2);

void PlainArrays(benchmark::State& state) {
    std::vector<Position> positions(EntityCount);
    std::vector<Velocity> velocities(EntityCount);
    // Lets the arrays' addresses escape; without that, ClobberMemory below would not force the
    // loop to read them again.
    benchmark::DoNotOptimize(positions.data());
    benchmark::DoNotOptimize(velocities.data());
    for (auto _ : state) {
        float sum = 0;
        for (int32_t i = 0; i < EntityCount; ++i) sum += Dot(positions[i], velocities[i]);
        benchmark::DoNotOptimize(+sum);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainArrays);

}  // namespace
}  // namespace Quorvel
