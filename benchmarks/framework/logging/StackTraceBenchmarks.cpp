// What the text of a call stack costs a log line that asks for it: a stack already met (argument 0), whose text is
// looked up by its addresses, against one that the log has never met (1), as a pause's line below a window opened for
// the first time. Each new stack comes through a chain of functions of its own, so that its innermost frames are new
// to the walk's rules and to the frames' texts, and the frames beyond them known. The counters split the time into
// the walk and the text. Each iteration takes a chain of its own, so the run has a fixed number of them.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <utility>

#include "framework/core/ExceptionExtensions.h"

namespace Quorvel {
namespace {

/// Frames new to each stack, about as many as a window's first tap adds below the known frames of the scheduler.
constexpr int NewFrames = 8;
constexpr int Chains = 400;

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
    // Known: the first chain, met once before the timing.
    Parts parts;
    AllChains[0](parts);
    parts = {};
    size_t next = 1;
    for (auto _ : state) {
        AllChains[fresh ? next++ % AllChains.size() : 0](parts);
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
BENCHMARK(StackTrace)->Arg(0)->Arg(1)->Iterations(Chains - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
