// The analytics service that features and the in-process server report typed events to, and its sending layer: each
// event becomes a self-describing JSON document, posted one at a time to the analytics server's "/fire-event/". The
// sending layer also reports how long the session has lasted, at fixed thresholds. With no server address nothing is
// posted. This road is apart from the batched upload of framework records.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "communication/logging/Logger.h"
#include "runtime/Cancellation.h"
#include "runtime/Enum.h"
#include "runtime/JsonValue.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Quorvel {

class IAnalyticsSendingLayer : public virtual Object {
public:
    virtual void Send(Ref<AAnalyticsEvent> event) = 0;
};

struct AnalyticsConfiguration {
    std::string Dataset;
    /// Empty: nothing is posted.
    std::string ServerRootUrl;
    std::vector<LogLevel> ReportedLogLevels;
};

class AnalyticsService : public IAnalyticsService {
public:
    explicit AnalyticsService(Ref<IAnalyticsSendingLayer> sendingLayer) : sendingLayer(std::move(sendingLayer)) {}

    bool StandardDataExists() const override;
    void SetStandardData(StandardHeaderData header) override;
    /// Stamps the header and the time, and hands the event on; with no header it is dropped with a warning.
    void SendEvent(Ref<AAnalyticsEvent> event) override;

private:
    Ref<IAnalyticsSendingLayer> sendingLayer;
    mutable std::mutex mutex;
    std::optional<StandardHeaderData> header;
};

class IAnalyticsProxyService : public virtual Object {
public:
    virtual void RegisterService(Ref<IAnalyticsService> service) = 0;
};

/// Hands every call on to its services in order. Not synchronised.
class AnalyticsProxyService : public IAnalyticsProxyService, public IAnalyticsService {
public:
    /// Replaces a service of the same class.
    void RegisterService(Ref<IAnalyticsService> service) override;
    bool StandardDataExists() const override { return false; }
    void SetStandardData(StandardHeaderData header) override;
    void SendEvent(Ref<AAnalyticsEvent> event) override;

    const std::vector<Ref<IAnalyticsService>>& Services() const { return services; }

private:
    std::vector<Ref<IAnalyticsService>> services;
};

/// How the wire form tells a value's type.
enum class TypeHint : int32_t { String, Int, Int64, Double, Bool, Decimal, DateTime };
ENUM_NAMES(TypeHint, String, Int, Int64, Double, Bool, Decimal, DateTime);

namespace TypeHintExtension {
/// Of a described type: 16- and 32-bit integers are Int, signed 64-bit Int64, double Double; anything else, single
/// floats and unsigned 64-bit integers among them, String.
TypeHint GetTypeHint(const TypeInfo& type);
/// The type that a hint stands for; a value outside the hints is an out-of-range error naming "typeHint".
const TypeInfo& GetTypeFromHint(TypeHint typeHint);
}  // namespace TypeHintExtension

/// An event as the analytics server takes it: every public member by name, with its type hint.
struct UntypedAnalyticsEvent {
    int32_t SchemaVersion = 0;
    std::string DataSet;
    std::string EventName;
    OrderedMap<std::string, TypeHint> TypeHint;
    OrderedMap<std::string, JsonValue> ValueStore;

    bool IsFresh() const { return SchemaVersion == 1; }
    /// The members in the order above, the hints as numbers, and every member written even when empty.
    std::string ToJson() const;
};

namespace AnalyticsEventExtensions {
UntypedAnalyticsEvent ToUntypedEvent(const AAnalyticsEvent& event, const std::string& dataset);
}

/// Posts events to the analytics server; the answer is not read.
class AnalyticsServerClient : public virtual Object {
public:
    explicit AnalyticsServerClient(AnalyticsConfiguration configuration) : configuration(std::move(configuration)) {}

    /// The root without its trailing slashes, and "/fire-event/"; empty when no root is configured.
    static std::string EventAddress(const std::string& serverRootUrl);

    /// The finished post: it throws what the post threw. With no address it ends at once, having sent nothing.
    Task<> SendEventToServerAsync(UntypedAnalyticsEvent event);
    void SendEventToServer(UntypedAnalyticsEvent event, std::function<void(const Task<>&)> completion);

private:
    AnalyticsConfiguration configuration;
};

class ClientSendingLayer;

/// Reports session-length thresholds: each wait starts when the previous one ends.
class RetentionSystem : public virtual Object {
public:
    explicit RetentionSystem(IAnalyticsSendingLayer& sendingLayer) : sendingLayer(&sendingLayer) {}

    void StartTrackingRetention(std::vector<TimeSpan> thresholds, CancellationToken token = {});
    void NextThreshold();
    bool HasNextThreshold() const { return thresholdIndex < static_cast<int32_t>(thresholds.size()); }

private:
    Task<> Wait(TimeSpan threshold);

    IAnalyticsSendingLayer* sendingLayer;
    std::vector<TimeSpan> thresholds;
    int32_t thresholdIndex = 0;
    CancellationToken token;
};

/// Posts one event at a time, in the order they were sent. A cancelled post is posted again; a failed one is lost.
class ClientSendingLayer : public IAnalyticsSendingLayer {
public:
    enum class State : int32_t { Idle, Working };

    /// Starts the session-length thresholds: 5, 15, 30 and 60 minutes apart.
    explicit ClientSendingLayer(AnalyticsConfiguration configuration);
    ~ClientSendingLayer() override;

    void Send(Ref<AAnalyticsEvent> event) override;
    void StopTrackingRetention();

    State CurrentState() const;
    size_t Queued() const;

private:
    void ProcessNext();
    void OnPosted(const Task<>& post);

    AnalyticsConfiguration configuration;
    Ref<AnalyticsServerClient> client;
    Ref<RetentionSystem> retention;
    CancellationTokenSource retentionCancellation;
    mutable std::mutex mutex;
    State state = State::Idle;
    std::optional<UntypedAnalyticsEvent> currentEvent;
    std::deque<UntypedAnalyticsEvent> workQueue;
};

namespace AnalyticsServiceFactory {
Ref<AnalyticsService> Create(AnalyticsConfiguration configuration);
Ref<AnalyticsService> Create(std::string dataset, std::string serverUrl, std::vector<LogLevel> reportedLogLevels);
}  // namespace AnalyticsServiceFactory

}  // namespace Quorvel
