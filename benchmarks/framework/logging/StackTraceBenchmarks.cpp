// What the text of a call stack costs a log line that asks for it: a stack already met (argument 0), whose text is
// looked up by its addresses, against one that the log has never met (1), as a pause's line below a window opened for
// the first time. Each new stack comes through a chain of functions of its own, so that its innermost frames are new
// to the walk's rules and to the frames' texts, and the frames beyond them known. The counters split the time into
// the walk and the text. Each iteration takes a chain of its own, so the run has a fixed number of them. With argument
// 2 the new stack comes after work that put the log's code and data out of the caches, as a battle frame's does.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <utility>
#include <vector>

#include "framework/core/ExceptionExtensions.h"

namespace Quorvel {
namespace {

/// Frames new to each stack, about as many as a window's first tap adds below the known frames of the scheduler.
constexpr int NewFrames = 8;
/// Each kind of new stack takes chains of its own, so that neither meets the other's.
constexpr int ChainsEach = 200;
constexpr int Chains = 1 + 2 * ChainsEach;

struct Parts {
    std::chrono::nanoseconds Walk{};
    std::chrono::nanoseconds Text{};
    size_t Length = 0;
};

[[gnu::noinline]] void TakeStack(Parts& parts) {
    const auto start = std::chrono::steady_clock::now();
    const auto stack = ExceptionExtensions::CaptureStack();
    const auto walked = std::chrono::steady_clock::now();
    const std::string text = ExceptionExtensions::DescribeStack(stack);
    parts.Walk += walked - start;
    parts.Text += std::chrono::steady_clock::now() - walked;
    parts.Length += text.size();
}

/// The index keeps the instantiations' code apart, so that none is folded into another.
template <int Index, int Depth>
[[gnu::noinline]] void Chain(Parts& parts) {
    if constexpr (Depth == 0) {
        TakeStack(parts);
    } else {
        Chain<Index, Depth - 1>(parts);
    }
    benchmark::DoNotOptimize(Index * 64 + Depth);
}

using ChainStart = void (*)(Parts&);

template <int... Index>
constexpr std::array<ChainStart, sizeof...(Index)> MakeChains(std::integer_sequence<int, Index...>) {
    return {&Chain<Index, NewFrames - 1>...};
}

constexpr auto AllChains = MakeChains(std::make_integer_sequence<int, Chains>());

void StackTrace(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    const bool cold = state.range(0) == 2;
    // Larger than the last level of the caches.
    std::vector<uint64_t> elsewhere(cold ? 8 << 20 : 0);
    // Known: the first chain, met once before the timing.
    Parts parts;
    AllChains[0](parts);
    parts = {};
    size_t next = cold ? 1 + ChainsEach : 1;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (auto& word : elsewhere) word += next;
            benchmark::DoNotOptimize(elsewhere.data());
            state.ResumeTiming();
        }
        AllChains[fresh ? next++ : 0](parts);
    }
    const auto each = [&](std::chrono::nanoseconds total) {
        return benchmark::Counter(static_cast<double>(total.count()) / 1000.0 /
                                  static_cast<double>(state.iterations()));
    };
    state.counters["walk_us"] = each(parts.Walk);
    state.counters["text_us"] = each(parts.Text);
    state.counters["length"] =
        benchmark::Counter(static_cast<double>(parts.Length) / static_cast<double>(state.iterations()));
}
BENCHMARK(StackTrace)->Arg(0)->Arg(1)->Arg(2)->Iterations(ChainsEach)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
