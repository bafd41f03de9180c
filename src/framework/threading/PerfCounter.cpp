/*
 * Collects counts and durations of named operations in two steps. An Increment goes through Report
 * into the manager's queue, and a worker later swaps the queue out and adds each report to the
 * entry for its counter and key. Set, Clear and the getters pass the queue by and act on the
 * tables directly. queueMutex guards the queue, the table locks guard creation, and each entry has
 * a mutex of its own for its figures.
 */
#include "framework/threading/PerfCounter.h"

#include <algorithm>
#include <cmath>

#include "framework/core/InstanceProvider.h"
#include "framework/threading/WorkerFactory.h"

namespace Quorvel {
namespace {

/// Lets a report skip the container while no manager counts.
std::atomic<int> enabledManagers{0};

Ref<CounterManager> Instance() {
    return InstanceProvider::TryGet<CounterManager>();
}

void Report(std::string_view name, std::string_view key, int64_t value, int32_t count) {
    if (enabledManagers == 0) return;
    if (const auto manager = Instance()) manager->Increment(name, key, value, count);
}

/// To two decimals.
float RatePerSecond(int64_t count, DateTime since) {
    const double seconds = (DateTime::UtcNow() - since).TotalSeconds();
    // A clock that was set back, or a read in the very first instant, would otherwise give a
    // negative rate or a division by zero.
    if (count <= 0 || seconds <= 0) return 0;
    // For example, 10 operations in 3 seconds give 3.333, which times 100 rounds to 333 and comes
    // back as 3.33.
    return static_cast<float>(std::nearbyint(static_cast<double>(count) / seconds * 100) / 100);
}

}  // namespace

CounterState CounterEntry::State() const {
    const std::lock_guard lock(mutex);
    CounterState state = figures;
    state.Rps = RatePerSecond(state.Count, startTime);
    // The later time counts: in a table begun at 14:10, the hour dated 14:00 is measured from
    // 14:10.
    state.HRps = RatePerSecond(state.HCount, std::max(hourlyDate, startTime));
    return state;
}

DateTime CounterEntry::HourlyFrom() const {
    const std::lock_guard lock(mutex);
    return std::max(hourlyDate, startTime);
}

void CounterEntry::Increment(int64_t count, int64_t ticks) {
    const std::lock_guard lock(mutex);
    figures.Count += count;
    figures.HCount += count;
    figures.Ticks += ticks;
    figures.HTicks += ticks;
    figures.HTicksPeak = std::max(figures.HTicksPeak, ticks);
}

void CounterEntry::Set(int64_t value, TimeSpan duration) {
    const std::lock_guard lock(mutex);
    // Overwrites the hour's figures as well as the totals; only an earlier, higher peak outlasts
    // the call.
    figures.Count = figures.HCount = value;
    figures.Ticks = figures.HTicks = duration.Ticks();
    figures.HTicksPeak = std::max(figures.HTicksPeak, duration.Ticks());
}

void CounterEntry::ResetHourly() {
    const DateTime now = DateTime::UtcNow();
    const std::lock_guard lock(mutex);
    // Cuts off the ticks past the full hour, so a reset at 14:25 dates the hour from 14:00.
    hourlyDate = now.AddTicks(-(now.Ticks() % TimeSpan::TicksPerHour));
    figures.HCount = figures.HTicks = figures.HTicksPeak = 0;
}

Ref<CounterEntry> CounterTable::GetOrAdd(const std::string& key) {
    const auto lock = Lock();
    // The factory calls StartTime, which takes this table's lock again, so the lock must let its
    // own thread in twice.
    return GetValue(key, [this](const std::string&) { return Make<CounterEntry>(StartTime()); });
}

DateTime CounterTable::StartTime() const {
    const auto lock = Lock();
    return startTime;
}

void CounterTable::ClearTable() {
    // One lock covers both steps, so an entry made by GetOrAdd gets the start time of the table it
    // joins.
    const auto lock = Lock();
    startTime = DateTime::UtcNow();
    Clear();
}

void CounterManager::Manage(bool stopRequired, bool enable) {
    const bool shouldRun = enable && !stopRequired;
    // Goes on only when the state really changes, so a repeated call neither starts a second
    // worker nor counts this manager twice.
    if (enabled.exchange(shouldRun) == shouldRun) return;
    enabledManagers += shouldRun ? 1 : -1;
    if (shouldRun) {
        worker = WorkerFactory::CreateThread("PerfCounter", Ref(this));
        return;
    }
    // Comes before the clearing, since a later fold would put counts back into the tables. The
    // reference is weak, so a worker that has gone is skipped.
    if (const Ref<IWorker> running = worker.Lock()) running->Dispose();
    Clear();
    const std::lock_guard lock(queueMutex);
    queue.clear();
}

std::vector<std::string> CounterManager::GetRegistered() const {
    std::vector<std::string> names = counters.Keys().ToVector();
    std::ranges::stable_sort(names, Text::LessIgnoreCase());
    return names;
}

Ref<CounterTable> CounterManager::GetCounter(const std::string& name, bool onlyIfExists) {
    if (onlyIfExists) return counters[name];
    const auto lock = counters.Lock();
    return counters.GetValue(name, [](const std::string&) { return Make<CounterTable>(); });
}

Ref<CounterEntry> CounterManager::GetCounterEntry(const std::string& name, const std::string& key) {
    const Ref<CounterTable> table = GetCounter(name);
    return table ? table->GetValue(key) : nullptr;
}

void CounterManager::Set(const std::string& name, const std::string& key, int64_t count) {
    // Reports still in the queue are added on top later: after a Set to 10, a waiting report of 3
    // operations makes 13.
    if (enabled) GetCounter(name, false)->GetOrAdd(key)->Set(count);
}

void CounterManager::Increment(std::string_view name, std::string_view key, int64_t value, int32_t count) {
    if (!enabled) return;
    if (name.empty()) throw ArgumentNullException("name");
    const std::lock_guard lock(queueMutex);
    // The views may not outlive the call, so the queue keeps its own copies.
    queue.push_back({std::string(name), std::string(key.empty() ? "undefined" : key), value, count});
}

void CounterManager::Clear(const std::optional<std::string>& name) {
    for (const auto& [tableName, table] : counters.Entries()) {
        // Empties the table but leaves its name registered.
        if (!name || *name == tableName) table->ClearTable();
    }
}

WorkerProcessHandler CounterManager::ProcessHandler() {
    return [this] { return OnWorkerAsync(); };
}

WorkerStateHandler CounterManager::StateHandler() {
    return [this](WorkerState& state) { state.SetQueue(QueueLength()); };
}

Task<> CounterManager::OnWorkerAsync() {
    // Done before the fold, so the reports waiting now count towards the new hour.
    if (resetHourly.exchange(false)) Reset();
    std::vector<CounterArgs> reports;
    {
        const std::lock_guard lock(queueMutex);
        // Keeps the lock short: callers go on filling an empty queue while the fold runs without
        // it.
        reports.swap(queue);
    }
    for (const CounterArgs& report : reports) {
        const Ref<CounterEntry> entry = GetCounter(report.Name, false)->GetOrAdd(report.Key);
        // A value of -3 adds 3 operations and no ticks; a value of 500 with a count of 2 adds 2
        // operations and 500 ticks.
        if (report.Value < 0) {
            entry->Increment(-report.Value, 0);
        } else {
            entry->Increment(report.Count, report.Value);
        }
    }
    return CompletedTask();
}

void CounterManager::Reset() {
    for (const auto& table : counters.Values()) {
        for (const auto& entry : table->Values()) entry->ResetHourly();
    }
}

int CounterManager::QueueLength() const {
    const std::lock_guard lock(queueMutex);
    return static_cast<int>(queue.size());
}

void PerfCounter::Increment(std::string_view name, std::string_view key, TimeSpan duration, int32_t count) {
    // A clock that was set back must not turn a duration into a count.
    Report(name, key, std::max<int64_t>(duration.Ticks(), 0), count);
}

void PerfCounter::Increment(std::string_view name, std::string_view key, const Stopwatch& stopwatch, int32_t count) {
    Increment(name, key, stopwatch.Elapsed(), count);
}

void PerfCounter::Increment(std::string_view name, std::string_view key, DateTime start, int32_t count) {
    Increment(name, key, DateTime::UtcNow() - start, count);
}

void PerfCounter::Increment(std::string_view name, std::string_view key, int32_t count) {
    // The minus marks a plain count for OnWorkerAsync, which then ignores the 1.
    Report(name, key, -int64_t{count}, 1);
}

void PerfCounter::Set(const std::string& name, const std::string& key, int64_t count) {
    if (const auto manager = Instance()) manager->Set(name, key, count);
}

void PerfCounter::Clear(const std::optional<std::string>& name) {
    if (const auto manager = Instance()) manager->Clear(name);
}

std::vector<std::string> PerfCounter::GetRegistered() {
    const auto manager = Instance();
    return manager ? manager->GetRegistered() : std::vector<std::string>();
}

Ref<CounterTable> PerfCounter::GetCounter(const std::string& name, bool onlyIfExists) {
    const auto manager = Instance();
    return manager ? manager->GetCounter(name, onlyIfExists) : nullptr;
}

Ref<CounterEntry> PerfCounter::GetCounterEntry(const std::string& name, const std::string& key) {
    const auto manager = Instance();
    return manager ? manager->GetCounterEntry(name, key) : nullptr;
}

void PerfCounter::SetEnabled(bool enabled) {
    if (const auto manager = Instance()) manager->Manage(false, enabled);
}

void PerfCounter::RegisterResetHourly() {
    if (const auto manager = Instance()) manager->RegisterResetHourly();
}

}  // namespace Quorvel
