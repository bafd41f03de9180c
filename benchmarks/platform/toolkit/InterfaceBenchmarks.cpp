// What a long grid of cards costs while it rests, scrolls and is drawn, and what a number never seen before and a
// skill card's texts cost to shape.
#include <benchmark/benchmark.h>

#include "platform/render/gpu/Frame.h"
#include "platform/text/Itemizer.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/InterfacePass.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Module.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/drawing/DrawList.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

// A stepped world with one screen, whose grid of 2000 cards in 5 columns comes to 400 rows. The
// base is built first, so the world stands before the canvas is created in it.
struct CardGrid : SteppedWorld {
    CardGrid() {
        RegisterToolkit();
        const auto screen =
            Spawn("Cards(Screen): {/List(GridList): {columns: 5, /Content/Card*2000(Card): {icon: Coin, text: $i}}}",
                  Canvas::Create("Canvas")->GetTransform());
        List = screen->FindInChildren<ScrollView>();
        // The new screen's first step is taken here, ahead of any timing loop.
        Step();
    }

    Ref<ScrollView> List;
};

void InterfaceAtRest(benchmark::State& state) {
    const CardGrid grid;
    for (auto _ : state) grid.Step();
}
BENCHMARK(InterfaceAtRest)->Unit(benchmark::kMicrosecond);

void InterfaceScrollAndCollect(benchmark::State& state) {
    const CardGrid grid;
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        // The count runs before the division, so the first position is 1/5000 = 0.0002, the 2500th
        // is 0.5, and the 5000th wraps to 0. No two neighbouring iterations share a position.
        grid.List->SetVerticalPosition(float(++frame % 5000) / 5000);
        grid.Step();
        // Collected after the step, so that the list is made from the position just set.
        CollectInterface(list);
    }
    state.counters["batches"] = double(list.end() - list.begin());
}
BENCHMARK(InterfaceScrollAndCollect)->Unit(benchmark::kMicrosecond);

// The loop never steps the world, so the same resting grid is drawn each time, and the first
// picture is taken before the timing.
void InterfaceDraw(benchmark::State& state) {
    const CardGrid grid;
    Gpu::CaptureFrame({540, 960});
    for (auto _ : state) Gpu::CaptureFrame({540, 960});
}
BENCHMARK(InterfaceDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The number goes up before it is used, so 1001 is the first text and no iteration of the loop
// repeats another's.
void ShapeNewNumber(benchmark::State& state) {
    int number = 1000;
    for (auto _ : state) benchmark::DoNotOptimize(ShapedText::Of(std::to_string(++number))->Arrange({}));
}
BENCHMARK(ShapeNewNumber)->Unit(benchmark::kMicrosecond);

/// The texts of a level-up's skill card, shaped anew each time; 1 takes them through the bidirectional itemizer.
void ShapeSkillCard(benchmark::State& state) {
    const std::string_view texts[] = {"Bone Storm", "Skeleton archers shoot <b>2</b> more arrows and deal +15% damage.",
                                      "+15%",       "LEVEL 3",
                                      "NEW!",       "Choose a skill"};
    Itemizer::SetAlwaysUsed(state.range(0) == 1);
    for (auto _ : state) {
        for (const std::string_view text : texts) {
            // Built directly and not through ShapedText::Of. One iteration covers all six texts,
            // so the time reported is that of the whole card.
            benchmark::DoNotOptimize(ShapedText(text, {}).Arrange({.Width = 300, .FontSize = 28}));
        }
    }
    // The setting outlives this function, so it is put back for whatever runs next.
    Itemizer::SetAlwaysUsed(false);
}
BENCHMARK(ShapeSkillCard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
