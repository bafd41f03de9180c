// The fixture for any test that touches the service container, the log or the application.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/ApplicationMain.h"
#include "framework/core/Principal.h"
#include "framework/logging/AnalyticsEvent.h"
#include "framework/logging/LogMessage.h"
#include "framework/logging/Processors.h"
#include "runtime/Diagnostics.h"
#include "runtime/Scheduler.h"

namespace Quorvel {

/// Unloads the application, ends all pending work, and empties the locators and the log buffers.
void ResetFramework();

/// Keeps everything that a pipeline delivers to it.
template <class Processor, class Record>
class RecordingProcessor : public virtual Processor {
public:
    std::string Key() const override { return "Recorder"; }
    void Dispose() override {}

    Task<> OnProcessAsync(typename Processor::Batch entries) override {
        const std::lock_guard lock(mutex);
        records.insert(records.end(), entries.begin(), entries.end());
        return CompletedTask();
    }

    std::vector<Ref<Record>> Records() const {
        const std::lock_guard lock(mutex);
        return records;
    }
    /// Lets go of what it kept, as the game's processors do once they have written a batch.
    void Clear() {
        const std::lock_guard lock(mutex);
        records.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<Ref<Record>> records;
};

using LogRecorder = RecordingProcessor<ILogProcessor, LogMessage>;
using AnalyticsRecorder = RecordingProcessor<IAnalyticsProcessor, AnalyticsEvent>;

/// User 7 on the Android device "device", from "CZ", in the session "session-long" or "session", on version "1.2.3".
class TestGameContext : public UserIdentifier, public virtual IGameContext {
public:
    TestGameContext();
    std::string GameKey() const override { return "test"; }
};

/// Registers a recorder for each pipeline, quiet log options and a TestGameContext, then calls `prepare`.
class TestApplication : public ApplicationMain {
public:
    using Registrations = std::function<void(ApplicationContext&)>;

    explicit TestApplication(Registrations prepare = {}, ApplicationFlags flags = ApplicationFlags::Android,
                             bool modulesInitialization = true)
        : ApplicationMain(flags, modulesInitialization), prepare(std::move(prepare)) {}

    const Ref<LogRecorder> Logs = Make<LogRecorder>();
    const Ref<AnalyticsRecorder> Analytics = Make<AnalyticsRecorder>();

protected:
    Ref<ApplicationContext> OnCreate() override { return nullptr; }
    void OnPrepare(ApplicationContext& registrations) override;

private:
    Registrations prepare;
};

/// A stepped run with no application and empty locators, which are emptied again afterwards.
class FrameworkTest : public testing::Test {
protected:
    FrameworkTest();
    ~FrameworkTest() override;
    /// Ends the pending tasks while the members of a derived fixture still exist.
    void TearDown() override { ResetFramework(); }

    /// Loads a TestApplication under the name "Test".
    Ref<TestApplication> StartApplication(TestApplication::Registrations prepare = {});
    /// Lets enough time pass for both pipelines to deliver a few batches.
    static void FlushPipelines() { Clock::Advance(TimeSpan::FromSeconds(1)); }
    /// After a flush, the analytics records of that action that reached the application's pipeline.
    static std::vector<Ref<AnalyticsEvent>> Posted(const TestApplication& application, std::string_view action) {
        FlushPipelines();
        std::vector<Ref<AnalyticsEvent>> found;
        for (const auto& event : application.Analytics->Records()) {
            if (event->Action() == action) found.push_back(event);
        }
        return found;
    }

    /// Reset by a fixture that runs as the game does, on the real clock and the pool's threads.
    std::optional<SteppedRun> run{std::in_place};
    /// Everything that is logged, with or without an application.
    Diagnostics::Capture log;
    /// What would have been a fatal record on the console, as "sender: message".
    std::vector<std::string> unhandled;
};

}  // namespace Quorvel
