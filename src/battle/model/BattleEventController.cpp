#include "battle/model/BattleEventController.h"

#include "framework/logging/Log.h"
#include "platform/scene/Clock.h"
#include "runtime/Guards.h"
#include "runtime/Waits.h"

namespace Tarnwick {

Task<> BattleEventController::Raise(BattleEvent BattleEventController::* event) {
    (this->*event)(*this);
    co_await WaitForDelayingTasks();
}

Task<> BattleEventController::WaitForDelayingTasks() {
    if (waiting) {
        constexpr float patienceSeconds = 3;
        Log::Error("Waiting protection triggered");
        for (float waited = 0; waiting && waited < patienceSeconds; waited += FrameTime::Delta()) co_await NextFrame();
        Log::Error("Waiting protection finished");
    }
    if (delayingTasks.empty()) co_return;

    waiting = true;
    const Finally done([this] {
        delayingTasks.clear();
        waiting = false;
    });
    // The join takes the tasks out of what it is given, at once: it is given a copy, in a list that keeps its room, so
    // that a raise let in by the protection awaits the same tasks.
    joined.assign(delayingTasks.begin(), delayingTasks.end());
    const auto outcome = co_await Try(Detail::WhenAllOf(joined));
    if (!outcome && !IsCancellation(outcome.Error)) Log::Error(outcome.Error);
}

}  // namespace Tarnwick
