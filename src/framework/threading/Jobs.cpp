#include "framework/threading/Jobs.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "framework/threading/PerfCounter.h"
#include "runtime/Event.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void JobConfig::FillFrom(const CustomTable& table) {
    enabled = table.GetBoolean("enabled", true);
    interval = table.GetTimeSpan("interval");
    executionTimeout = table.GetTimeSpan("executionTimeout", DefaultExecutionTimeout);
}

Ref<JobConfig> JobsConfig::Get(const std::string& name) {
    const auto lock = jobs.Lock();
    return jobs.GetValue(name, [](const std::string&) {
        return Make<JobConfig>(true, TimeSpan::Zero, JobConfig::DefaultExecutionTimeout);
    });
}

void JobsConfig::FillFrom(const CustomTable& table) {
    for (const auto& [name, value] : table) Get(name);
    for (const auto& [name, config] : jobs.Entries()) {
        const Ref<CustomTable> section = table.GetTable(name);
        config->FillFrom(section ? *section : *Make<CustomTable>());
    }
}

JobModel::JobModel(std::string jobName, TimeSpan dueInterval, TimeSpan defaultInterval, JobWork work)
    : name(std::move(jobName)), handler(std::move(work)), firstDue(dueInterval), defaultInterval(defaultInterval) {
    if (name.empty()) throw ArgumentNullException("name");
    const auto section = ConfigHelper::Get<JobsConfig>(JobsConfig::KEY);
    config = section ? section->Get(name) : Make<JobConfig>(true, defaultInterval, JobConfig::DefaultExecutionTimeout);
}

void JobModel::OnConstructed() {
    {
        const std::lock_guard lock(mutex);
        timer.emplace(BindWeak(this, &JobModel::OnTimerElapsed));
        Arm(firstDue == TimeSpan::Zero ? Interval() : firstDue);
    }
    ConfigHelper::RegisterAsync([weak = Weak(this)](std::string key) {
        const auto job = weak.Lock();
        return job ? job->OnConfigChanged(std::move(key)) : CompletedTask();
    }).Wait();
}

TimeSpan JobModel::Interval() const {
    const TimeSpan configured = config->Interval();
    return configured == TimeSpan::Zero ? defaultInterval : configured;
}

JobState JobModel::GetState() const {
    const std::lock_guard lock(mutex);
    return {Enabled(), Interval(), lastTime, duration, durationMax, ExecutionTimeout()};
}

void JobModel::Clean() {
    const std::lock_guard lock(mutex);
    duration = durationMax = TimeSpan::Zero;
}

void JobModel::Reset() {
    Clean();
    const std::lock_guard lock(mutex);
    lastTime = DateTime::MinValue;
    timer.emplace(BindWeak(this, &JobModel::OnTimerElapsed));
    Arm(Interval());
}

void JobModel::Dispose() {
    const std::lock_guard lock(mutex);
    timer.reset();
}

Task<> JobModel::OnConfigChanged(std::string) {
    const std::lock_guard lock(mutex);
    if (timer && !isRunning && Interval() != stateInterval) Arm(Interval());
    return CompletedTask();
}

void JobModel::Arm(TimeSpan dueIn) {
    stateInterval = Interval();
    // A job with no interval would otherwise never let a stepped clock move on.
    timer->Change(stateInterval > TimeSpan::Zero ? dueIn : std::max(dueIn, TimeSpan::FromMilliseconds(1)),
                  stateInterval);
}

Task<> JobModel::OnTimerElapsed() {
    if (!TryBeginRun()) co_return;
    const Stopwatch stopwatch = Stopwatch::StartNew();
    try {
        co_await handler();
    } catch (const std::exception& error) {
        Log::Error(error, {}, name, {}, {"OnTimerElapsed", "JobModel"});
    }
    const TimeSpan elapsed = stopwatch.Elapsed();
    PerfCounter::Increment("job", name, elapsed);
    EndRun(elapsed);
}

bool JobModel::TryBeginRun() {
    const std::lock_guard lock(mutex);
    if (!Enabled() || !timer || isRunning) return false;
    timer->Stop();
    isRunning = true;
    return true;
}

void JobModel::EndRun(TimeSpan elapsed) {
    const std::lock_guard lock(mutex);
    isRunning = false;
    lastTime = DateTime::UtcNow();
    duration = elapsed;
    durationMax = std::max(durationMax, elapsed);
    if (timer) Arm(std::max(Interval() - elapsed, TimeSpan::Zero));
}

JobManager::JobManager() : oneTimeJobs(Make<HeapQueue<int64_t, JobOneTimeModel>>("job", OnOneTimeJobElapsed)) {}

bool JobManager::Create(const std::string& name, const std::function<Ref<JobModel>()>& creator) {
    const auto lock = periodicalJobs.Lock();
    if (Exists(name)) return false;
    periodicalJobs.Add(name, creator());
    return true;
}

void JobManager::Remove(const std::string& name) {
    if (const auto job = periodicalJobs.TryGetRemove(name)) (*job)->Dispose();
}

void JobManager::Reset(const std::string& name) {
    if (const Ref<JobModel> job = periodicalJobs[name]) job->Reset();
}

std::map<std::string, JobState, Text::LessIgnoreCase> JobManager::GetState(bool prefix) const {
    std::map<std::string, JobState, Text::LessIgnoreCase> states;
    for (const auto& job : periodicalJobs.Values())
        states.emplace((prefix ? "Job." : "") + job->Name(), job->GetState());
    return states;
}

void JobManager::Dispose() {
    for (const std::string& name : periodicalJobs.Keys()) Remove(name);
    oneTimeJobs->Clear();
}

Task<> JobManager::OnOneTimeJobElapsed(Ref<JobOneTimeModel> entry) {
    if (!entry || !entry->TryStart()) co_return;
    try {
        co_await entry->RunAsync();
    } catch (const std::exception& error) {
        Log::Error(error, {}, entry->Name(), {}, {"OnOneTimeJobElapsed", "JobManager"});
    }
}

}  // namespace Quorvel
