// Named background jobs: periodic ones, which follow the configuration section "jobs", and ones that run once.
// They run on the pool, and their errors are logged.
#pragma once

#include "framework/collections/SyncTable.h"
#include "framework/threading/WorkerFactory.h"

namespace Quorvel {

/// Refilled in place while its job runs.
class JobConfig final : public virtual IConfig {
public:
    static constexpr TimeSpan DefaultExecutionTimeout = TimeSpan::FromMinutes(1);

    JobConfig() = default;
    JobConfig(bool isEnabled, TimeSpan period, TimeSpan timeout)
        : enabled(isEnabled), interval(period), executionTimeout(timeout) {}

    bool IsEnabled() const { return enabled; }
    /// Zero stands for the job's default.
    TimeSpan Interval() const { return interval; }
    /// Reported, not enforced.
    TimeSpan ExecutionTimeout() const { return executionTimeout; }

    void FillFrom(const CustomTable& table) override;

private:
    std::atomic<bool> enabled{false};
    std::atomic<TimeSpan> interval;
    std::atomic<TimeSpan> executionTimeout;
};

class JobsConfig final : public IConfigSection {
public:
    static constexpr char KEY[] = "jobs";

    std::string Key() const override { return KEY; }
    /// Always the same object for a name; it has the defaults until the section names the job.
    Ref<JobConfig> Get(const std::string& name);
    void FillFrom(const CustomTable& table) override;

private:
    OrdinalSyncTable<Ref<JobConfig>> jobs;
};

struct JobState {
    void OnSerialize(auto& serializer) {
        serializer.Boolean("enabled", Enabled);
        serializer.TimeSpan("interval", Interval);
        serializer.DateTime("time", Time);
        serializer.TimeSpan("duration", Duration);
        serializer.TimeSpan("peak", Peak);
        serializer.TimeSpan("treshold", Treshold);
    }

    bool Enabled = false;
    TimeSpan Interval;
    /// When the last run ended.
    DateTime Time;
    TimeSpan Duration;
    TimeSpan Peak;
    /// The execution timeout.
    TimeSpan Treshold;
};

/// What a job does: a function that returns nothing or a task, with the state to hand it, if any.
class JobWork {
public:
    template <class Handler, class... State>
        requires std::is_invocable_v<Handler&, State&...>
    JobWork(Handler handler, State... state) {
        if constexpr (requires { handler == nullptr; }) {
            if (handler == nullptr) throw ArgumentNullException("handler");
        }
        work = [handler, state...]() mutable -> Task<> {
            if constexpr (IsTask<decltype(handler(state...))>) {
                return handler(state...);
            } else {
                handler(state...);
                return CompletedTask();
            }
        };
    }

    Task<> operator()() const { return work(); }

private:
    std::function<Task<>()> work;
};

/// A periodic job, live from its construction. Its runs start an interval apart and never overlap.
class JobModel final : public virtual IDisposable {
public:
    /// The first run comes after `dueInterval`, or after one interval if that is zero.
    JobModel(std::string jobName, TimeSpan dueInterval, TimeSpan defaultInterval, JobWork work);

    const std::string& Name() const { return name; }
    bool Enabled() const { return config->IsEnabled(); }
    TimeSpan Interval() const;
    TimeSpan ExecutionTimeout() const { return config->ExecutionTimeout(); }
    DateTime LastTime() const { return GetState().Time; }
    JobState GetState() const;

    /// Forgets the durations.
    void Clean();
    /// Forgets every figure and starts the interval afresh, even after disposal.
    void Reset();
    void Dispose() override;
    /// Re-arms the timer when the interval has changed. A run under way does so as it ends.
    Task<> OnConfigChanged(std::string key);

protected:
    void OnConstructed() override;

private:
    Task<> OnTimerElapsed();
    bool TryBeginRun();
    void EndRun(TimeSpan elapsed);
    void Arm(TimeSpan dueIn);

    const std::string name;
    const JobWork handler;
    const TimeSpan firstDue;
    const TimeSpan defaultInterval;
    Ref<JobConfig> config;

    mutable std::mutex mutex;
    std::optional<Timer> timer;
    bool isRunning = false;
    /// The interval that the timer was last armed with.
    TimeSpan stateInterval;
    DateTime lastTime = DateTime::UtcNow();
    TimeSpan duration;
    TimeSpan durationMax;
};

/// A job that runs once, on the scheduler's thread until its first wait.
class JobOneTimeModel final : public OneTimeEntry {
public:
    JobOneTimeModel(JobName name, int64_t milliseconds, JobWork work)
        : OneTimeEntry(std::move(name), milliseconds), handler(std::move(work)) {}

    Task<> RunAsync() const { return handler(); }

private:
    const JobWork handler;
};

/// Safe on any thread. Job names ignore case.
class JobManager : public virtual IDisposable {
public:
    JobManager();

    /// False, without calling the creator, when the name is taken.
    bool Create(const std::string& name, const std::function<Ref<JobModel>()>& creator);
    bool Exists(const std::string& name) const { return periodicalJobs.ContainsKey(name); }
    void Remove(const std::string& name);
    void Reset(const std::string& name);
    void Register(Ref<JobOneTimeModel> job) { oneTimeJobs->Insert(std::move(job)); }
    /// By name, or by "Job." and the name.
    std::map<std::string, JobState, Text::LessIgnoreCase> GetState(bool prefix = false) const;
    void Dispose() override;

private:
    static Task<> OnOneTimeJobElapsed(Ref<JobOneTimeModel> entry);

    SyncTable<std::string, Ref<JobModel>> periodicalJobs;
    const Ref<HeapQueue<int64_t, JobOneTimeModel>> oneTimeJobs;
};

}  // namespace Quorvel
