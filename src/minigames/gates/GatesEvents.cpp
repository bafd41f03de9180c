/*
 * Carries a raised event from the thread that raised it to its handlers. Raise hands the event to
 * the engine's dispatcher, and the listener's Process turns what it receives into a worker job
 * that ends in ProcessAsync. From there an event is handled, held while the listener is paused, or
 * parked until a handler for its key exists. Held and parked events go back through Schedule from
 * a routine started on the main thread, so they take the same route as fresh ones. Routines
 * started through StartRunRoutine are also remembered for the whole run, and StopRunRoutines ends
 * them together.
 */
#include "minigames/gates/GatesEvents.h"

#include "engine/coroutines/CoroutineManager.h"
#include "engine/coroutines/YieldHelper.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "framework/threading/WorkerFactory.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Tarnwick::Gates {

namespace {

constexpr float RetrySeconds = 0.1f;

/// The handling of one event, as the job runs it; a plain function, as a job's handler may not be a coroutine.
Task<> ProcessJob(Ref<GatesGameEventListener> listener, Ref<Object> event) {
    // Both references are taken by value, so the coroutine's frame keeps listener and event alive
    // until the handling ends.
    co_await listener->ProcessAsync(std::move(event));
}

std::mutex runRoutinesMutex;
std::vector<RoutineId> runRoutines;

}  // namespace

RoutineId StartRunRoutine(ICoroutineManager& manager, Routine routine) {
    const RoutineId id = manager.StartCoroutine(std::move(routine));
    const std::lock_guard lock(runRoutinesMutex);
    // A default id is not recorded. Ids of routines that finish by themselves stay in the list
    // until StopRunRoutines.
    if (id != RoutineId{}) runRoutines.push_back(id);
    return id;
}

void StopRunRoutines() {
    std::vector<RoutineId> running;
    {
        const std::lock_guard lock(runRoutinesMutex);
        // The list is emptied under the lock but the routines are stopped after its release, so
        // StartRunRoutine can be called meanwhile without blocking. The ids are dropped even when
        // there is no manager.
        running.swap(runRoutines);
    }
    const auto manager = InstanceProvider::TryGet<ICoroutineManager>();
    if (!manager) return;
    for (const RoutineId id : running) manager->StopCoroutine(id);
}

EventData::EventData() = default;

bool EventData::Contains(const std::string& key) const {
    const std::lock_guard lock(mutex);
    for (const auto& [name, value] : table) {
        if (Text::EqualsIgnoreCase(name, key)) return true;
    }
    return false;
}

Boxed EventData::GetBoxed(const std::string& key) const {
    const std::lock_guard lock(mutex);
    for (const auto& [name, value] : table) {
        if (Text::EqualsIgnoreCase(name, key)) return value;
    }
    // A missing key gives an empty value; Contains tells it apart from a key that holds an empty
    // one.
    return {};
}

EventData& EventData::Add(const std::string& key, Boxed value) {
    const std::lock_guard lock(mutex);
    for (auto& [name, held] : table) {
        if (Text::EqualsIgnoreCase(name, key)) {
            // The first spelling and position of the key stay: adding "V1" and then "v1" leaves
            // one entry, "V1", with the second value.
            held = std::move(value);
            return *this;
        }
    }
    table.emplace_back(key, std::move(value));
    return *this;
}

std::string EventData::ToString() const {
    const std::lock_guard lock(mutex);
    std::string text = "{";
    for (const auto& [name, value] : table) {
        // The text is longer than its opening brace only after the first entry, so two entries
        // give "{a: 1, b: 2}".
        if (text.size() > 1) text += ", ";
        text += name + ": " + value.ToString();
    }
    return text + "}";
}

GatesGameEvent::GatesGameEvent(std::string_view key, bool isAsync) : GatesGameEvent(key, Make<EventData>(), isAsync) {}

GatesGameEvent::GatesGameEvent(std::string_view key, Ref<IEventData> data, bool isAsync)
    : key(key), isAsync(isAsync), data(std::move(data)), created(DateTime::UtcNow()) {}

std::string GatesGameEvent::ToString() const {
    // Data and Processed each take the event's lock, which is not recursive, so this method must
    // not hold it itself. Null data, or data of another type than EventData, is printed as empty
    // text.
    const auto held = Data();
    const auto* table = dynamic_cast<const EventData*>(held.Get());
    return Format("Key: {0}, Data: {1}, Created: {2}, Processed: {3}", key, table ? table->ToString() : std::string(),
                  created.ToString(), Processed().ToString());
}

DateTime GatesGameEvent::Processed() const {
    const std::lock_guard lock(mutex);
    return processed;
}

Ref<IEventData> GatesGameEvent::Data() const {
    const std::lock_guard lock(mutex);
    return data;
}

void GatesGameEvent::Process() {
    const std::lock_guard lock(mutex);
    processed = DateTime::UtcNow();
}

void GatesGameEvent::SetData(Ref<IEventData> value) {
    const std::lock_guard lock(mutex);
    data = std::move(value);
}

void GatesGameEvent::Raise(std::string_view key, bool isAsync, Ref<IEventData> data) {
    // Without data the event gets a new empty table, so handlers can read it without a null check.
    const auto event = data ? Make<GatesGameEvent>(key, std::move(data), isAsync) : Make<GatesGameEvent>(key, isAsync);
    Quorvel::Engine::EventDispatcher::Dispatch(*event);
}

GatesGameEventListener::GatesGameEventListener() = default;

GatesGameEventListener::~GatesGameEventListener() = default;

void GatesGameEventListener::Register(std::string_view key, GatesEventAction action) {
    const std::lock_guard lock(mutex);
    auto found = callbacks.find(key);
    if (found == callbacks.end()) found = callbacks.emplace(std::string(key), std::vector<GatesEventAction>{}).first;
    found->second.push_back(std::move(action));
}

void GatesGameEventListener::Register(std::string_view key, GatesEventHandler handler) {
    const std::lock_guard lock(mutex);
    auto found = callbacksAsync.find(key);
    if (found == callbacksAsync.end())
        found = callbacksAsync.emplace(std::string(key), std::vector<GatesEventHandler>{}).first;
    found->second.push_back(std::move(handler));
}

void GatesGameEventListener::Pause() {
    const std::lock_guard lock(mutex);
    isActive = false;
}

void GatesGameEventListener::Continue() {
    {
        const std::lock_guard lock(mutex);
        isActive = true;
        if (pausedEvents.empty()) return;
        for (auto& paused : pausedEvents) {
            // Held events join behind those already parked and wait out RetrySeconds, so an event
            // raised just after Continue can be handled before them.
            if (const auto event = As<GatesGameEvent>(paused)) waitingEvents.push_back(event);
        }
        pausedEvents.clear();
    }
    StartEventConsumeCoroutine();
}

// Parked and held events and the history stay. With no task handlers left, ProcessAsync drops
// events instead of parking them, until one is registered again.
void GatesGameEventListener::Clear() {
    const std::lock_guard lock(mutex);
    callbacks.clear();
    callbacksAsync.clear();
}

std::vector<Ref<GatesGameEvent>> GatesGameEventListener::GetHistory() const {
    const std::lock_guard lock(mutex);
    return logger ? logger->GetHistory() : std::vector<Ref<GatesGameEvent>>{};
}

size_t GatesGameEventListener::WaitingCount() const {
    const std::lock_guard lock(mutex);
    return waitingEvents.size();
}

void GatesGameEventListener::Process(const Object& event) {
    try {
        // The dispatcher passes a plain reference, so a counted one is taken here to keep the
        // event alive until its job runs.
        Schedule(Ref<Object>(const_cast<Object*>(&event)));
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"Process", "GatesGameEventListener"});
    }
}

void GatesGameEventListener::Schedule(Ref<Object> event) {
    const Ref<GatesGameEventListener> self(this);
    WorkerFactory::Run(
        TimeSpan::FromMilliseconds(1), [self, event] { return ProcessJob(self, event); }, {}, false,
        ContinueOn::Whatever);
}

Task<> GatesGameEventListener::ProcessAsync(Ref<Object> raised) {
    const Ref<GatesGameEventListener> self(this);
    std::vector<GatesEventHandler> handlers;
    Ref<GatesGameEvent> event;
    {
        const std::lock_guard lock(mutex);
        // The pause is checked before the event's type, so any object is held here; Continue later
        // passes on only the GatesGameEvents.
        if (!isActive) {
            pausedEvents.push_back(raised);
            co_return;
        }
        event = As<GatesGameEvent>(raised);
        if (!event) co_return;
        // With no task handler under any key the event is dropped, not parked.
        if (callbacksAsync.empty()) co_return;
        const auto found = callbacksAsync.find(event->Key());
        // The handlers are copied so that they run without the lock; a Register or Clear during
        // the run does not change this pass.
        if (found != callbacksAsync.end()) handlers = found->second;
    }
    if (handlers.empty()) {
        // Some system has subscribed, but none to this key yet: it waits for one.
        AddWaitingEvent(event);
        co_return;
    }
    try {
        // Handlers run one at a time. The first that throws ends the pass, so later ones miss this
        // event; cancellation is passed on to the job instead of being logged.
        for (const auto& handler : handlers) {
            if (!handler) throw InvalidOperationException("A handler of " + event->Key() + " gave no task");
            co_await handler(event);
            event->Process();
            const std::lock_guard lock(mutex);
            // Logged once per finished handler, so an event with three handlers appears three
            // times in the history.
            logger->Log(event);
        }
    } catch (...) {
        const auto error = std::current_exception();
        if (IsCancellation(error)) throw;
        Log::Error(error, {}, {}, {}, LogSite{"ProcessAsync", "GatesGameEventListener"});
    }
}

void GatesGameEventListener::AddWaitingEvent(Ref<GatesGameEvent> event) {
    {
        const std::lock_guard lock(mutex);
        waitingEvents.push_back(std::move(event));
    }
    StartEventConsumeCoroutine();
}

void GatesGameEventListener::StartEventConsumeCoroutine() {
    const auto main = Dispatcher();
    if (!main) return;
    const Ref<GatesGameEventListener> self(this);
    main->MainThreadEnqueue([self] {
        const auto routines = self->CoroutineManager();
        const std::lock_guard lock(self->mutex);
        if (!routines) {
            self->waitingCoroutine = {};
            return;
        }
        // At most one retry routine is kept, and each start begins the wait anew: with events
        // parked at 0 s and 0.06 s, both are retried at about 0.16 s.
        if (self->waitingCoroutine != RoutineId{}) routines->StopCoroutine(self->waitingCoroutine);
        self->waitingCoroutine = StartRunRoutine(*routines, ConsumeRoutine(self));
    });
}

void GatesGameEventListener::StopEventConsumeCoroutine() {
    const std::lock_guard lock(mutex);
    if (waitingCoroutine != RoutineId{}) {
        // CoroutineManager takes the same lock again, which works only because the listener's
        // mutex is recursive.
        if (const auto routines = CoroutineManager()) routines->StopCoroutine(waitingCoroutine);
    }
    waitingCoroutine = {};
    waitingEvents.clear();
    pausedEvents.clear();
}

Routine GatesGameEventListener::ConsumeRoutine(Ref<GatesGameEventListener> self) {
    // A start queued on the main thread before StopEventConsumeCoroutine finds the list empty and
    // ends here.
    if (self->WaitingCount() == 0) co_return;
    co_yield YieldHelper::WaitForSecond(RetrySeconds);
    while (true) {
        std::vector<Ref<GatesGameEvent>> taken;
        {
            const std::lock_guard lock(self->mutex);
            // Swapping the list out lets events be parked again during the pass without being
            // taken twice.
            taken.swap(self->waitingEvents);
        }
        // Oldest first; either kind goes back onto the job queue.
        for (const auto& event : taken) self->Schedule(event);
        // Scheduled jobs run later, so the list is usually empty here and the routine ends. An
        // event that still finds no handler is parked by its job, which starts a new routine.
        if (self->WaitingCount() == 0) break;
        co_yield YieldHelper::WaitForSecond(RetrySeconds);
    }
    const std::lock_guard lock(self->mutex);
    self->waitingCoroutine = {};
}

IDispatcher* GatesGameEventListener::Dispatcher() {
    const std::lock_guard lock(mutex);
    // Looked up on first use; a failed lookup is not remembered, so the next call tries again.
    if (!dispatcher) dispatcher = InstanceProvider::TryGet<IDispatcher>();
    return dispatcher.Get();
}

ICoroutineManager* GatesGameEventListener::CoroutineManager() {
    const std::lock_guard lock(mutex);
    if (!coroutineManager) coroutineManager = InstanceProvider::TryGet<ICoroutineManager>();
    return coroutineManager.Get();
}

}  // namespace Tarnwick::Gates
