#include "services/diagnostics/DiagnosticsModule.h"

#include <algorithm>

#include "framework/caching/CacheHelper.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/KeysManager.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "framework/texts/StringExtensions.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"

namespace Quorvel {

namespace Diagnostics {

DiagnosticsOptions::DiagnosticsOptions()
    : DiagnosticsOptions(TimeSpan::FromSeconds(1), 10, TimeSpan(), PubSubFlags::BreakInSusspend, false, false) {}

DiagnosticsOptions::DiagnosticsOptions(TimeSpan interval, int32_t batchSize, TimeSpan aggregationInterval,
                                       PubSubFlags flags, bool trace, bool debug,
                                       std::vector<std::string> includeSections)
    : PubSubOptions(interval, batchSize, flags),
      aggregationInterval(aggregationInterval),
      trace(trace),
      debug(debug),
      includeSections(std::move(includeSections)) {}

void DiagnosticsOptions::FillFrom(const CustomTable& table) {
    interval = table.GetTimeSpan("interval", interval);
    batchSize = table.GetInt32("batchSize", batchSize);
    flags = table.GetEnum("flags", flags);
    aggregationInterval = table.GetTimeSpan("aggregationInterval", aggregationInterval);
    trace = table.GetBoolean("trace", trace);
    debug = table.GetBoolean("debug", debug);
    if (table.ContainsKey("includeSections")) {
        includeSections =
            table.GetListOfConvertible<std::string>("includeSections").value_or(std::vector<std::string>{});
    }
    Verify();
}

void DiagnosticsOptions::CopyFrom(const DiagnosticsOptions& other) {
    interval = other.interval;
    batchSize = other.batchSize;
    flags = other.flags;
    aggregationInterval = other.aggregationInterval;
    trace = other.trace;
    debug = other.debug;
    includeSections = other.includeSections;
}

void DiagnosticsOptions::Describe(TypeBuilder<DiagnosticsOptions> type) {
    type.Fields(FIELD(interval), FIELD(batchSize), FIELD(flags), FIELD(aggregationInterval), FIELD(trace), FIELD(debug),
                FIELD(includeSections))
        .AfterRead<&DiagnosticsOptions::Verify>();
}

}  // namespace Diagnostics

// --- The messages service ---

std::string MessagesServiceInvoker::RouteWithKey() {
    return ServiceRoute() + KeysManager::KeyQuery();
}

ServiceBody MessagesServiceInvoker::Body(const std::vector<Ref<LogMessage>>& records) {
    return RecordsBody("messages", records);
}

Task<> MessagesServiceInvoker::SendAsync(std::vector<Ref<LogMessage>> records, Ref<IServiceContext> context) {
    if (records.empty() || !HasServerAddress()) co_return;
    co_await GetResultAsync(std::move(context), RestMethod::POST, RouteWithKey(), Body(records), {}, true, false);
}

void MessagesServiceInvoker::Describe(TypeBuilder<MessagesServiceInvoker> type) {
    type.With(ServiceAttribute(1, "messages"));
}

void MonitoringServiceInvoker::Describe(TypeBuilder<MonitoringServiceInvoker> type) {
    type.With(ServiceAttribute(1, "monitoring"));
}

// --- Sending ---

MessagesSender::MessagesSender(Ref<IDiagnosticsInterceptor> interceptor)
    : PubSub(Make<Diagnostics::DiagnosticsOptions>()), interceptor(std::move(interceptor)) {}

void MessagesSender::Init(const Ref<Diagnostics::DiagnosticsOptions>& replacement) {
    if (replacement) Options()->CopyFrom(*replacement);
    Start();
}

std::string MessagesSender::AggregationKey(const LogMessage& record) {
    const std::string text =
        std::to_string(record.UserId()) + std::string(EnumName(record.Type())) + record.Header() + record.Trace();
    return "lm_" + std::to_string(StringExtensions::ToHashCode(text, true));
}

bool MessagesSender::IsRepeat(const LogMessage& record) {
    const TimeSpan window = Options()->AggregationInterval();
    if (ApplicationManager::IsServer() || window <= TimeSpan()) return false;
    // The application's cache forgets the key when the window has passed.
    const std::string key = AggregationKey(record);
    if (CacheHelper::Contains(key)) return true;
    CacheHelper::Add(key, nullptr, window, CacheExpiration::Absolute);
    return false;
}

void MessagesSender::Add(Ref<LogMessage> entry) {
    if (!entry) return;
    const auto type = entry->Type();
    if (type == LogMessageType::Trace && !Options()->Trace()) return;
    if (type == LogMessageType::Debug && !Options()->Debug()) return;
    if (IsRepeat(*entry)) return;
    PubSub::Add(std::move(entry));
}

void MessagesSender::ReportFailure(const std::exception_ptr& error, std::string_view sender) {
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutException&) {
        if (ApplicationManager::IsServer()) {
            ApplicationManager::WriteUnhandledException(sender, error);
        } else {
            Log::Trace(LoggedError(error), {}, {}, {}, LogSite{"OnProcessAsync", "MessagesSender"});
        }
    } catch (...) {
        // Never through the log: a failed upload must not produce records for the next one.
        ApplicationManager::WriteUnhandledException(sender, error);
    }
}

Task<> MessagesSender::OnProcessAsync(Batch entries) {
    if (entries.empty()) co_return;
    const std::vector<Ref<LogMessage>> records(entries.begin(), entries.end());
    const std::string sender = Key();
    for (int attempt = 0; attempt < Attempts; attempt++) {
        std::exception_ptr failure;
        try {
            co_await InstanceProvider::Get<IMessagesService>()->SendAsync(records, nullptr);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) break;
        ReportFailure(failure, sender);
        if (!ApplicationManager::IsWeb()) co_await TimerDelay(RetryWait);
    }
    if (interceptor) {
        std::exception_ptr failure;
        try {
            co_await interceptor->OnProcessAsync(records);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) ReportFailure(failure, sender);
    }
}

// --- The processor ---

const std::vector<std::string>& MessagesProcessor::PlaceholderTraces() {
    static const std::vector<std::string> placeholders = {
        "[0x00000] in <00000000000000000000000000000000>:0",
        "<0x00000 + 0xffffffff> 0 in <00000000000000000000000000000000>:0",
        "(at <00000000000000000000000000000000>:0)"};
    return placeholders;
}

MessagesProcessor::MessagesProcessor(Ref<IDiagnosticsInterceptor> interceptor)
    : sender(Make<MessagesSender>(std::move(interceptor))) {}

void MessagesProcessor::Prepare(LogMessage& record) {
    // Read in place: a record is copied only where it must change.
    const auto limit = [](std::string_view value, int length, auto set) {
        if (static_cast<int>(value.size()) > length) set(StringHelper::Trim(value, length));
    };
    limit(record.VendorText(), 64, [&](const std::string& v) { record.SetVendor(v); });
    limit(record.SessionText(), 256, [&](const std::string& v) { record.SetSession(v); });
    limit(record.PlatformText(), 64, [&](const std::string& v) { record.SetPlatform(v); });
    limit(record.IPText(), 46, [&](const std::string& v) { record.SetIP(v); });
    limit(record.HeaderText(), 512, [&](const std::string& v) { record.SetHeader(v); });
    limit(record.MessageText(), 4000, [&](const std::string& v) { record.SetMessage(v); });
    limit(record.TraceText(), 8000, [&](const std::string& v) { record.SetTrace(v); });

    if (ApplicationManager::IsServer()) return;
    const std::string_view held = record.TraceText();
    if (held.empty()) return;
    const auto& placeholders = PlaceholderTraces();
    const auto inTrace = [&](const std::string& placeholder) { return held.find(placeholder) != held.npos; };
    if (std::ranges::none_of(placeholders, inTrace)) return;
    std::string trace(held);
    for (const auto& placeholder : placeholders) {
        for (auto at = trace.find(placeholder); at != std::string::npos; at = trace.find(placeholder, at)) {
            trace.erase(at, placeholder.size());
        }
    }
    record.SetTrace(trace);
}

Task<> MessagesProcessor::OnProcessAsync(Batch entries) {
    for (const auto& record : entries) {
        Prepare(*record);
        sender->Add(record);
    }
    return CompletedTask();
}

// --- The module ---

DiagnosticsModule::DiagnosticsModule(std::string stageKey, Ref<Diagnostics::DiagnosticsOptions> options,
                                     Ref<IDiagnosticsInterceptor> interceptor)
    : Module(ModuleStage{std::string(ModuleKey), std::move(stageKey)}),
      options(std::move(options)),
      interceptor(std::move(interceptor)) {}

void DiagnosticsModule::OnPrepare(ApplicationContext& context) {
    if (interceptor) {
        const auto given = interceptor;
        context.RegisterSingleton<IDiagnosticsInterceptor>(nullptr, [given] { return given; });
    }
    context.RegisterService<IMessagesService, MessagesServiceInvoker>(std::string(ModuleKey));
    processor = Make<MessagesProcessor>(interceptor);
    context.RegisterProcessor(Ref<ILogProcessor>(processor));
    instance = this;
}

Task<> DiagnosticsModule::OnInitializeAsync() {
    Ref<Diagnostics::DiagnosticsOptions> read;
    if (Setup()) read = Setup()->GetConfig<Diagnostics::DiagnosticsOptions>("shared");
    if (!read) read = options;
    if (!read) read = Make<Diagnostics::DiagnosticsOptions>();
    processor->Init(read);
    if (!read->IncludeSections().empty()) Log::SetOptions(read->IncludeSections());
    co_return;
}

void DiagnosticsModule::OnDispose() {
    if (processor) processor->Dispose();
    if (instance.Get() == this) instance = nullptr;
}

}  // namespace Quorvel
