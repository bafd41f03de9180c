#include "engine/diagnostics/EngineLogCollector.h"

#include "engine/scenes/SceneHelpers.h"
#include "framework/logging/AnalyticsEvent.h"
#include "framework/logging/LogMessage.h"
#include "framework/texts/TextBuilder.h"
#include "runtime/Event.h"

namespace Quorvel {
namespace {

std::string OrPlaceholder(std::string text) {
    return text.empty() ? "' '" : text;
}

}  // namespace

const std::string& EngineLogCollector::GW_MARKER_COLORED() {
    static const std::string colored = EngineText::Color(GW_MARKER, "green");
    return colored;
}

EngineLogCollector::LogData EngineLogCollector::LogData::From(const LogMessage& record) {
    return {OrPlaceholder(record.Header()), OrPlaceholder(record.Message()), record.Trace(), record.ClientTime()};
}

void EngineLogCollector::Join() {
    static const bool joined = [] {
        Log::OnMessageReceived().Add(&EngineLogCollector::OnOwnMessageReceived);
        Console::AddListener(&EngineLogCollector::OnEngineLogCallback);
        return true;
    }();
    (void)joined;
}

void EngineLogCollector::OnOwnMessageReceived(const Ref<LogMessage>& record) {
    if (record) ConsoleWriteMessage(*record);
}

void EngineLogCollector::ConsoleWriteMessage(const LogMessage& record) {
    WriteLog(record.Type(), FormatMessage(LogData::From(record)));
}

std::string EngineLogCollector::FormatMessage(const LogData& data) {
    TextBuilder builder;
    builder.Append(GW_MARKER).Append('[').Append(EngineText::Format(data.Time)).Append(']').Append(' ');
    EngineText::AppendAndReplaceBracketsAndNewlines(builder, data.Header);
    builder.Append(": ");
    EngineText::AppendAndReplaceBrackets(builder, data.Message, true, false);
    if (!data.Trace.empty()) builder.Append('\n').Append(data.Trace);
    return builder.ToString();
}

void EngineLogCollector::WriteLog(LogMessageType type, const std::string& line) {
    if (type == LogMessageType::Error) return Console::Error(line);
    if (type == LogMessageType::Warning) return Console::Warning(line);
    if (DebugEnabled) Console::Log(line);
}

bool EngineLogCollector::IsOwnLine(std::string_view line) {
    return line.starts_with(GW_MARKER) || line.starts_with(GW_MARKER_COLORED());
}

void EngineLogCollector::OnEngineLogCallback(const std::string& message, const std::string& stackTrace,
                                             Console::LineType type) {
    if (IsOwnLine(message)) return;
    LogMessageType mapped = LogMessageType::Trace;
    switch (type) {
        case Console::LineType::Error:
        case Console::LineType::Assert:
        case Console::LineType::Exception: mapped = LogMessageType::Error; break;
        case Console::LineType::Warning: mapped = LogMessageType::Warning; break;
        case Console::LineType::Log:
            if (!Log::IsEnabled("engine")) return;
            break;
    }
    Log::Write(mapped, "[Engine]Log" + std::string(EnumName(mapped)), message, stackTrace,
               LogWriteOptions::SkipMessageReceivedCallback);
}

Task<> EngineLogProcessor::OnProcessAsync(Batch entries) {
    for (const auto& record : entries) EngineLogCollector::ConsoleWriteMessage(*record);
    return CompletedTask();
}

Task<> EngineAnalyticsLogProcessor::OnProcessAsync(Batch entries) {
    for (const auto& event : entries) {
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
