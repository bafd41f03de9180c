/*
 * Looks at a finished exchange in two independent ways. One passes the items of the result's
 * context data to actions looked up by the item's runtime class; the other adds up call counts and
 * durations per pair of service and action. The totals grow until a report is taken with a reset,
 * while a dump leaves them as they are.
 */
#include "communication/client/hub/MessageProcessors.h"

#include "communication/frames/Frames.h"
#include "communication/logging/Logger.h"

namespace Quorvel {

void ContextDataMessageProcessor::RegisterContextDataAction(const std::type_info& type, ContextDataAction action) {
    contextDataActions[type].push_back(std::move(action));
}

void ContextDataMessageProcessor::Process(const BinaryRequest&, const BinaryResponse&, const Result& result) {
    for (const Ref<IContextData>& item : result.ContextData) {
        // A malformed item reads as none; the items after it are still the server's changes.
        if (!item) {
            LogManager::GetLogger<ContextDataMessageProcessor>().Warning("Skipped a context data item that is missing");
            continue;
        }
        const TypeInfo& type = TypeOf(*item);
        const auto found = contextDataActions.find(type.Id());
        if (found == contextDataActions.end()) continue;

        // A copy, since an action may register another.
        for (const ContextDataAction& action : std::vector(found->second)) {
            // Caught per action, so one that fails is logged and the remaining actions and items
            // still get their turn.
            try {
                action(item);
            } catch (const std::exception&) {
                LogManager::GetLogger<ContextDataMessageProcessor>().Error(
                    std::current_exception(), "Failed when dispatching {Type}", type.Name());
            }
        }
    }
}

std::string CallStats::ToString() const {
    return Format("CallStats {{ Service = {0}, Action = {1}, Count = {2}, Duration = {3} }}", Service, Action, Count,
                  Duration);
}

void StatsMessageProcessor::Process(const BinaryRequest& request, const BinaryResponse& response, const Result&) {
    CallStats& stats = GetStats(request);
    ++stats.Count;
    // Two calls that took 80 ms and 120 ms leave Count at 2 and Duration at 200 ms.
    stats.Duration += response.ClientReceivedTimestamp.ToDateTime() - request.SentTimestamp.ToDateTime();
}

CallStats& StatsMessageProcessor::GetStats(const BinaryRequest& request) {
    const CallStats empty{.Service = request.Service, .Action = request.Action};
    // An entry that exists wins over the empty one. Asking for a pair that was never called adds
    // it with Count 0, and it then shows in reports. The reference holds until GetReportAndReset
    // clears the map.
    return callStats.try_emplace({request.Service, request.Action}, empty).first->second;
}

std::vector<CallStats> StatsMessageProcessor::GetReportAndReset() {
    std::vector<CallStats> report = Report();
    callStats.clear();
    return report;
}

void StatsMessageProcessor::Dump() const {
    LogManager::GetLogger<StatsMessageProcessor>().Trace(JoinValues("\n", Report()));
}

std::vector<CallStats> StatsMessageProcessor::Report() const {
    std::vector<CallStats> report;
    for (const auto& [key, stats] : callStats) report.push_back(stats);
    return report;
}

}  // namespace Quorvel
