/*
 * Collects log records during a run and hands the finished result to the reporters. Records reach
 * a channel either through LogChannels, which looks it up by id, or, for an EngineLogChannel, from
 * the log's message event. ResultProcessors passes one result to its sub-processors in turn, and
 * the Slack one reads the channels' records at that moment, so later records are not in its
 * message.
 */
#include "services/test_lab/Results.h"

#include <algorithm>
#include "framework/logging/LogMessage.h"
#include "runtime/Diagnostics.h"
#include "runtime/Event.h"
#include "runtime/Scheduler.h"
#include "runtime/TypeInfo.h"
#include "services/reports/Reports.h"

namespace Quorvel {

std::string LogList::ToString() const {
    std::string lines;
    for (const auto& [name, value] : Records) lines += name + ": " + value + "\n";
    return lines;
}

void ALogChannel::Describe(TypeBuilder<ALogChannel> type) {
    type.Base<Behaviour>().Fields(FIELD(id), FIELD(failOnly));
}

void EngineLogChannel::Describe(TypeBuilder<EngineLogChannel> type) {
    type.Base<ALogChannel>().Fields(FIELD(logTypes));
}

void EngineLogChannel::OnEnabled() {
    Log::OnMessageReceived().Add(this, &EngineLogChannel::OnMessageLogged);
}

// Pairs with OnEnabled, so that disabling and enabling again leaves a single subscription and no
// message is recorded twice.
void EngineLogChannel::OnDisabled() {
    Log::OnMessageReceived().RemoveAll(this);
}

void EngineLogChannel::OnMessageLogged(const Ref<LogMessage>& message) {
    // The record list is a plain vector without a lock, so messages from other threads are dropped
    // rather than appended.
    if (!MainThread::IsCurrent()) return;
    // Every type other than Error and Warning counts as Log. With an empty logTypes nothing is
    // recorded.
    EngineLogType logType = EngineLogType::Log;
    if (message->Type() == LogMessageType::Error) logType = EngineLogType::Error;
    if (message->Type() == LogMessageType::Warning) logType = EngineLogType::Warning;
    if (std::ranges::count(logTypes, logType) > 0) WriteLog(message->Message(), message->Trace());
}

void LogChannels::Describe(TypeBuilder<LogChannels> type) {
    type.Base<Behaviour>().Fields(FIELD(logChannelList));
}

void LogChannels::LogToChannel(std::string_view channelId, std::string name, std::string detail) {
    for (const auto& channel : logChannelList) {
        // Stops at the first match, since name and detail have been moved from by then.
        if (channel->Id() == channelId) return channel->WriteLog(std::move(name), std::move(detail));
    }
}

void ResultProcessors::Describe(TypeBuilder<ResultProcessors> type) {
    type.Base<Behaviour>().Fields(FIELD(subProcessors));
}

// Runs the processors in list order; an exception from one keeps the later ones from being called.
// As this class is a processor itself, groups can be nested, but a group must not contain itself.
void ResultProcessors::Process(const ScenarioResult& result) {
    for (const auto& processor : subProcessors) processor->Process(result);
}

void ConsoleResultProcessor::Process(const ScenarioResult& result) {
    Diagnostics::Info(result.Name + " result=" + (result.Successful ? "FINISHED" : "FAILED") + " on \n " +
                      result.DeviceInfo + " \n");
}

void SlackResultProcessor::Describe(TypeBuilder<SlackResultProcessor> type) {
    type.Base<Behaviour>().Fields(FIELD(url), FIELD(successfulColor), FIELD(failedColor));
}

void SlackResultProcessor::Process(const ScenarioResult& result) {
    const Color color = result.Successful ? successfulColor : failedColor;
    SlackMessage message{.text = result.Successful ? "Test SUCCESSFULLY FINISHED" : "Test FAILED"};
    message.AddAttachment("Name", result.Name, color).AddAttachment("Device", result.DeviceInfo, color);
    for (const auto& channel : result.Channels) {
        // A failed result carries the records of every channel, a successful one leaves out those
        // marked as fail-only.
        if (!result.Successful || !channel->FailOnly())
            message.AddAttachment(channel->Id(), channel->GetLogs().ToString(), color);
    }
    Slack::Send(std::move(message), Slack::AddressOr(url));
}

}  // namespace Quorvel
