// What the hub shows each finished exchange to, before the sender resumes.
#pragma once

#include <map>
#include <typeindex>
#include <unordered_map>

#include "communication/ICommunicationHub.h"

namespace Quorvel {

namespace Communication {
class IMessageProcessor : public virtual Object {
public:
    virtual void Process(const BinaryRequest& request, const BinaryResponse& response, const Result& result) = 0;
};
}  // namespace Communication

/// Hands each item of a result's context data to the actions registered for exactly its class, in their order.
class ContextDataMessageProcessor final : public Communication::IMessageProcessor {
public:
    void RegisterContextDataAction(const std::type_info& type, ContextDataAction action);
    void Process(const BinaryRequest& request, const BinaryResponse& response, const Result& result) override;

private:
    std::unordered_map<std::type_index, std::vector<ContextDataAction>> contextDataActions;
};

struct CallStats {
    std::string ToString() const;
    bool operator==(const CallStats&) const = default;

    int32_t Service = 0;
    int32_t Action = 0;
    int32_t Count = 0;
    /// Of all the calls together.
    TimeSpan Duration;
};

/// Counts calls for the debug menu's report.
class StatsMessageProcessor final : public Communication::IMessageProcessor {
public:
    void Process(const BinaryRequest& request, const BinaryResponse& response, const Result& result) override;

    CallStats& GetStats(const BinaryRequest& request);
    std::vector<CallStats> GetReportAndReset();
    void Dump() const;

private:
    std::vector<CallStats> Report() const;

    std::map<std::pair<uint8_t, uint8_t>, CallStats> callStats;
};

}  // namespace Quorvel
