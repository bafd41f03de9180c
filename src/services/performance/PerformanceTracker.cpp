/*
 * Runs the measurements and turns them into text reports. PerformanceTrackerManager::Initialize
 * registers a manager and gives the modules their device info, which must happen before a report
 * or a memory sample is made. OnUpdate then drives the sampling modules that have listeners, while
 * execution timing needs no update because its callers open and close the blocks. Samples go to
 * the listeners; StopTracking collects a listener's result, and Report puts the device description
 * before it and passes the text to the hooks.
 */
#include "services/performance/PerformanceTracker.h"

#include <chrono>

#include <algorithm>
#include "framework/core/CommonLocator.h"
#include "platform/device/Device.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/TypeInfo.h"
#include "services/reports/Reports.h"

namespace Quorvel {

namespace {

// Registered when tracking is switched off, so callers still find a manager and need only check
// the modules for null.
class FooPerformanceTracker final : public IPerformanceTrackerManager {
public:
    Ref<IFpsTrackingModule> FpsModule() const override { return nullptr; }
    Ref<IExecutionTimeTrackingModule> ExecutionModule() const override { return nullptr; }
    Ref<IMemoryTrackingModule> MemoryModule() const override { return nullptr; }
};

}  // namespace

std::string DefaultDeviceInfo::GetInfo() const {
    return DescribeDevice();
}

float DefaultDeviceInfo::GetAllocatedMemory() const {
    // A float holds whole numbers exactly only up to 16777216, so larger heaps are rounded by some
    // bytes.
    return static_cast<float>(Device::HeapBytes());
}

std::string FpsCounterUpdateData::ToString() const {
    return Format("Time {0}: FPS {1}", time, fps);
}

std::string MemoryData::ToString() const {
    return Format("Time {0}: AllocatedMemory {1}", time, allocatedMemory);
}

// Times count from the listener's creation, and bytes become megabytes only here: 52428800 /
// 1048576 gives 50 MB.
std::string GeneralMemoryListener::GetResult() const {
    constexpr float BytesPerMegabyte = 1024 * 1024;
    std::string result = "Name " + Name + "\n";
    for (const MemoryData& sample : memoryOverTime)
        result += Format("Time: {0} AllocatedMemory: {1} MB\n", sample.time, sample.allocatedMemory / BytesPerMegabyte);
    return result;
}

void ATrackerModule::Describe(TypeBuilder<ATrackerModule> type) {
    type.Base<Behaviour>().Fields(FIELD(trackingFinishedHooks));
}

void ATrackerModule::Report(const std::string& result) const {
    // Without hooks the device is not even queried. With hooks, deviceInfo must have been set by
    // Initialize.
    if (trackingFinishedHooks.empty()) return;
    const std::string report = deviceInfo->GetInfo() + "\n\n" + result;
    for (const auto& hook : trackingFinishedHooks) hook->TrackingFinished(report);
}

template <class TListener>
void ASamplingModule<TListener>::StartTracking(const std::string& trackerId, Ref<TListener> listener) {
    if (!listeners.TryAdd(trackerId, listener))
        Diagnostics::Error(Format("Tracker with id {0} is already running", trackerId));
}

template <class TListener>
void ASamplingModule<TListener>::StopTracking(const std::string& trackerId) {
    // This reference keeps the listener alive after Remove has dropped the list's own. For an
    // unknown id it is empty, and the check below returns before it is used.
    const Ref<TListener> listener = listeners.GetOr(trackerId);
    if (!listeners.Remove(trackerId)) return Diagnostics::Error("Tracker with id " + trackerId + " is not running");
    // The listener has already left the list, so a second stop from inside this call logs an error
    // instead of finishing twice.
    TellFinished(*listener);
    Report(listener->GetResult());
}

template <class TListener>
bool ASamplingModule<TListener>::IntervalEnds(float interval) {
    // The countdown starts at zero, so the first frame that takes any time ends an interval at
    // once. Later ones end on the frame that takes the countdown below zero, and the next starts
    // from the full interval.
    currentMeasureIntervalLeft -= FrameTime::Delta();
    if (currentMeasureIntervalLeft >= 0) return false;
    currentMeasureIntervalLeft = interval;
    return true;
}

// The member templates are defined in this source file and the header declares these
// instantiations extern, so a new listener type needs its own line in both places.
template class ASamplingModule<IFpsListener>;
template class ASamplingModule<IMemoryListener>;

void FpsTrackingModule::Describe(TypeBuilder<FpsTrackingModule> type) {
    type.Base<ATrackerModule>().Fields(FIELD(fpsMeasureInterval));
}

void FpsTrackingModule::ManualUpdate() {
    if (!IntervalEnds(fpsMeasureInterval)) {
        ++fpsCounter;
        return;
    }
    // The frame that overran the interval is not counted. With an interval of 1 and frames of 0.25
    // seconds, four frames bring the countdown to 0, the fifth ends it, and the result is 4 / 1 =
    // 4 FPS. The interval is the divisor, so it must not be zero.
    const float fps = static_cast<float>(std::exchange(fpsCounter, 0)) / fpsMeasureInterval;
    TellEach([&](IFpsListener& listener) { listener.OnFpsCounterUpdate({FrameTime::Now(), fps}); });
}

void MemoryTrackingModule::Describe(TypeBuilder<MemoryTrackingModule> type) {
    type.Base<ATrackerModule>().Fields(FIELD(measureInterval));
}

void MemoryTrackingModule::ManualUpdate() {
    if (!IntervalEnds(measureInterval)) return;
    // One sample is taken before the listeners are told, so they all get the same time and value.
    const MemoryData sample{FrameTime::Now(), deviceInfo->GetAllocatedMemory()};
    TellEach([&](IMemoryListener& listener) { listener.OnMemoryUpdate(sample); });
}

void ExecutionTimeTrackingModule::Describe(TypeBuilder<ExecutionTimeTrackingModule> type) {
    type.Base<ATrackerModule>().Fields(FIELD(finishOnPause));
}

bool ExecutionTimeTrackingModule::ExecutionStarted(const std::string& place) {
    // Only an open block stands in the way: a closed one of the same name stays, and the new run
    // gets its own entry. This keeps at most one open block per name.
    if (FindOpen(place)) {
        Diagnostics::Error("ExecutionBlock with name '" + place + "' already exists; stop measurement on that first.");
        return false;
    }
    executionBlocks.push_back({.Name = place, .StartTime = CurrentTime()});
    return true;
}

bool ExecutionTimeTrackingModule::ExecutionFinished(const std::string& place) {
    ExecutionBlock* block = FindOpen(place);
    if (!block) {
        Diagnostics::Error("ExecutionBlock with name '" + place + "' does not exist; start measurement on that first.");
        return false;
    }
    // Setting Duration is what closes the block. The subtraction is done in double, since clock
    // readings can be too large for a float to keep the fraction.
    block->Duration = static_cast<float>(CurrentTime() - block->StartTime);
    Diagnostics::Info(Format("Execution of block '{0}' took {1} seconds", place, *block->Duration));
    return true;
}

std::optional<float> ExecutionTimeTrackingModule::LastDuration(const std::string& place) const {
    // Blocks lie in the order they were started, so the search runs from the back. With a closed
    // run of 2 seconds followed by an open one of the same name, the answer is 2.
    for (auto block = executionBlocks.rbegin(); block != executionBlocks.rend(); ++block) {
        if (block->Name == place && block->Duration) return block->Duration;
    }
    return std::nullopt;
}

void ExecutionTimeTrackingModule::SubmitExecutionTimes() {
    std::string lines;
    for (const ExecutionBlock& block : executionBlocks) {
        if (block.Duration) lines += Format("{0}: {1} sec\n", block.Name, *block.Duration);
    }
    // Open blocks stay so that they can still be finished. The closed ones go before Report, so a
    // hook that submits again does not send them twice.
    std::erase_if(executionBlocks, std::not_fn(&ExecutionBlock::IsOpen));
    Report(lines);
}

void ExecutionTimeTrackingModule::OnPause(bool paused) {
    // Report reads the device info when there are hooks, so a pause before Initialize is ignored.
    if (paused && IsInitialized() && finishOnPause) SubmitExecutionTimes();
}

double ExecutionTimeTrackingModule::CurrentTime() {
    // The machine's own time: a block measures how long the work took, and a stepped clock stands still inside a frame.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The pointer leads into the vector and holds only until a block is added or erased.
auto ExecutionTimeTrackingModule::FindOpen(const std::string& place) -> ExecutionBlock* {
    const auto found = std::ranges::find_if(
        executionBlocks, [&](const ExecutionBlock& block) { return block.IsOpen() && block.Name == place; });
    return found == executionBlocks.end() ? nullptr : &*found;
}

void PerformanceTrackerManager::Describe(TypeBuilder<PerformanceTrackerManager> type) {
    type.Base<Behaviour>().Fields(FIELD(executionTimeTrackingModule), FIELD(fpsTrackingModule),
                                  FIELD(memoryTrackingModule), FIELD(deviceInfo));
}

Task<> PerformanceTrackerManager::Initialize() {
    if (!GetSceneObject()->IsActiveSelf()) {
        // isInitialized stays false on this path, so OnUpdate does nothing.
        CommonLocator::Register<IPerformanceTrackerManager>(Make<FooPerformanceTracker>());
        return CompletedTask();
    }
    CommonLocator::Register<IPerformanceTrackerManager>(this);
    if (executionTimeTrackingModule) executionTimeTrackingModule->Initialize(deviceInfo);
    if (fpsTrackingModule) fpsTrackingModule->Initialize(deviceInfo);
    if (memoryTrackingModule) memoryTrackingModule->Initialize(deviceInfo);
    isInitialized = true;
    return CompletedTask();
}

void PerformanceTrackerManager::OnUpdate() {
    if (!isInitialized) return;
    if (fpsTrackingModule && fpsTrackingModule->IsActive()) fpsTrackingModule->ManualUpdate();
    if (memoryTrackingModule && memoryTrackingModule->IsActive()) memoryTrackingModule->ManualUpdate();
}

}  // namespace Quorvel
