/*
 * Formats log records as marked console lines, takes other console lines into the log, and builds
 * and posts the system events. Join hooks one handler to each side. A loop is cut at two points:
 * the console handler drops lines that begin with the marker, and what it does write to the log
 * skips the callback that would send it back. The processors feed the same ConsoleWriteMessage
 * with batches. Of the events, most go through AnalyticsLog, while the start-up event is built as
 * JSON and posted directly over HTTP with retries.
 */
#include "engine/diagnostics/EngineLogCollector.h"

#include "engine/device/DeviceInfo.h"
#include "engine/scenes/SceneHelpers.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/AnalyticsEvent.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/LogMessage.h"
#include "framework/texts/TextBuilder.h"
#include "platform/device/Device.h"
#include "platform/device/PlayerLog.h"
#include "platform/device/Preferences.h"
#include "runtime/Event.h"
#include "runtime/Guards.h"
#include "runtime/JsonValue.h"
#include "runtime/Text.h"
#include "runtime/network/Http.h"

namespace Quorvel {
namespace {

std::string OrPlaceholder(std::string text) {
    return text.empty() ? "' '" : text;
}

// The variant that copies nothing: it returns the caller's own view or one of a literal, so the
// result is good only as long as the caller's text.
std::string_view OrPlaceholder(std::string_view text) {
    return text.empty() ? "' '" : text;
}

/// Puts the console line of a record after what the builder holds.
void AppendConsoleLine(TextBuilder& builder, std::string_view header, std::string_view message, std::string_view trace,
                       DateTime time) {
    // The marker must stay the very first thing in the line, as IsOwnLine and the console's skip
    // lists look at the beginning only. Header "Net" and message "up" give "[QV][time] Net: up",
    // with a trace on the lines after it.
    builder.Append(EngineLogCollector::GW_MARKER).Append('[').Append(EngineText::Format(time)).Append(']').Append(' ');
    EngineText::AppendAndReplaceBracketsAndNewlines(builder, header);
    builder.Append(": ");
    EngineText::AppendAndReplaceBrackets(builder, message, true, false);
    // The line is a format for the console, so the trace's braces are doubled like the rest.
    if (!trace.empty()) EngineText::AppendAndReplaceBrackets(builder.Append('\n'), trace, true, false);
}

}  // namespace

const std::string& EngineLogCollector::GW_MARKER_COLORED() {
    // Built on the first call and kept for the process, so the returned reference stays valid.
    static const std::string colored = EngineText::Color(GW_MARKER, "green");
    return colored;
}

EngineLogCollector::LogData EngineLogCollector::LogData::From(const LogMessage& record) {
    // The trace gets no placeholder: AppendConsoleLine leaves an empty one out together with its
    // line break.
    return {OrPlaceholder(record.Header()), OrPlaceholder(record.Message()), record.Trace(), record.ClientTime()};
}

void EngineLogCollector::Join() {
    // The initializer of a local static runs once, and threads that arrive meanwhile wait for it.
    // Repeated calls therefore add no second listener, which would double each line.
    static const bool joined = [] {
        Log::OnMessageReceived().Add(&EngineLogCollector::OnQuorvelMessageReceived);
        Console::AddListener(&EngineLogCollector::OnEngineLogCallback);
        return true;
    }();
    (void)joined;
}

bool EngineLogCollector::KeepPlayerLog(const std::filesystem::path& dataFolder) {
    Console::SetEchoLogs(false);
    // Each record of the framework's log reaches the console as a marked line and the runtime's sink, which shows it
    // and writes it to the player log: the marked line goes to neither. The other way, a console line that the log
    // takes in comes back to the sink as a report, which the console has shown and the log holds already.
    const std::vector<std::string> marked{std::string(GW_MARKER), GW_MARKER_COLORED()};
    Console::SkipEchoOfLinesBeginningWith(marked);
    // The skip lists below are set whether or not the log could be opened; the result is only
    // passed on.
    const bool kept = PlayerLog::Open(dataFolder);
    PlayerLog::SkipConsoleLinesBeginningWith(marked);
    PlayerLog::SkipWrittenLinesBeginningWith({std::string(ENGINE_HEADER)});
    return kept;
}

void EngineLogCollector::OnQuorvelMessageReceived(const Ref<LogMessage>& record) {
    if (record) ConsoleWriteMessage(*record);
}

void EngineLogCollector::ConsoleWriteMessage(const LogMessage& record) {
    // Every record comes here as it is written, in the writer's call: its line is made from the record's own texts in
    // a builder that the thread keeps with its room. A record that the console's listeners write meanwhile makes its
    // own.
    thread_local TextBuilder kept;
    thread_local bool isInUse = false;
    // The exchange returns the old value: false for the outer call, true for one nested in it on
    // the same thread. The nested one must not touch the kept builder, which still holds the outer
    // line, so it formats in a builder of its own.
    if (std::exchange(isInUse, true)) return WriteLog(record.Type(), FormatMessage(LogData::From(record)));
    // Releases the flag on an exception too; otherwise this thread would take the slower way from
    // then on. It stands after the nested return, so a nested call cannot release the outer call's
    // flag.
    const Finally release([] { isInUse = false; });
    // One huge line does not pin its room.
    if (kept.Capacity() > TextBuilder::MaxReusableCapacity) kept.Free();
    kept.Clear();
    // Works on views into the record, sparing the copies that LogData::From makes. The record has
    // to live until the line is written.
    AppendConsoleLine(kept, OrPlaceholder(record.HeaderText()), OrPlaceholder(record.MessageText()), record.TraceText(),
                      record.ClientTime());
    WriteLog(record.Type(), kept.ToStringBuilder());
}

std::string EngineLogCollector::FormatMessage(const LogData& data) {
    TextBuilder builder;
    AppendConsoleLine(builder, data.Header, data.Message, data.Trace, data.Time);
    return builder.ToString();
}

// Expects a line whose braces are already doubled, as both formatting ways leave it, because the
// console reads it as a format. DebugEnabled holds back neither errors nor warnings.
void EngineLogCollector::WriteLog(LogMessageType type, std::string_view line) {
    if (type == LogMessageType::Error) return Console::WriteFormat(Console::LineType::Error, line);
    if (type == LogMessageType::Warning) return Console::WriteFormat(Console::LineType::Warning, line);
    if (DebugEnabled) Console::WriteFormat(Console::LineType::Log, line);
}

bool EngineLogCollector::IsOwnLine(std::string_view line) {
    return line.starts_with(GW_MARKER) || line.starts_with(GW_MARKER_COLORED());
}

bool EngineLogCollector::IsConsoleReport(std::string_view report) {
    return report.starts_with(ENGINE_HEADER);
}

void EngineLogCollector::OnEngineLogCallback(const std::string& message, const std::string& stackTrace,
                                             Console::LineType type) {
    // Must come before all else: a marked line is a log record already, and taking it in would
    // store it twice.
    if (IsOwnLine(message)) return;
    LogMessageType mapped = LogMessageType::Trace;
    switch (type) {
        case Console::LineType::Error:
        case Console::LineType::Assert:
        case Console::LineType::Exception: mapped = LogMessageType::Error; break;
        case Console::LineType::Warning: mapped = LogMessageType::Warning; break;
        case Console::LineType::Log:
            // The "engine" switch concerns plain lines only; warnings, errors, asserts and
            // exceptions enter the log regardless of it.
            if (!Log::IsEnabled("engine")) return;
            break;
    }
    // The header joins the prefix and the mapped type, so a warning gets "[Engine]LogWarning",
    // which IsConsoleReport knows by its beginning. The option keeps the record from returning to
    // the console through OnQuorvelMessageReceived.
    Log::Write(mapped, std::string(ENGINE_HEADER) + std::string(EnumName(mapped)), message, stackTrace,
               LogWriteOptions::SkipMessageReceivedCallback);
}

Task<> EngineLogProcessor::OnProcessAsync(Batch entries) {
    // Each entry is dereferenced untested, so a batch must hold no null, unlike the log's
    // callback, which lets one pass.
    for (const auto& record : entries) EngineLogCollector::ConsoleWriteMessage(*record);
    return CompletedTask();
}

Task<> EngineAnalyticsLogProcessor::OnProcessAsync(Batch entries) {
    for (const auto& event : entries) {
        // The event is dressed as a Trace record to reuse the console format, so it is shown only
        // while DebugEnabled is set.
        const LogMessage record({.UserId = event->UserId(),
                                 .Vendor = event->Vendor(),
                                 .Platform = event->Platform(),
                                 .Type = LogMessageType::Trace,
                                 .Header = std::string(MESSAGE_HEADER),
                                 .Message = event->ToString()});
        EngineLogCollector::ConsoleWriteMessage(record);
    }
    return CompletedTask();
}

}  // namespace Quorvel

namespace Quorvel::SharedEvents {
namespace {

constexpr std::string_view System = "System";

/// The engine's platform as the events name it: a desktop that is no Windows player counts as the editor.
PlatformType EventPlatform() {
    return PlatformType::Editor;
}

}  // namespace

void SendAppResumeEvent(TimeSpan duration) {
    // The duration goes into V2, as in DialogEnd; V1 holds the time since start-up in the events
    // that carry one and stays unset here.
    AnalyticsLog::Event(1, "AppResume", System, {.V2 = static_cast<int64_t>(duration.TotalMilliseconds())});
}

void SendAppSuspendEvent() {
    AnalyticsLog::Event(1, "AppSuspend", System);
}

void ApplicationReadyEvent() {
    const auto device = InstanceProvider::Get<IDeviceInfo>();
    AnalyticsLog::Event(1, "AppStarted", System, {.V1 = device->TimeSinceStartup()});
}

void DialogStart(const std::string& section, int64_t timeSinceStartup) {
    AnalyticsLog::Event(1, "DialogStart", section, {.V1 = timeSinceStartup});
}

void DialogEnd(const std::string& section, const std::string& message, int64_t timeSinceStartup, int64_t durationMs) {
    AnalyticsLog::Event(1, "DialogEnd", section, {.V1 = timeSinceStartup, .V2 = durationMs, .S1 = message});
}

std::string AppInitializedBody(const std::string& initialRunId) {
    // Uses a DeviceInfo of its own, so the body can be built without a registered IDeviceInfo.
    const auto device = Make<DeviceInfo>();
    device->Initialize();
    const DateTime now = DateTime::Now();
    // Read before it is overwritten: the first body of an installation carries 1, later ones 0.
    // The mark changes when the body is built, whatever becomes of the post.
    const int32_t newUser = Preferences::GetInt("NewUser", 1);
    Preferences::SetInt("NewUser", 0);
    const int32_t userId = Preferences::GetInt(USER_ID_KEY, 0);
    // The values have no names and are known by position alone, so the zeros and nulls below hold
    // places that must not be dropped. The new-user flag, for one, is the ninth.
    JsonValue event = JsonValue::NewArray();
    event.Add(now.ToString("yyyy-MM-ddTHH:mm:ss.fff"));
    event.Add(userId);
    event.Add(Device::UniqueId());
    event.Add(Text::ToUpper(device->Country()));
    // EventPlatform has one answer, so this value is "editor".
    event.Add(Text::ToLower(EnumName(EventPlatform())));
    event.Add(System);
    event.Add(initialRunId);
    event.Add("AppInitialized");
    event.Add(newUser);
    event.Add(device->PaymentsSupported() ? 1 : 0);
    event.Add(0);
    event.Add(0);
    event.Add(Text::ToUpper(device->ConnectionType()));
    event.Add(device->InstallerPackageName());
    event.Add(nullptr);
    event.Add(nullptr);
    event.Add(nullptr);
    event.Add(device->ClientVersion());
    event.Add(2);
    JsonValue events = JsonValue::NewArray();
    events.Add(std::move(event));
    JsonValue body = JsonValue::NewObject();
    body.Set("events", std::move(events));
    return body.ToString(Formatting::None);
}

// The parameters are taken by value because the coroutine outlives the call expression at its
// first suspension, and references to temporaries would dangle.
Task<bool> SendInitializedEventAsync(Uri address, std::string body, TimeSpan timeout) {
    try {
        co_await Http::Send({.Method = "POST",
                             .Address = std::move(address),
                             .Headers = {{"Content-Type", "application/json"}},
                             .Body = std::move(body),
                             .Timeout = timeout});
        co_return true;
    } catch (const std::exception&) {
        Console::LogException(std::current_exception());
    }
    co_return false;
}

Task<bool> SendAppInitializedAsync(std::string baseAddress, std::string initialRunId) {
    bool result = false;
    try {
        // Built once, outside the loop, so that each attempt sends the same time and the same
        // new-user flag. A second build would already read 0 for the flag.
        const std::string body = AppInitializedBody(initialRunId);
        Console::Log("App initialized event:\n" + body);
        const Uri target(Uri(baseAddress), "api/v2/events");
        // Stops at the first answer. Attempts follow each other without a pause, so three timeouts
        // of 3 seconds take about 9 seconds in all.
        for (int attempt = 0; attempt < 3 && !result; ++attempt) {
            result = co_await SendInitializedEventAsync(target, body, TimeSpan::FromSeconds(3));
        }
    } catch (const std::exception&) {
        // Reached when the body or the address cannot be made, as a failed post is already handled
        // in SendInitializedEventAsync. The caller then gets false instead of the exception.
        Console::LogException(std::current_exception());
    }
    co_return result;
}

}  // namespace Quorvel::SharedEvents
