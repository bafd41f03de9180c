// Joins the framework's log and the engine's console both ways without feeding a line back: every log record is
// written to the console as one line marked "[QV]", and every console line that is not such a line goes into the log.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/logging/Log.h"
#include "framework/logging/Processors.h"
#include "platform/device/Console.h"
#include "runtime/DateTime.h"
#include "runtime/Uri.h"

namespace Quorvel {

class EngineLogCollector {
public:
    static constexpr std::string_view GW_MARKER = "[QV]";
    static const std::string& GW_MARKER_COLORED();
    /// The header of a console line taken into the log begins so, and so does the runtime's report of it.
    static constexpr std::string_view ENGINE_HEADER = "[Engine]Log";
    /// Whether records other than errors and warnings reach the console.
    static inline std::atomic<bool> DebugEnabled = true;

    struct LogData {
        std::string Header;
        std::string Message;
        std::string Trace;
        DateTime Time;
        static LogData From(const LogMessage& record);
    };

    /// Subscribes both directions, once for the process.
    static void Join();
    /// The desktop's console, as the game and the scripted player begin it: the terminal shows warnings and errors,
    /// each once, a record of the log through the runtime's sink that the program sets; and the player log in the data
    /// folder keeps every line once. Returns whether a log is kept.
    static bool KeepPlayerLog(const std::filesystem::path& dataFolder);

    static void OnQuorvelMessageReceived(const Ref<LogMessage>& record);
    static void OnEngineLogCallback(const std::string& message, const std::string& stackTrace, Console::LineType type);
    static void ConsoleWriteMessage(const LogMessage& record);
    static std::string FormatMessage(const LogData& data);
    static void WriteLog(LogMessageType type, std::string_view line);
    /// Whether a console line is one of the collector's own.
    static bool IsOwnLine(std::string_view line);
    /// Whether a report of the runtime is a console line that the collector took into the log: the console has shown
    /// it already.
    static bool IsConsoleReport(std::string_view report);
};

/// Writes batches of log records to the console in the same form. Not registered by default.
class EngineLogProcessor final : public ILogProcessor {
public:
    std::string Key() const override { return "EngineLogProcessor"; }
    Task<> OnProcessAsync(Batch entries) override;
    void Dispose() override {}
};

/// Writes batches of analytics events to the console. Not registered by default.
class EngineAnalyticsLogProcessor final : public IAnalyticsProcessor {
public:
    static constexpr std::string_view MESSAGE_HEADER = "AnalyticsLog::Event";

    std::string Key() const override { return "EngineAnalyticsLogProcessor"; }
    Task<> OnProcessAsync(Batch entries) override;
    void Dispose() override {}
};

}  // namespace Quorvel

namespace Quorvel {

/// The framework's ready-made system events. Nothing in the game calls them: its root logs events of its own.
namespace SharedEvents {

inline constexpr std::string_view USER_ID_KEY = "USER_ID_KEY";

void SendAppResumeEvent(TimeSpan duration);
void SendAppSuspendEvent();
void ApplicationReadyEvent();
/// An empty section throws, as AnalyticsLog does.
void DialogStart(const std::string& section, int64_t timeSinceStartup);
void DialogEnd(const std::string& section, const std::string& message, int64_t timeSinceStartup, int64_t durationMs);

/// The body of the start-up event: {"events":[[19 values]]}. Marks the installation as no longer new.
std::string AppInitializedBody(const std::string& initialRunId);
/// Posts the start-up event to baseAddress + "api/v2/events", at most three times; true when an answer came.
Task<bool> SendAppInitializedAsync(std::string baseAddress, std::string initialRunId);
/// True when any answer came, whatever its status; a failure is written to the console.
Task<bool> SendInitializedEventAsync(Uri address, std::string body, TimeSpan timeout);

}  // namespace SharedEvents
}  // namespace Quorvel
