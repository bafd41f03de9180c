#include <algorithm>

#include "battle/combat/DropResolver.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/model/BattleServices.h"

namespace Tarnwick {

DropPoolState& DropPoolTracker::State() const {
    return (*player.Entity().Get<DropPoolsStateComponent>()).*pool;
}

float DropPoolTracker::DumpAndClear() {
    DropPoolState& state = State();
    float total = state.overflowPool;
    state.overflowPool = 0;
    for (float& tier : state.pools) {
        total += tier;
        tier = 0;
    }
    return total;
}

bool DropPoolTracker::IsEmpty() const {
    const DropPoolState& state = State();
    if (state.overflowPool > 0) return false;
    return std::all_of(state.pools.begin(), state.pools.end(), [](float tier) { return tier <= 0; });
}

// Most kills only fill a pool, and then no task is made: a crowd that falls in one frame pays for the drops it leaves,
// not for every death. The callers are tasks, which take what these throw as their own failure.
Task<> DropPoolTracker::AddValue(float value, Placement placement, Entity source) {
    DropPoolState& state = State();
    if (state.settings.empty()) return {};
    if (state.currentMapCount >= state.mapLimit) {
        state.overflowPool += value;
        return {};
    }
    if (state.overflowPool > state.overflowDropThreshold) {
        float total = state.overflowPool + value;
        state.overflowPool = 0;
        for (float& tier : state.pools) {
            total += tier;
            tier = 0;
        }
        return DropOverflow(total, placement, source);
    }
    size_t tier = 0;
    while (tier + 1 < state.settings.size() && state.settings[tier].first < value) ++tier;
    return PropagateValue(value, tier, placement, source);
}

// A pool that fills drops at once where the drop's template is loaded, as every template that the battle's analysis
// names is: a crowd that falls in one frame leaves its drops with no task. Where one has to wait, the rest of the
// pool's work goes on in a task from where it stands.
Task<> DropPoolTracker::DropOverflow(float total, Placement placement, Entity source) {
    float left = 0;
    if (!TrySpawnDropNow(State().overFlowDropDefinition, total, placement, source, left)) {
        return DropOverflowLater(total, placement, source);
    }
    State().overflowPool += left;
    return {};
}

Task<> DropPoolTracker::DropOverflowLater(float total, Placement placement, Entity source) {
    const float left = co_await SpawnDrop(State().overFlowDropDefinition, total, placement, source);
    State().overflowPool += left;
}

Task<> DropPoolTracker::PropagateValue(float value, size_t tier, Placement placement, Entity source) {
    State().pools[tier] += value;
    if (State().pools[tier] < State().settings[tier].first) return {};
    return SpillOver(tier, placement, source);
}

Task<> DropPoolTracker::SpillOver(size_t tier, Placement placement, Entity source) {
    const float threshold = State().settings[tier].first;
    const bool last = tier + 1 == State().settings.size();
    while (State().pools[tier] >= threshold) {
        float left = 0;
        if (!TrySpawnDropNow(State().settings[tier].second, threshold, placement, source, left)) {
            return SpillOverLater(tier, placement, source);
        }
        State().pools[tier] -= threshold - left;
        if (!last) {
            const float passed = State().pools[tier];
            Task<> passing = PropagateValue(passed, tier + 1, placement, source);
            if (!passing.IsCompletedSuccessfully()) return TakeAfter(std::move(passing), tier, passed);
            State().pools[tier] -= passed;
            return {};
        }
        // A threshold below a whole point would leave the pool as full as before: nothing more can come of it.
        if (threshold - left <= 0) return {};
    }
    return {};
}

Task<> DropPoolTracker::SpillOverLater(size_t tier, Placement placement, Entity source) {
    const float threshold = State().settings[tier].first;
    const bool last = tier + 1 == State().settings.size();
    // Every step reads the pool afresh: kills pour in while a drop is being made.
    while (State().pools[tier] >= threshold) {
        const float left = co_await SpawnDrop(State().settings[tier].second, threshold, placement, source);
        State().pools[tier] -= threshold - left;
        if (!last) {
            const float passed = State().pools[tier];
            co_await PropagateValue(passed, tier + 1, placement, source);
            State().pools[tier] -= passed;
            break;
        }
        if (threshold - left <= 0) break;
    }
}

Task<> DropPoolTracker::TakeAfter(Task<> passing, size_t tier, float passed) {
    co_await passing;
    State().pools[tier] -= passed;
}

bool DropPoolTracker::TrySpawnDropNow(const DropItemStats& drop, float value, const Placement& placement, Entity source,
                                      float& left) {
    DropPoolState& state = State();
    if (state.currentMapCount >= state.mapLimit) {
        state.overflowPool += value;
        left = 0;
        return true;
    }
    const auto whole = static_cast<int32_t>(value);
    Entity created;
    if (!factory.TryCreateDropNow(drop, whole, placement, source, created)) return false;
    if (!created.IsNone()) ++State().currentMapCount;
    left = value - static_cast<float>(whole);
    return true;
}

Task<float> DropPoolTracker::SpawnDrop(DropItemStats drop, float value, Placement placement, Entity source) {
    DropPoolState& state = State();
    if (state.currentMapCount >= state.mapLimit) {
        state.overflowPool += value;
        co_return 0.0f;
    }
    const auto whole = static_cast<int32_t>(value);
    const Entity created = co_await factory.CreateDrop(drop, whole, placement, source);
    if (!created.IsNone()) ++State().currentMapCount;
    co_return value - static_cast<float>(whole);
}

}  // namespace Tarnwick
