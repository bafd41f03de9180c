// Counts named operations and sums their durations, in total and for the current hour. A report only joins a queue,
// which a worker folds into the tables twice a second. Off until the diagnostics options switch it on.
#pragma once

#include <string_view>

#include "framework/collections/SyncTable.h"
#include "framework/threading/Worker.h"

namespace Quorvel {

/// One queued report: `Count` operations that took `Value` ticks together, or minus `Value` that took no time.
struct CounterArgs {
    void OnSerialize(auto& serializer) {
        serializer.String("name", Name);
        serializer.String("key", Key);
        serializer.Int64("value", Value);
        serializer.Int32("count", Count);
    }

    std::string Name;
    std::string Key;
    int64_t Value = 0;
    int32_t Count = 1;
};

/// An entry's figures at one moment. Those with an H are of the current hour; rates are per second.
struct CounterState {
    // Averages.
    TimeSpan Duration() const { return TimeSpan(Count > 0 && Ticks > 0 ? Ticks / Count : 0); }
    TimeSpan HDuration() const { return TimeSpan(HCount > 0 && HTicks > 0 ? HTicks / HCount : 0); }
    TimeSpan HDurationPeak() const { return TimeSpan(HTicksPeak); }

    void OnSerialize(auto& serializer) {
        serializer.Int64("count", Count);
        serializer.Int64("ticks", Ticks);
        serializer.Single("rps", Rps);
        serializer.Int64("hcount", HCount);
        serializer.Int64("hticks", HTicks);
        serializer.Single("hrps", HRps);
        serializer.Int64("hticksPeak", HTicksPeak);
    }

    int64_t Count = 0;
    int64_t Ticks = 0;
    float Rps = 0;
    int64_t HCount = 0;
    int64_t HTicks = 0;
    float HRps = 0;
    int64_t HTicksPeak = 0;
};

/// The figures of one key. Safe on any thread.
class CounterEntry final : public virtual Object {
public:
    /// Rates are measured from `tableStart`.
    explicit CounterEntry(DateTime tableStart) : startTime(tableStart) {}

    CounterState State() const;
    /// Where the hourly figures begin.
    DateTime HourlyFrom() const;

    void Increment(int64_t count, int64_t ticks);
    void Set(int64_t value, TimeSpan duration = {});
    void ResetHourly();

    /// Only written.
    void OnSerialize(auto& serializer) {
        CounterState state = State();
        double rps = state.Rps;
        double hourlyRps = state.HRps;
        TimeSpan average = state.Duration();
        TimeSpan hourlyAverage = state.HDuration();
        TimeSpan peak = state.HDurationPeak();
        DateTime from = HourlyFrom();
        serializer.Int64("count", state.Count);
        serializer.TimeSpan("duration", average);
        serializer.Double("rps", rps);
        serializer.Int64("h-count", state.HCount);
        serializer.TimeSpan("h-duration", hourlyAverage);
        serializer.Double("h-rps", hourlyRps);
        serializer.DateTime("h-from", from);
        serializer.TimeSpan("h-durationPeak", peak);
    }

private:
    const DateTime startTime;
    mutable std::mutex mutex;
    DateTime hourlyDate;
    CounterState figures;
};

/// The entries of one counter.
class CounterTable final : public Object, public OrdinalSyncTable<Ref<CounterEntry>> {
public:
    /// When it was made or last cleared.
    DateTime StartTime() const;
    Ref<CounterEntry> GetOrAdd(const std::string& key);
    void ClearTable();

private:
    DateTime startTime = DateTime::UtcNow();
};

class CounterManager : public IWorkerImplementor, public virtual IDisposable {
public:
    /// Switching off empties the tables.
    void Manage(bool stopRequired, bool enable);
    void Dispose() override { Manage(true, false); }
    bool IsEnabled() const { return enabled; }
    /// Takes effect before the next report is counted.
    void RegisterResetHourly() { resetHourly = true; }

    std::vector<std::string> GetRegistered() const;
    Ref<CounterTable> GetCounter(const std::string& name, bool onlyIfExists = true);
    Ref<CounterEntry> GetCounterEntry(const std::string& name, const std::string& key);
    void Set(const std::string& name, const std::string& key, int64_t count);
    void Increment(std::string_view name, std::string_view key, int64_t value, int32_t count);
    /// With no name, every table.
    void Clear(const std::optional<std::string>& name = std::nullopt);

    Ref<IWorkerOptions> Options() const override { return options; }
    bool HasWork() const override { return QueueLength() > 0; }
    WorkerProcessHandler ProcessHandler() override;
    WorkerStateHandler StateHandler() override;

private:
    Task<> OnWorkerAsync();
    void Reset();
    int QueueLength() const;

    OrdinalSyncTable<Ref<CounterTable>> counters;
    mutable std::mutex queueMutex;
    std::vector<CounterArgs> queue;
    std::atomic<bool> enabled{false};
    std::atomic<bool> resetHourly{false};
    Weak<IWorker> worker;
    const Ref<WorkerOptions> options = Make<WorkerOptions>(TimeSpan::FromMilliseconds(500));
};

/// Forwards to the container's CounterManager, and does nothing while there is none. An empty key is "undefined".
class PerfCounter {
public:
    static void Increment(std::string_view name, std::string_view key, TimeSpan duration, int32_t count = 1);
    static void Increment(std::string_view name, std::string_view key, const Stopwatch& stopwatch, int32_t count = 1);
    /// The duration is the time since `start`, which is UTC.
    static void Increment(std::string_view name, std::string_view key, DateTime start, int32_t count = 1);
    /// Operations with no duration.
    static void Increment(std::string_view name, std::string_view key, int32_t count = 1);
    /// At once, on the caller's thread.
    static void Set(const std::string& name, const std::string& key, int64_t count);
    static void Clear(const std::optional<std::string>& name = std::nullopt);

    /// Sorted.
    static std::vector<std::string> GetRegistered();
    static Ref<CounterTable> GetCounter(const std::string& name, bool onlyIfExists = true);
    static Ref<CounterEntry> GetCounterEntry(const std::string& name, const std::string& key);

    static void SetEnabled(bool enabled);
    static void RegisterResetHourly();
};

}  // namespace Quorvel
