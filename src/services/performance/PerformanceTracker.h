// Measures frame rate, memory and named blocks of work while the game runs, and hands a report to hooks when a
// measurement ends. With no manager in the locator, or no module, nothing is measured. Times are seconds.
#pragma once

#include <optional>
#include <vector>

#include "framework/core/IManager.h"
#include "runtime/OrderedMap.h"
#include "services/performance/ReportHooks.h"

namespace Quorvel {

class ADeviceInfo : public Behaviour {
public:
    virtual std::string GetInfo() const = 0;
    /// Bytes.
    virtual float GetAllocatedMemory() const = 0;
};

class DefaultDeviceInfo final : public ADeviceInfo {
public:
    std::string GetInfo() const override;
    float GetAllocatedMemory() const override;
};

struct FpsCounterUpdateData {
    std::string ToString() const;

    float time = 0;
    float fps = 0;
};

class IFpsListener : public virtual Object {
public:
    virtual void OnFpsCounterUpdate(FpsCounterUpdateData data) = 0;
    virtual void OnTrackingFinished() = 0;
    virtual std::string GetResult() const = 0;
};

struct MemoryData {
    std::string ToString() const;

    float time = 0;
    float allocatedMemory = 0;
};

class IMemoryListener : public virtual Object {
public:
    virtual void OnMemoryUpdate(MemoryData data) = 0;
    virtual void Finish() {}
    virtual std::string GetResult() const = 0;
};

/// Reports every sample.
class GeneralMemoryListener final : public IMemoryListener {
public:
    explicit GeneralMemoryListener(std::string name) : Name(std::move(name)) {}

    void OnMemoryUpdate(MemoryData data) override {
        memoryOverTime.push_back({data.time - startTime, data.allocatedMemory});
    }
    std::string GetResult() const override;

    const std::string Name;

private:
    const float startTime = FrameTime::Now();
    std::vector<MemoryData> memoryOverTime;
};

class ATrackerModule : public Behaviour {
public:
    static void Describe(TypeBuilder<ATrackerModule> type);

    void Initialize(Ref<ADeviceInfo> info) { deviceInfo = std::move(info); }
    bool IsInitialized() const { return deviceInfo != nullptr; }
    virtual bool IsActive() const = 0;
    const std::vector<Ref<AMonoHook>>& GetFinishedHooks() const { return trackingFinishedHooks; }

protected:
    void Report(const std::string& result) const;

    Ref<ADeviceInfo> deviceInfo;

private:
    std::vector<Ref<AMonoHook>> trackingFinishedHooks;
};

/// A module that tells its listeners of one sample in each interval of game time.
template <class TListener>
class ASamplingModule : public ATrackerModule {
public:
    bool IsActive() const override { return !listeners.empty(); }
    /// An id that is taken keeps its earlier listener.
    void StartTracking(const std::string& trackerId, Ref<TListener> listener);
    void StopTracking(const std::string& trackerId);
    /// The listener tracked under the id, or none.
    Ref<TListener> FindListener(const std::string& trackerId) const { return listeners.GetOr(trackerId); }
    virtual void ManualUpdate() = 0;

protected:
    /// Counts this frame off, and starts the next interval when this one is over.
    bool IntervalEnds(float interval);
    virtual void TellFinished(TListener& listener) = 0;
    /// Tells each listener as they stood when the sample was taken, through a list kept from one sample to the next: a
    /// listener may stop its own tracking, or start another, while it is told.
    template <class Tell>
    void TellEach(Tell tell) {
        std::vector<Ref<TListener>> told = std::move(spareListeners);
        told.clear();
        for (const auto& entry : listeners) told.push_back(entry.second);
        for (const auto& listener : told) tell(*listener);
        told.clear();
        spareListeners = std::move(told);
    }

    OrderedMap<std::string, Ref<TListener>> listeners;

private:
    float currentMeasureIntervalLeft = 0;
    std::vector<Ref<TListener>> spareListeners;
};
extern template class ASamplingModule<IFpsListener>;
extern template class ASamplingModule<IMemoryListener>;

class FpsTrackingModule final : public ASamplingModule<IFpsListener> {
public:
    static void Describe(TypeBuilder<FpsTrackingModule> type);

    void ManualUpdate() override;

private:
    void TellFinished(IFpsListener& listener) override { listener.OnTrackingFinished(); }

    float fpsMeasureInterval = 1;
    int32_t fpsCounter = 0;
};

class MemoryTrackingModule final : public ASamplingModule<IMemoryListener> {
public:
    static void Describe(TypeBuilder<MemoryTrackingModule> type);

    void ManualUpdate() override;

private:
    void TellFinished(IMemoryListener& listener) override { listener.Finish(); }

    float measureInterval = 1;
};

class ExecutionTimeTrackingModule final : public ATrackerModule {
public:
    static void Describe(TypeBuilder<ExecutionTimeTrackingModule> type);

    bool IsActive() const override { return !executionBlocks.empty(); }
    // Both log an error and answer false when the block is, or is not, open already.
    bool ExecutionStarted(const std::string& place);
    bool ExecutionFinished(const std::string& place);
    /// The seconds of the latest closed block of that name, until it is submitted; none without one.
    std::optional<float> LastDuration(const std::string& place) const;
    /// Reports and forgets the closed blocks.
    void SubmitExecutionTimes();

private:
    struct ExecutionBlock {
        bool IsOpen() const { return !Duration; }

        std::string Name;
        double StartTime = 0;
        std::optional<float> Duration;
    };

    void OnPause(bool paused) override;
    static double CurrentTime();
    ExecutionBlock* FindOpen(const std::string& place);

    bool finishOnPause = false;
    std::vector<ExecutionBlock> executionBlocks;
};

using IFpsTrackingModule = FpsTrackingModule;
using IMemoryTrackingModule = MemoryTrackingModule;
using IExecutionTimeTrackingModule = ExecutionTimeTrackingModule;

/// Each module may be none.
class IPerformanceTrackerManager : public virtual Object {
public:
    virtual Ref<IFpsTrackingModule> FpsModule() const = 0;
    virtual Ref<IExecutionTimeTrackingModule> ExecutionModule() const = 0;
    virtual Ref<IMemoryTrackingModule> MemoryModule() const = 0;
};

class PerformanceTrackerManager final : public Behaviour, public IPerformanceTrackerManager, public IManager {
public:
    static void Describe(TypeBuilder<PerformanceTrackerManager> type);

    /// On an inactive object it registers a manager without modules in its place.
    Task<> Initialize() override;
    Ref<IFpsTrackingModule> FpsModule() const override { return fpsTrackingModule; }
    Ref<IExecutionTimeTrackingModule> ExecutionModule() const override { return executionTimeTrackingModule; }
    Ref<IMemoryTrackingModule> MemoryModule() const override { return memoryTrackingModule; }

private:
    void OnUpdate() override;

    Ref<ExecutionTimeTrackingModule> executionTimeTrackingModule;
    Ref<FpsTrackingModule> fpsTrackingModule;
    Ref<MemoryTrackingModule> memoryTrackingModule;
    Ref<ADeviceInfo> deviceInfo;
    bool isInitialized = false;
};

}  // namespace Quorvel
