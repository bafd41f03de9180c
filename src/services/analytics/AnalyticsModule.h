// The "analytics" module: uploads the framework's analytics records. Its processor takes the batches of the analytics
// pipeline, cuts over-long fields and queues the records with its sender, which completes them with the game context
// and posts them in batches of its own to the events service, trying each batch up to ten times.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/modules/Module.h"
#include "framework/core/services/ServiceInvoker.h"
#include "framework/logging/AnalyticsEvent.h"
#include "framework/logging/Processors.h"
#include "framework/threading/PubSub.h"

namespace Quorvel {

class CustomTable;
class IGameContext;
class IServiceContext;

namespace Analytics {

/// The upload's settings, read from the configuration entry "shared" of the module. Not the analytics pipeline's own
/// options.
class AnalyticsOptions : public PubSubOptions, public virtual IConfig {
public:
    static constexpr std::string_view Name = "analytics";

    AnalyticsOptions();
    /// No list of excluded actions when `excludeActions` is empty.
    AnalyticsOptions(TimeSpan interval, int32_t batchSize, PubSubFlags flags,
                     const std::vector<std::string>& excludeActions = {});

    /// None leaves the analytics log's exclusions as they are.
    const std::optional<std::vector<std::string>>& ExcludeActions() const { return excludeActions; }

    /// Each key keeps the present value when it is absent.
    void FillFrom(const CustomTable& table) override;
    void CopyFrom(const AnalyticsOptions& other);
    static void Describe(TypeBuilder<AnalyticsOptions> type);

private:
    std::optional<std::vector<std::string>> excludeActions;
};

}  // namespace Analytics

/// Sees every batch after its upload. Optional.
class IAnalyticsInterceptor : public virtual Object {
public:
    virtual Task<> OnProcessAsync(std::vector<Ref<AnalyticsEvent>> records) = 0;
};

class IEventsService : public virtual IService {
public:
    virtual Task<> SendAsync(std::vector<Ref<AnalyticsEvent>> records, Ref<IServiceContext> context) = 0;
};

/// Version 2 of the route "events". Sends nothing while its server has no address.
class EventsServiceInvoker : public ServiceInvoker, public virtual IEventsService {
public:
    Task<> SendAsync(std::vector<Ref<AnalyticsEvent>> records, Ref<IServiceContext> context) override;

    /// The service route with "?key=" and the game and environment keys, each URL-encoded; an absent one adds
    /// nothing.
    std::string RouteWithKey();
    /// {"events":[record, ...]}, each record the array of its 19 entries.
    static ServiceBody Body(const std::vector<Ref<AnalyticsEvent>>& records);

    static void Describe(TypeBuilder<EventsServiceInvoker> type);
};

/// Queues records and uploads them; it is its own publisher's subscriber.
class EventsSender : public PubSub<AnalyticsEvent, Analytics::AnalyticsOptions>,
                     public virtual IPubSubSubscriber<AnalyticsEvent> {
public:
    static constexpr int Attempts = 10;
    static constexpr TimeSpan RetryWait = TimeSpan::FromSeconds(1);

    explicit EventsSender(Ref<IAnalyticsInterceptor> interceptor);

    void Init(const Ref<Analytics::AnalyticsOptions>& options);
    Task<> OnProcessAsync(Batch entries) override;
    void Dispose() override { PubSubBase::Dispose(); }
    std::string Key() const override { return PubSubBase::Key(); }

    /// Stamps the game context's user, country, version, vendor, platform and, where the record has none, session.
    static void Complete(AnalyticsEvent& record, const IGameContext& context);

private:
    Ref<IAnalyticsInterceptor> interceptor;
};

/// The analytics pipeline's processor of the module.
class EventsProcessor : public virtual IAnalyticsProcessor {
public:
    explicit EventsProcessor(Ref<IAnalyticsInterceptor> interceptor);

    std::string Key() const override { return "EventsProcessor"; }
    void Init(const Ref<Analytics::AnalyticsOptions>& options) { sender->Init(options); }
    Task<> OnProcessAsync(Batch entries) override;
    void Dispose() override { sender->Stop(); }

    const Ref<EventsSender>& Sender() const { return sender; }
    /// Cuts the text fields that are longer than the upload allows, and reports each cut. `Data` is measured as JSON
    /// and reported, but kept whole.
    static void LogTrim(AnalyticsEvent& record);

private:
    Ref<EventsSender> sender;
};

class AnalyticsModule : public Module<AnalyticsModule> {
public:
    static constexpr std::string_view ModuleKey = "analytics";

    AnalyticsModule() : AnalyticsModule("v1") {}
    explicit AnalyticsModule(std::string stageKey, Ref<Analytics::AnalyticsOptions> options = nullptr,
                             Ref<IAnalyticsInterceptor> interceptor = nullptr);

    /// The prepared module, until it is disposed.
    static Ref<AnalyticsModule> Instance() { return instance; }
    const Ref<Analytics::AnalyticsOptions>& Options() const { return options; }
    const Ref<EventsProcessor>& Processor() const { return processor; }

protected:
    void OnPrepare(ApplicationContext& context) override;
    Task<> OnInitializeAsync() override;
    void OnDispose() override;

private:
    Ref<Analytics::AnalyticsOptions> options;
    Ref<IAnalyticsInterceptor> interceptor;
    Ref<EventsProcessor> processor;
    static inline Ref<AnalyticsModule> instance;
};

class AnalyticsRuntimeLoader final : public Loader<AnalyticsModule> {};

}  // namespace Quorvel
