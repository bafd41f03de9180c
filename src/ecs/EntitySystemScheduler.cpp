#include "ecs/EntitySystemScheduler.h"

#include <chrono>
#include <limits>

#include "runtime/Format.h"

namespace Quorvel {

EntitySystemScheduler::EntitySystemScheduler(IConfigurator& configurator, IEntityManager& manager)
    : configurator(configurator), manager(manager) {}

void EntitySystemScheduler::OnWorldClosing() {
    while (!systems.empty()) systems.pop_back();
}

EntitySystemScheduler::ExecutionOrder* EntitySystemScheduler::Find(const TypeKey& type) {
    const auto found = std::ranges::find(systems, &type, &ExecutionOrder::Type);
    return found == systems.end() ? nullptr : &*found;
}

void EntitySystemScheduler::AddByKey(const TypeKey& type, Ref<AEntitySystem> system, float fixedTimeStep, int32_t tag) {
    if (Find(type)) throw ArgumentException("The system " + type.Name() + " has been added already.");
    systems.push_back({.Type = &type, .EntitySystem = std::move(system), .Tag = tag, .FixedTimeStep = fixedTimeStep});
}

void EntitySystemScheduler::PauseByKey(const TypeKey& type, bool paused) {
    ExecutionOrder* order = Find(type);
    if (!order) throw KeyNotFoundException("There is no system " + type.Name() + ".");
    order->Paused = paused;
}

void EntitySystemScheduler::SetPausedByTag(int32_t tag, bool paused) {
    for (ExecutionOrder& order : systems) {
        if ((order.Tag & tag) == tag) order.Paused = paused;
    }
}

void EntitySystemScheduler::Run(float elapsedTime) {
    // The frame is cut at every due time of a fixed step that falls before its end, each cut a pass of its own at that
    // time; a due time at the end itself is the last pass's.
    const float target = totalTime + elapsedTime;
    lastPassOfFrame = false;
    for (float next = GetNextFixedUpdate(); next < target; next = GetNextFixedUpdate()) RunOnce(next);
    lastPassOfFrame = true;
    RunOnce(target);
    manager.ReleaseRetiredStorage();
}

float EntitySystemScheduler::GetNextFixedUpdate() const {
    float next = std::numeric_limits<float>::max();
    for (const ExecutionOrder& order : systems) {
        if (order.IsFixedStep() && !order.Paused) next = std::min(next, order.NextRunTime);
    }
    return next;
}

void EntitySystemScheduler::RunOnce(float time) {
    using Stopwatch = std::chrono::steady_clock;

    // A pass runs, in the order of creation, every system due by its time: a fixed-step one for one step, a variable
    // one for the time since its own last run, unless that run is later (it sits out a catch-up of earlier steps).
    // The clock is read once after each run, which ends one system's time and starts the next one's: what lies between
    // them is the test of the systems that are not due. A system that throws keeps its record as it was.
    totalTime = time;
    auto started = Stopwatch::now();
    for (size_t i = 0; i < systems.size(); ++i) {
        ExecutionOrder& order = systems[i];
        if (order.Paused || order.NextRunTime > time) continue;

        if (order.IsFixedStep()) {
            deltaTime = order.FixedTimeStep;
            order.EntitySystem->Run();
            order.LastRunTime += order.FixedTimeStep;
            order.NextRunTime += order.FixedTimeStep;
        } else {
            deltaTime = time - order.LastRunTime;
            order.EntitySystem->Run();
            order.LastRunTime = order.NextRunTime = time;
        }
        ++order.Runs;
        const auto ended = Stopwatch::now();
        order.Ticks += std::chrono::nanoseconds(ended - started).count();
        started = ended;
    }
}

void EntitySystemScheduler::RunTaggedOutOfSequence(float elapsedTime, int32_t tag) {
    deltaTime = elapsedTime;
    lastPassOfFrame = true;
    for (size_t i = 0; i < systems.size(); ++i) {
        if ((systems[i].Tag & tag) != 0) systems[i].EntitySystem->Run();
    }
    manager.ReleaseRetiredStorage();
}

void EntitySystemScheduler::LogEventForEntity(Entity entity, std::string_view message) const {
    Diagnostics::Info(Format("{0} (Entity {1}): {2}", totalTime, entity.id, message));
}

void EntitySystemScheduler::PrintPerformanceTable() const {
    constexpr size_t RowsPerRecord = 10;
    constexpr double TicksPerMillisecond = 1e6;

    std::vector<ExecutionOrder> rows(systems.begin(), systems.end());
    std::ranges::stable_sort(rows, std::greater(), [](const ExecutionOrder& row) {
        return std::pair(row.Runs > 0 ? static_cast<double>(row.Ticks) / row.Runs : -1, row.Ticks);
    });

    std::string text = "=== Performance report of ECS system ===\n";
    for (size_t written = 0; const ExecutionOrder& row : rows) {
        const AEntitySystem& system = *row.EntitySystem;
        const double total = static_cast<double>(row.Ticks) / TicksPerMillisecond;
        const double average = row.Runs > 0 ? total / row.Runs : std::numeric_limits<double>::quiet_NaN();
        text += Format("{0} - Runs {1} - Total Time ms {2:0.##} - avg ms {3:0.##}\n",
                       Detail::ShortNameOf(typeid(system)), row.Runs, total, average);
        if (++written % RowsPerRecord == 0 || written == rows.size()) {
            Diagnostics::Info(std::exchange(text, "=== Continuation of performance report ===\n"));
        }
    }
}

}  // namespace Quorvel
