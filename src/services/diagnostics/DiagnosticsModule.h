// The "diagnostics" module: uploads the framework's log records to the messages service. Its processor takes the
// batches of the log pipeline, cuts over-long fields and placeholder stack lines, and hands the records to its sender,
// which drops trace and debug records unless they are switched on, drops a repeat within the aggregation window, and
// posts the rest in batches of its own, trying each batch up to ten times.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/modules/Module.h"
#include "framework/core/services/ServiceInvoker.h"
#include "framework/logging/LogMessage.h"
#include "framework/threading/PubSub.h"

namespace Quorvel {

class CustomTable;
class IServiceContext;

namespace Diagnostics {

/// The upload's settings, read from the configuration entry "shared" of the module. Not the log pipeline's options.
class DiagnosticsOptions : public PubSubOptions, public virtual IConfig {
public:
    static constexpr std::string_view Name = "diagnostics";

    DiagnosticsOptions();
    DiagnosticsOptions(TimeSpan interval, int32_t batchSize, TimeSpan aggregationInterval, PubSubFlags flags,
                       bool trace, bool debug, std::vector<std::string> includeSections = {});

    bool Trace() const { return trace; }
    bool Debug() const { return debug; }
    /// Empty stands for none: the enabled trace sections stay as they are.
    const std::vector<std::string>& IncludeSections() const { return includeSections; }
    TimeSpan AggregationInterval() const { return aggregationInterval; }

    /// Each key keeps the present value when it is absent.
    void FillFrom(const CustomTable& table) override;
    void CopyFrom(const DiagnosticsOptions& other);
    static void Describe(TypeBuilder<DiagnosticsOptions> type);

private:
    TimeSpan aggregationInterval;
    bool trace = false;
    bool debug = false;
    std::vector<std::string> includeSections;
};

}  // namespace Diagnostics

/// Sees every batch after its upload. Optional.
class IDiagnosticsInterceptor : public virtual Object {
public:
    virtual Task<> OnProcessAsync(std::vector<Ref<LogMessage>> records) = 0;
};

class IMessagesService : public virtual IService {
public:
    virtual Task<> SendAsync(std::vector<Ref<LogMessage>> records, Ref<IServiceContext> context) = 0;
};

/// Version 1 of the route "messages". Sends nothing while its server has no address.
class MessagesServiceInvoker : public ServiceInvoker, public virtual IMessagesService {
public:
    Task<> SendAsync(std::vector<Ref<LogMessage>> records, Ref<IServiceContext> context) override;

    /// The service route with "?key=" and the game and environment keys, each URL-encoded; an absent one adds
    /// nothing.
    std::string RouteWithKey();
    /// {"messages":[record, ...]}, each record an array of its entries.
    static ServiceBody Body(const std::vector<Ref<LogMessage>>& records);

    static void Describe(TypeBuilder<MessagesServiceInvoker> type);
};

/// Declared for servers that report on their health; it has no operations.
class IMonitoringService : public virtual IService {};

/// Version 1 of the route "monitoring".
class MonitoringServiceInvoker : public ServiceInvoker, public virtual IMonitoringService {
public:
    static void Describe(TypeBuilder<MonitoringServiceInvoker> type);
};

/// Queues records and uploads them; it is its own publisher's subscriber.
class MessagesSender : public PubSub<LogMessage, Diagnostics::DiagnosticsOptions>,
                       public virtual IPubSubSubscriber<LogMessage> {
public:
    static constexpr int Attempts = 10;
    static constexpr TimeSpan RetryWait = TimeSpan::FromSeconds(1);

    explicit MessagesSender(Ref<IDiagnosticsInterceptor> interceptor);

    bool IsReady() const { return true; }
    void Init(const Ref<Diagnostics::DiagnosticsOptions>& options);

    /// Admits a record by its type and the aggregation window.
    void Add(Ref<LogMessage> entry) override;
    Task<> OnProcessAsync(Batch entries) override;
    void Dispose() override { PubSubBase::Dispose(); }
    std::string Key() const override { return PubSubBase::Key(); }

    /// "lm_" and the case-blind hash of user, type, header and trace.
    static std::string AggregationKey(const LogMessage& record);

private:
    static void ReportFailure(const std::exception_ptr& error, std::string_view sender);
    bool IsRepeat(const LogMessage& record);

    Ref<IDiagnosticsInterceptor> interceptor;
};

/// The log pipeline's processor of the module.
class MessagesProcessor : public virtual ILogProcessor {
public:
    /// Placeholder lines that engine stack traces carry in place of addresses.
    static const std::vector<std::string>& PlaceholderTraces();

    explicit MessagesProcessor(Ref<IDiagnosticsInterceptor> interceptor);

    std::string Key() const override { return "MessagesProcessor"; }
    void Init(const Ref<Diagnostics::DiagnosticsOptions>& options) { sender->Init(options); }
    Task<> OnProcessAsync(Batch entries) override;
    void Dispose() override { sender->Stop(); }

    const Ref<MessagesSender>& Sender() const { return sender; }
    /// Cuts over-long fields and, on a client, the placeholder stack lines.
    static void Prepare(LogMessage& record);

private:
    Ref<MessagesSender> sender;
};

class DiagnosticsModule : public Module<DiagnosticsModule> {
public:
    static constexpr std::string_view ModuleKey = "diagnostics";

    DiagnosticsModule() : DiagnosticsModule("v1") {}
    explicit DiagnosticsModule(std::string stageKey, Ref<Diagnostics::DiagnosticsOptions> options = nullptr,
                               Ref<IDiagnosticsInterceptor> interceptor = nullptr);

    /// The prepared module, until it is disposed.
    static Ref<DiagnosticsModule> Instance() { return instance; }
    const Ref<MessagesProcessor>& Processor() const { return processor; }

protected:
    void OnPrepare(ApplicationContext& context) override;
    Task<> OnInitializeAsync() override;
    void OnDispose() override;

private:
    Ref<Diagnostics::DiagnosticsOptions> options;
    Ref<IDiagnosticsInterceptor> interceptor;
    Ref<MessagesProcessor> processor;
    static inline Ref<DiagnosticsModule> instance;
};

class DiagnosticsRuntimeLoader final : public Loader<DiagnosticsModule> {};

}  // namespace Quorvel
