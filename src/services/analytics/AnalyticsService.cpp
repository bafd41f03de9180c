/*
 * Stamps typed events with the session's data, turns them into self-describing documents and posts
 * them one after another. AnalyticsService puts header and time on an event and passes it to
 * ClientSendingLayer, which flattens it through ToUntypedEvent and queues it; ProcessNext posts
 * the front entry and OnPosted leads on to the next. SetStandardData has to come before SendEvent,
 * or the event is dropped. RetentionSystem hands its threshold events straight to the sending
 * layer, without that stamping. One mutex guards the queue, the state and the event being posted,
 * and is not held during a post.
 */
#include "services/analytics/AnalyticsService.h"

#include "framework/logging/Log.h"
#include "platform/scene/Clock.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "runtime/network/Http.h"

namespace Quorvel {

// --- The service ---

bool AnalyticsService::StandardDataExists() const {
    const std::lock_guard lock(mutex);
    return header.has_value();
}

void AnalyticsService::SetStandardData(StandardHeaderData value) {
    const std::lock_guard lock(mutex);
    header = std::move(value);
}

void AnalyticsService::SendEvent(Ref<AAnalyticsEvent> event) {
    if (!event) return;
    std::optional<StandardHeaderData> stamp;
    {
        // The header is copied out so that the lock is free again before the sending layer
        // converts, logs and perhaps posts the event.
        const std::lock_guard lock(mutex);
        stamp = header;
    }
    if (!stamp) {
        Log::Warning("Standard header not yet initialized, skipping send", {}, {}, {"SendEvent", "AnalyticsService"});
        return;
    }
    // The stamp is written into the caller's object. Behind the proxy, several services stamp the
    // same event in turn, so a sending layer has to take its values during Send, as
    // ClientSendingLayer does.
    event->ClientVersion = stamp->ClientVersion;
    event->SessionId = stamp->SessionId;
    event->UserId = stamp->UserId;
    event->DeviceId = stamp->DeviceId;
    event->UtcTime = DateTime::UtcNow();
    sendingLayer->Send(std::move(event));
}

void AnalyticsProxyService::RegisterService(Ref<IAnalyticsService> service) {
    if (!service) return;
    const IAnalyticsService& added = *service;
    const std::type_info& kind = typeid(added);
    // Compares the dynamic classes, so with services A and B held, a new A leaves B first and the
    // new A last: a replacement does not inherit the old place in the order.
    std::erase_if(services, [&](const Ref<IAnalyticsService>& held) {
        const IAnalyticsService& other = *held;
        return typeid(other) == kind;
    });
    services.push_back(std::move(service));
}

void AnalyticsProxyService::SetStandardData(StandardHeaderData header) {
    for (const auto& service : services) service->SetStandardData(header);
}

void AnalyticsProxyService::SendEvent(Ref<AAnalyticsEvent> event) {
    for (const auto& service : services) service->SendEvent(event);
}

// --- The wire form ---

TypeHint TypeHintExtension::GetTypeHint(const TypeInfo& type) {
    // Only the hint is chosen here; the value itself is written by ToJsonValue. An int16_t (2
    // bytes) gives Int, an int8_t String, a uint64_t String because it may exceed the signed
    // range. Decimal is not returned for any type.
    switch (type.Kind()) {
        case TypeKind::Bool: return TypeHint::Bool;
        case TypeKind::Integer:
            if (type.Size() <= 1) return TypeHint::String;
            if (type.Size() <= 4) return TypeHint::Int;
            return type.IsSigned() ? TypeHint::Int64 : TypeHint::String;
        case TypeKind::Float: return type.Size() == sizeof(double) ? TypeHint::Double : TypeHint::String;
        default: break;
    }
    if (&type == &TypeOf<DateTime>()) return TypeHint::DateTime;
    return TypeHint::String;
}

const TypeInfo& TypeHintExtension::GetTypeFromHint(TypeHint typeHint) {
    switch (typeHint) {
        case TypeHint::String: return TypeOf<std::string>();
        case TypeHint::Int: return TypeOf<int32_t>();
        case TypeHint::Int64: return TypeOf<int64_t>();
        case TypeHint::Double: return TypeOf<double>();
        case TypeHint::Bool: return TypeOf<bool>();
        // No decimal type here: its values travel as doubles.
        case TypeHint::Decimal: return TypeOf<double>();
        case TypeHint::DateTime: return TypeOf<DateTime>();
    }
    // Reached only by a number cast to TypeHint that matches no enumerator, since the switch
    // returns for each named one.
    throw ArgumentOutOfRangeException("typeHint");
}

std::string UntypedAnalyticsEvent::ToJson() const {
    JsonValue hints = JsonValue::NewObject();
    // Hints travel as their position in the enum, String as 0 and DateTime as 6, so reordering or
    // inserting enumerators changes the meaning of what is sent.
    for (const auto& [name, hint] : TypeHint) hints.Set(name, static_cast<int32_t>(hint));
    JsonValue values = JsonValue::NewObject();
    for (const auto& [name, value] : ValueStore) values.Set(name, value);
    JsonValue json = JsonValue::NewObject();
    json.Set("SchemaVersion", SchemaVersion);
    json.Set("DataSet", DataSet);
    json.Set("EventName", EventName);
    json.Set("TypeHint", std::move(hints));
    json.Set("ValueStore", std::move(values));
    return json.ToString();
}

UntypedAnalyticsEvent AnalyticsEventExtensions::ToUntypedEvent(const AAnalyticsEvent& event,
                                                               const std::string& dataset) {
    UntypedAnalyticsEvent untyped{
        .SchemaVersion = event.SchemaVersion, .DataSet = dataset, .EventName = event.EventName()};
    const TypeInfo& described = TypeOf(event);
    if (!described.IsKnown()) {
        // Its fields are unknown here: it goes by its name alone, which loses its data.
        Log::Error(Format("The analytics event {0} is not registered; only its name is sent.", described.FullName()),
                   {}, {}, {"ToUntypedEvent", "AnalyticsEventExtensions"});
    }
    const void* address = AddressOf(event);
    for (const FieldInfo& field : described.Fields()) {
        // These two already stand at the top level of the document, so they are left out of the
        // member maps.
        if (field.Name == "SchemaVersion" || field.Name == "DataSet") continue;
        field.Read(address, [&](const void* value) {
            untyped.TypeHint[std::string(field.Name)] = TypeHintExtension::GetTypeHint(*field.Type);
            JsonValue json = ToJsonValue(*field.Type, value);
            // Date and time go as ISO 8601 text, UTC marked with "Z".
            if (field.Type == &TypeOf<DateTime>()) json = static_cast<const DateTime*>(value)->ToIsoString();
            untyped.ValueStore[std::string(field.Name)] = std::move(json);
        });
    }
    // The name comes from a method, not from a described field, so it is added by hand; this also
    // holds for an unregistered type, whose maps then contain nothing else.
    untyped.TypeHint["EventName"] = TypeHint::String;
    untyped.ValueStore["EventName"] = untyped.EventName;
    return untyped;
}

// --- Posting ---

std::string AnalyticsServerClient::EventAddress(const std::string& serverRootUrl) {
    // "root//" gives "root/fire-event/", while a root of slashes alone ends up empty and counts as
    // not configured.
    std::string root = serverRootUrl;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root.empty() ? std::string() : root + "/fire-event/";
}

Task<> AnalyticsServerClient::SendEventToServerAsync(UntypedAnalyticsEvent event) {
    const std::string address = EventAddress(configuration.ServerRootUrl);
    if (address.empty()) co_return;
    HttpRequest request{.Method = "POST",
                        .Address = Uri(address),
                        .Headers = {{"Content-Type", "application/json"}},
                        .Body = event.ToJson()};
    co_await Http::Send(std::move(request));
}

void AnalyticsServerClient::SendEventToServer(UntypedAnalyticsEvent event,
                                              std::function<void(const Task<>&)> completion) {
    // The completion receives the finished task rather than an exception, which lets OnPosted tell
    // a cancelled post from the others.
    ContinueWith(SendEventToServerAsync(std::move(event)), [completion = std::move(completion)](const Task<>& post) {
        completion(post);
    }).Forget();
}

// --- Session length ---

void RetentionSystem::StartTrackingRetention(std::vector<TimeSpan> values, CancellationToken cancellation) {
    thresholds = std::move(values);
    thresholdIndex = 0;
    token = std::move(cancellation);
    NextThreshold();
}

void RetentionSystem::NextThreshold() {
    if (!HasNextThreshold()) return;
    // The index moves on before the wait begins, so the call at the end of Wait picks the
    // following threshold; after the last one HasNextThreshold is false and the chain ends.
    Wait(thresholds[static_cast<size_t>(thresholdIndex++)]).Forget();
}

Task<> RetentionSystem::Wait(TimeSpan threshold) {
    // Keeps this object alive while the coroutine is suspended, even if the sending layer has let
    // go of it. It does not keep the sending layer alive.
    const Ref<RetentionSystem> self(this);
    try {
        co_await TimerDelay(threshold, token);
    } catch (const OperationCanceledException&) {
        co_return;
    }
    // Cancellation can also come after the delay has ended normally. The sending layer is a plain
    // pointer, and its destructor cancels this token, so the check has to precede the use below.
    if (token.IsCancellationRequested()) co_return;
    sendingLayer->Send(Make<RetentionThresholdEvent>(threshold.TotalMinutes(), static_cast<double>(FrameTime::Now())));
    NextThreshold();
}

// Members are built in declaration order: the client takes the member configuration because the
// parameter has been moved from by then, and retentionCancellation is made after retention.
// Tracking therefore starts in the body, where the token source exists.
ClientSendingLayer::ClientSendingLayer(AnalyticsConfiguration configuration)
    : configuration(std::move(configuration)),
      client(Make<AnalyticsServerClient>(this->configuration)),
      retention(Make<RetentionSystem>(*this)) {
    // The waits add up, so the events come about 5, 20, 50 and 110 minutes after construction.
    retention->StartTrackingRetention(
        {TimeSpan::FromMinutes(5), TimeSpan::FromMinutes(15), TimeSpan::FromMinutes(30), TimeSpan::FromMinutes(60)},
        retentionCancellation.Token());
}

ClientSendingLayer::~ClientSendingLayer() {
    StopTrackingRetention();
}

void ClientSendingLayer::StopTrackingRetention() {
    // May be called by hand and again by the destructor; the second call does nothing.
    if (!retentionCancellation.IsCancellationRequested()) retentionCancellation.Cancel();
}

ClientSendingLayer::State ClientSendingLayer::CurrentState() const {
    const std::lock_guard lock(mutex);
    return state;
}

size_t ClientSendingLayer::Queued() const {
    const std::lock_guard lock(mutex);
    return workQueue.size();
}

void ClientSendingLayer::Send(Ref<AAnalyticsEvent> event) {
    if (!event) return;
    // Converted before queueing, so later changes to the event object do not reach the queued
    // document.
    UntypedAnalyticsEvent untyped = AnalyticsEventExtensions::ToUntypedEvent(*event, configuration.Dataset);
    Log::Trace(Format("Enqueue Event: {0}, to server: {1}, with scheme: {2}, data: {3}", untyped.EventName,
                      untyped.DataSet, untyped.SchemaVersion, untyped.ToJson()),
               {}, {}, {"Send", "ClientSendingLayer"});
    bool start = false;
    {
        const std::lock_guard lock(mutex);
        workQueue.push_back(std::move(untyped));
        // Only the call that finds the layer idle starts the chain; during a post, others just add
        // to the queue. ProcessNext runs after the block because it takes the same non-recursive
        // mutex.
        if (state == State::Idle) {
            state = State::Working;
            start = true;
        }
    }
    if (start) ProcessNext();
}

void ClientSendingLayer::ProcessNext() {
    UntypedAnalyticsEvent next;
    {
        const std::lock_guard lock(mutex);
        // Going idle happens under the lock that also covers the push in Send, so an event cannot
        // slip in between the check and the change of state and be left waiting.
        if (workQueue.empty()) {
            state = State::Idle;
            return;
        }
        currentEvent = std::move(workQueue.front());
        workQueue.pop_front();
        // The post consumes its copy; currentEvent stays behind for OnPosted to send again.
        next = *currentEvent;
    }
    const Ref<ClientSendingLayer> self(this);
    client->SendEventToServer(std::move(next), [self](const Task<>& post) { self->OnPosted(post); });
}

void ClientSendingLayer::OnPosted(const Task<>& post) {
    // The state stays Working throughout, so currentEvent is still the event of this post. With B
    // and C queued, a cancelled A is posted again before B; a failed A falls through to
    // ProcessNext and B follows.
    if (post.IsCanceled()) {
        // Only a cancelled post is tried again, before anything that waits behind it.
        UntypedAnalyticsEvent again;
        {
            const std::lock_guard lock(mutex);
            again = *currentEvent;
        }
        const Ref<ClientSendingLayer> self(this);
        client->SendEventToServer(std::move(again), [self](const Task<>& retried) { self->OnPosted(retried); });
        return;
    }
    ProcessNext();
}

// Making the sending layer already starts the session-length waits, before any header is set.
Ref<AnalyticsService> AnalyticsServiceFactory::Create(AnalyticsConfiguration configuration) {
    return Make<AnalyticsService>(Make<ClientSendingLayer>(std::move(configuration)));
}

Ref<AnalyticsService> AnalyticsServiceFactory::Create(std::string dataset, std::string serverUrl,
                                                      std::vector<LogLevel> reportedLogLevels) {
    return Create({std::move(dataset), std::move(serverUrl), std::move(reportedLogLevels)});
}

}  // namespace Quorvel
