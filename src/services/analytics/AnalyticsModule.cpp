/*
 * Carries analytics records in batches from the processor to the events service. EventsProcessor
 * shortens overlong texts and passes each record to EventsSender, which gathers batches of its
 * own, fills in the client's details, posts them with retries and then shows them to the
 * interceptor. Records are shared by reference, so both stages change the very object that was
 * reported. AnalyticsModule builds the chain in OnPrepare, which has to come before
 * OnInitializeAsync, since that hands the options to the processor made there.
 */
#include "services/analytics/AnalyticsModule.h"

#include <array>

#include "framework/core/ApplicationContext.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/KeysManager.h"
#include "framework/core/Principal.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "framework/texts/StringExtensions.h"
#include "runtime/JsonValue.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"

namespace Quorvel {

namespace Analytics {

AnalyticsOptions::AnalyticsOptions() : AnalyticsOptions(TimeSpan::FromSeconds(1), 10, PubSubFlags::BreakInSusspend) {}

AnalyticsOptions::AnalyticsOptions(TimeSpan interval, int32_t batchSize, PubSubFlags flags,
                                   const std::vector<std::string>& excludeActions)
    : PubSubOptions(interval, batchSize, flags) {
    // An empty list leaves the member without a value, the same state that FillFrom produces for
    // an empty list.
    if (!excludeActions.empty()) this->excludeActions = excludeActions;
}

// Overlays the table on the current values: a key that is absent keeps what was there. For
// excludeActions, a key that is present but empty or unreadable clears the list, while a missing
// key leaves it alone. Verify runs last, so that it judges the combined result.
void AnalyticsOptions::FillFrom(const CustomTable& table) {
    interval = table.GetTimeSpan("interval", interval);
    batchSize = table.GetInt32("batchSize", batchSize);
    flags = table.GetEnum("flags", flags);
    if (table.ContainsKey("excludeActions")) {
        auto read = table.GetListOfConvertible<std::string>("excludeActions");
        excludeActions = read && !read->empty() ? read : std::nullopt;
    }
    Verify();
}

void AnalyticsOptions::CopyFrom(const AnalyticsOptions& other) {
    interval = other.interval;
    batchSize = other.batchSize;
    flags = other.flags;
    excludeActions = other.excludeActions;
}

void AnalyticsOptions::Describe(TypeBuilder<AnalyticsOptions> type) {
    type.Fields(FIELD(interval), FIELD(batchSize), FIELD(flags), FIELD(excludeActions))
        .AfterRead<&AnalyticsOptions::Verify>();
}

}  // namespace Analytics

// --- The events service ---

std::string EventsServiceInvoker::RouteWithKey() {
    return ServiceRoute() + KeysManager::KeyQuery();
}

ServiceBody EventsServiceInvoker::Body(const std::vector<Ref<AnalyticsEvent>>& records) {
    return RecordsBody("events", records);
}

Task<> EventsServiceInvoker::SendAsync(std::vector<Ref<AnalyticsEvent>> records, Ref<IServiceContext> context) {
    // Having nothing to send or no server address counts as success, so the sender does not retry.
    if (records.empty() || !HasServerAddress()) co_return;
    co_await GetResultAsync(std::move(context), RestMethod::POST, RouteWithKey(), Body(records), {}, true, false);
}

void EventsServiceInvoker::Describe(TypeBuilder<EventsServiceInvoker> type) {
    type.With(ServiceAttribute(2, "events"));
}

// --- Sending ---

EventsSender::EventsSender(Ref<IAnalyticsInterceptor> interceptor)
    : PubSub(Make<Analytics::AnalyticsOptions>()), interceptor(std::move(interceptor)) {}

void EventsSender::Init(const Ref<Analytics::AnalyticsOptions>& replacement) {
    // The values are copied into the options object that the base was constructed with, and this
    // is done before Start so that processing begins with them. Without a replacement the defaults
    // stay.
    if (replacement) Options()->CopyFrom(*replacement);
    Start();
}

// Overwrites user, country, component, vendor and platform with those of the running game. Only
// the session is kept when the record already names one, so that a record stays with the session
// it was reported for. The component cell carries the client version.
void EventsSender::Complete(AnalyticsEvent& record, const IGameContext& context) {
    record.Set(AnalyticsEvent::USER_ID_INDEX, context.UserId());
    record.SetText(AnalyticsEvent::COUNTRY_INDEX, context.Country());
    record.SetText(AnalyticsEvent::COMPONENT_INDEX, context.ClientVersion());
    record.SetText(AnalyticsEvent::VENDOR_INDEX, context.Vendor());
    if (record.Session().empty()) record.SetText(AnalyticsEvent::SESSION_INDEX, context.SessionShortId());
    record.SetText(AnalyticsEvent::PLATFORM_INDEX, Text::ToLower(EnumName(context.Platform())));
}

Task<> EventsSender::OnProcessAsync(Batch entries) {
    if (entries.empty()) co_return;
    // On a server no game context is looked up, and the records go out with the details they came
    // with. The same holds on a client that has no context registered.
    const auto context = ApplicationManager::IsServer() ? nullptr : InstanceProvider::TryGet<IGameContext>();
    // The list is kept for the whole method, because each attempt and the interceptor need the
    // same records. They are completed once, before the first attempt.
    std::vector<Ref<AnalyticsEvent>> records(entries.begin(), entries.end());
    if (context) {
        for (const auto& record : records) Complete(*record, *context);
    }
    for (int attempt = 0; attempt < Attempts; attempt++) {
        // The exception is carried out of the handler in a variable, because co_await is not
        // allowed inside a catch block and the wait below needs it.
        std::exception_ptr failure;
        try {
            co_await InstanceProvider::Get<IEventsService>()->SendAsync(records, nullptr);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) break;
        // The index counts from 0, so the entry for the third failed attempt says 2.
        Log::Error(LoggedError(ExceptionExtensions::Include(failure, "RETRY_INDEX", std::to_string(attempt))), {}, {},
                   {}, {"OnProcessAsync", "EventsSender"});
        if (!ApplicationManager::IsWeb()) co_await TimerDelay(RetryWait);
    }
    // The interceptor gets the batch after the attempts, whether or not one of them succeeded. Its
    // own failure is only a warning and does not cause the records to be sent again.
    if (!interceptor) co_return;
    std::exception_ptr failure;
    try {
        co_await interceptor->OnProcessAsync(records);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) Log::Warning(LoggedError(failure), {}, {}, {}, {"OnProcessAsync", "EventsSender"});
}

// --- The processor ---

EventsProcessor::EventsProcessor(Ref<IAnalyticsInterceptor> interceptor)
    : sender(Make<EventsSender>(std::move(interceptor))) {}

// Compares the text cells with their limits, logs one error that names all the overlong ones, and
// then shortens them in the record. Lengths are in UTF-16 units, so a character outside the basic
// plane, such as an emoji, counts as two. A country of "Germany" has 7 units against a limit of 2
// and is reported and cut.
void EventsProcessor::LogTrim(AnalyticsEvent& record) {
    struct Field {
        std::string_view Name;
        AnalyticsEvent::Index Index;
        size_t Limit;
    };
    static constexpr std::array<Field, 12> fields{{{"Vendor", AnalyticsEvent::VENDOR_INDEX, 128},
                                                   {"Session", AnalyticsEvent::SESSION_INDEX, 256},
                                                   {"Country", AnalyticsEvent::COUNTRY_INDEX, 2},
                                                   {"Platform", AnalyticsEvent::PLATFORM_INDEX, 64},
                                                   {"Category", AnalyticsEvent::CATEGORY_INDEX, 256},
                                                   {"Action", AnalyticsEvent::ACTION_INDEX, 128},
                                                   {"S1", AnalyticsEvent::S1_INDEX, 2048},
                                                   {"S2", AnalyticsEvent::S2_INDEX, 2048},
                                                   {"S3", AnalyticsEvent::S3_INDEX, 2048},
                                                   {"S4", AnalyticsEvent::S4_INDEX, 2048},
                                                   {"Data", AnalyticsEvent::DATA_INDEX, 8000},
                                                   {"Component", AnalyticsEvent::COMPONENT_INDEX, 128}}};
    static constexpr size_t LongOriginal = 8000;

    std::string report;
    std::vector<std::pair<AnalyticsEvent::Index, std::string>> cuts;
    for (const auto& field : fields) {
        // A record may have fewer cells than the table of fields expects, and reading past its end
        // must be avoided.
        if (field.Index >= record.Count()) continue;
        const CustomValue& cell = record.GetValue(field.Index);
        if (cell.IsNull()) continue;
        // A text is measured where it stands; every record of every batch passes here.
        const std::string* text = cell.If<std::string>();
        // Data is measured as its JSON text. For other cells a copy is made only if the value is
        // not already a string.
        const std::string data = field.Index == AnalyticsEvent::DATA_INDEX ? cell.ToJsonValue().ToString()
                                 : text                                    ? std::string()
                                                                           : cell.AsString();
        // Both arms are const strings that outlive the view, so it points into the cell or into
        // data without a temporary.
        const std::string_view original = field.Index != AnalyticsEvent::DATA_INDEX && text ? *text : data;
        const size_t length = Text::Utf16Length(original);
        if (length <= field.Limit) continue;
        const std::string cut = StringHelper::Trim(original, static_cast<int>(field.Limit));
        if (cut == original) continue;
        // The original is quoted in full below 8000 units: an S1 of 3000 is, while an overlong
        // Data, which has more than 8000 by definition, gets the placeholder.
        report += std::string(field.Name) + " (max-length: " + std::to_string(field.Limit) +
                  ", original-length: " + std::to_string(length) +
                  ", original: " + (length >= LongOriginal ? std::string("LONGER_AS_8K") : std::string(original)) +
                  "), ";
        // Data is reported but stays whole, as cutting its JSON text would leave something that no
        // longer parses.
        if (field.Index != AnalyticsEvent::DATA_INDEX) cuts.emplace_back(field.Index, cut);
    }
    if (report.empty()) return;

    std::string message = "Invalid analytics event with longer keys than allowed! Event: [" + record.Action() + "," +
                          record.Category() + "]. Invalid length keys: [" + report;
    // The report ends in a comma and a space, and the closing bracket replaces that space.
    message.back() = ']';
    Log::Error(message, {}, {}, {"LogTrim", "EventsProcessor"});
    // The cuts are applied after the message is built, so that it quotes the action and category
    // as they were reported.
    for (const auto& [index, cut] : cuts) record.SetText(index, cut);
}

Task<> EventsProcessor::OnProcessAsync(Batch entries) {
    try {
        for (const auto& record : entries) {
            // The trim has to come before Add, because from then on the record belongs to a batch
            // that the sender may send.
            LogTrim(*record);
            sender->Add(record);
        }
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, {"OnProcessAsync", "EventsProcessor"});
    }
    // Nothing here is awaited: the work is done when the method returns, and a standard exception
    // is logged instead of failing the task.
    return CompletedTask();
}

// --- The module ---

AnalyticsModule::AnalyticsModule(std::string stageKey, Ref<Analytics::AnalyticsOptions> options,
                                 Ref<IAnalyticsInterceptor> interceptor)
    : Module(ModuleStage{std::string(ModuleKey), std::move(stageKey)}),
      options(std::move(options)),
      interceptor(std::move(interceptor)) {}

void AnalyticsModule::OnPrepare(ApplicationContext& context) {
    if (interceptor) {
        // The factory captures its own reference instead of the module, so it stays valid
        // independently of the module's lifetime.
        const auto given = interceptor;
        context.RegisterSingleton<IAnalyticsInterceptor>(nullptr, [given] { return given; });
    }
    context.RegisterService<IEventsService, EventsServiceInvoker>(std::string(ModuleKey));
    processor = Make<EventsProcessor>(interceptor);
    context.RegisterProcessor(Ref<IAnalyticsProcessor>(processor));
    instance = this;
}

Task<> AnalyticsModule::OnInitializeAsync() {
    Ref<Analytics::AnalyticsOptions> read;
    // The configured "shared" options come first, then those given to the constructor, then the
    // defaults. The first that exists is used whole; they are not merged.
    if (Setup()) read = Setup()->GetConfig<Analytics::AnalyticsOptions>("shared");
    if (!read) read = options;
    if (!read) read = Make<Analytics::AnalyticsOptions>();
    processor->Init(read);
    // The analytics log gets its excluded actions from the same options, so both follow one
    // configuration.
    AnalyticsLog::SetOptions(read->ExcludeActions());
    co_return;
}

void AnalyticsModule::OnDispose() {
    if (processor) processor->Dispose();
    // The shared pointer is cleared only while it still names this module, so disposing of an old
    // module leaves a newer one in place.
    if (instance.Get() == this) instance = nullptr;
}

}  // namespace Quorvel
