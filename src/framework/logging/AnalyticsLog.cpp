/*
 * Builds usage events, gathers them until a pipeline runs, and then passes them to it. The Event
 * overloads check action and category, complete the user entries from the given user or the game
 * context, and end in HandOn, which adds the event to the running collector or to a waiting list.
 * Create starts a collector and empties that list into it; Destroy takes the collector away again.
 * The collector and the list share one mutex, so an event goes to one or the other, and waiting
 * events reach a new collector before later ones.
 */
#include "framework/logging/AnalyticsLog.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/ApplicationManager.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/services/ServiceContext.h"
#include "framework/logging/AnalyticsCollector.h"
#include "framework/serialization/CustomTable.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

constexpr size_t BufferLimit = 100;

struct AnalyticsState {
    std::mutex Mutex;
    Ref<AnalyticsCollector> Manager;
    std::vector<Ref<AnalyticsEvent>> PreInitMessages;
};

AnalyticsState& State() {
    // Allocated once and never destroyed, so events written while other statics are torn down
    // still find a valid mutex and list.
    static auto& state = *new AnalyticsState;
    return state;
}

// Gives a counted reference, so the options stay alive for the caller even if Destroy runs right
// after the lock is released.
Ref<AnalyticsOptions> RunningOptions() {
    const std::lock_guard lock(State().Mutex);
    return State().Manager ? State().Manager->Options() : nullptr;
}

std::string PlatformName(const IUserIdentifier& user) {
    return Text::ToLower(ToString(user.Platform()));
}

// Overwrites whatever the entries held, and an empty text of the user turns an entry into null.
// The session is a parameter because one caller passes the full id and the other the short one.
void SetUser(AnalyticsEvent& event, const IUserIdentifier& user, std::string session) {
    event.Set(AnalyticsEvent::USER_ID_INDEX, user.UserId());
    event.SetText(AnalyticsEvent::VENDOR_INDEX, user.Vendor());
    event.SetText(AnalyticsEvent::COUNTRY_INDEX, user.Country());
    event.SetText(AnalyticsEvent::PLATFORM_INDEX, PlatformName(user));
    event.SetText(AnalyticsEvent::SESSION_INDEX, std::move(session));
    event.SetText(AnalyticsEvent::COMPONENT_INDEX, user.ClientVersion());
}

// Writes only entries that are still null, so of several calls the first to supply a text wins.
// The user id is not touched here.
void FillMissing(AnalyticsEvent& event, const IUserIdentifier& user) {
    const auto fill = [&](AnalyticsEvent::Index index, const std::string& text) {
        if (event[index].IsNull()) event.SetText(index, text);
    };
    fill(AnalyticsEvent::VENDOR_INDEX, user.Vendor());
    fill(AnalyticsEvent::COUNTRY_INDEX, user.Country());
    fill(AnalyticsEvent::SESSION_INDEX, user.SessionShortId());
    fill(AnalyticsEvent::COMPONENT_INDEX, user.ClientVersion());
    // An unknown platform leaves the entry null, so that a later call with another user can still
    // fill it.
    if (user.Platform() != PlatformType::Unknown) fill(AnalyticsEvent::PLATFORM_INDEX, PlatformName(user));
}

void HandOn(const Ref<AnalyticsEvent>& event) {
    // Asked before locking, so that the mutex is not held during this call.
    const bool hasApplication = ApplicationManager::Main() != nullptr;
    const std::lock_guard lock(State().Mutex);
    auto& buffer = State().PreInitMessages;
    if (const auto& manager = State().Manager) {
        // The options' own mutex is taken inside this one. Their methods never take this one in
        // turn, so the two cannot block each other.
        if (manager->Options()->IsEnabled(event->Action())) manager->Add(event);
    } else if (buffer.size() <= BufferLimit) {
        buffer.push_back(event);
    } else if (hasApplication) {
        // With no application, no pipeline is on its way that could be called late.
        throw InvalidOperationException(
            "There have been more than 100 trace events before a manager has been created!\nMessages:\n" +
            JoinValues("\n", buffer));
    }
}

}  // namespace

AnalyticsEvent::AnalyticsEvent(const CustomList& collection) : CustomList(collection.Items) {
    // MAX_INDEX is 18, so 18 items fail and 19 pass; further items are kept.
    if (Count() <= MAX_INDEX) throw ArgumentOutOfRangeException("collection");
}

AnalyticsEvent::AnalyticsEvent(std::string_view category, std::string_view action, AnalyticsValues values,
                               int16_t version) {
    constexpr auto text = CustomValue::TextOrNull;
    const auto taken = [](std::string& value) { return value.empty() ? CustomValue() : CustomValue(std::move(value)); };
    // Each entry is made in its place: a list written out whole would be copied into it, texts and all.
    Items.reserve(MAX_INDEX + 1);
    // The order must be that of the Index enum, since an entry is known only by its place. Vendor
    // and country start as null, because the values have no field for them.
    Items.emplace_back(DateTime::Now());
    Items.emplace_back(values.UserId);
    Items.emplace_back(nullptr);
    Items.emplace_back(nullptr);
    Items.push_back(taken(values.Platform));
    Items.push_back(text(category));
    Items.push_back(taken(values.Session));
    Items.push_back(text(action));
    Items.emplace_back(values.V1);
    Items.emplace_back(values.V2);
    Items.emplace_back(values.V3);
    Items.emplace_back(values.V4);
    Items.push_back(taken(values.S1));
    Items.push_back(taken(values.S2));
    Items.push_back(taken(values.S3));
    Items.push_back(taken(values.S4));
    Items.emplace_back(values.Data);
    Items.push_back(taken(values.Component));
    Items.emplace_back(version);
}

AnalyticsEvent::AnalyticsEvent(const Ref<IUserContext>& user, std::string_view category, std::string_view action,
                               AnalyticsValues values, int16_t version)
    : AnalyticsEvent(category, action, std::move(values), version) {
    // Runs after the entries exist and replaces the id, platform, session and component that came
    // with the values.
    if (user) SetUser(*this, *user, user->SessionId());
}

std::string AnalyticsEvent::ToString() const {
    std::string text;
    // The second bound keeps a short record from being read past its end. A zero is not null, so
    // an unused number still gives a line such as "v2: 0".
    for (int index = USER_ID_INDEX; index <= MAX_INDEX && index < Count(); ++index) {
        if (!GetValue(index).IsNull()) text += Format("{0}: {1}\n", NAMES[index], GetValue(index));
    }
    return text;
}

bool AnalyticsOptions::IsEnabled(std::string_view action) const {
    const std::lock_guard lock(mutex);
    return std::ranges::count(excludedActions, action) == 0;
}

// The new list replaces the old one whole: after {"a", "b"}, an update with {"c"} enables "a" and
// "b" again.
void AnalyticsOptions::Update(std::vector<std::string> excluded) {
    const std::lock_guard lock(mutex);
    excludedActions = std::move(excluded);
}

// A key missing from the table sets its default, not the value held before. The excluded actions
// are not read from the table. Verify comes last because it must see the final values.
void AnalyticsOptions::FillFrom(const CustomTable& table) {
    interval = table.GetTimeSpan("interval", TimeSpan::FromMilliseconds(200));
    batchSize = table.GetInt32("batchSize", 100);
    flags = table.GetEnum("flags", PubSubFlags::BreakInSusspend);
    Verify();
}

void AnalyticsOptions::Describe(TypeBuilder<AnalyticsOptions> type) {
    type.Fields(FIELD(interval), FIELD(batchSize), FIELD(flags)).AfterRead<&AnalyticsOptions::Verify>();
}

Task<> AnalyticsConsoleWriter::OnProcessAsync(Batch entries) {
    // The output is written before the method returns, hence the completed task; one flush serves
    // the whole batch.
    for (const auto& event : entries) std::puts(("[Analytics] " + event->ToJson()).c_str());
    std::fflush(stdout);
    return CompletedTask();
}

void AnalyticsLog::Event(int16_t version, std::string_view action, std::string_view category, AnalyticsValues values) {
    // The id is wrapped in a user because the overload below takes the id from its user and
    // overwrites the one in the values.
    const auto user = Make<UserIdentifier>(UserIdentifier::Values{.UserId = values.UserId});
    Event(user, version, action, category, std::move(values));
}

void AnalyticsLog::Event(const Ref<IUserIdentifier>& user, int16_t version, std::string_view action,
                         std::string_view category, AnalyticsValues values) {
    if (action.empty()) throw ArgumentNullException("action");
    if (category.empty()) throw ArgumentNullException("category");
    const Ref<IUserIdentifier> game = InstanceProvider::TryGet<IGameContext>();
    const auto& source = user ? user : game;
    if (!source && !ApplicationManager::IsServer()) throw ArgumentNullException("user");

    // Only a server gets here without any source, and its event then carries the user id 0.
    values.UserId = source ? source->UserId() : 0;
    const auto event = Make<AnalyticsEvent>(category, action, std::move(values), version);
    // The order gives the user precedence: with a user lacking a country and a game context with
    // "DE", the event gets "DE", but a country of the user's own stays.
    if (user) FillMissing(*event, *user);
    if (game) FillMissing(*event, *game);
    // Unlike the other texts, an unknown vendor is sent as the empty text.
    event->Set(AnalyticsEvent::VENDOR_INDEX, event->Vendor());
    HandOn(event);
}

void AnalyticsLog::Event(const Ref<AnalyticsEvent>& event) {
    // A record too short to have the entry answers with an empty text, so it fails here as well.
    if (event->Action().empty()) throw ParameterException("e", "Action");
    if (event->Category().empty()) throw ParameterException("e", "Category");
    if (const auto game = InstanceProvider::TryGet<IGameContext>()) {
        // On a server without a game context this step is skipped, and the event keeps the user
        // entries it came with.
        SetUser(*event, *game, game->SessionShortId());
    } else if (!ApplicationManager::IsServer()) {
        throw ParameterException("gc");
    }
    HandOn(event);
}

bool AnalyticsLog::IsEnabled(std::string_view action) {
    const auto options = RunningOptions();
    // With no pipeline the answer is true, since events are then kept for a later one.
    return !options || options->IsEnabled(action);
}

void AnalyticsLog::SetOptions(const std::optional<std::vector<std::string>>& excludedActions) {
    const auto options = RunningOptions();
    if (options && excludedActions) options->Update(*excludedActions);
}

void AnalyticsLog::Create(const std::vector<Ref<IAnalyticsProcessor>>& processors, Ref<AnalyticsOptions> options) {
    // Destroy also clears the waiting events, so it is called only when a pipeline runs; otherwise
    // the events written before the first Create would be lost.
    if (RunningOptions()) Destroy();
    const auto collector = Make<AnalyticsCollector>(options, processors);
    collector->Start();

    const std::lock_guard lock(State().Mutex);
    State().Manager = collector;
    // Done under the lock, so no new event can slip in ahead of the waiting ones. The exchange
    // leaves the list empty for a time after Destroy.
    for (const auto& event : std::exchange(State().PreInitMessages, {})) collector->Add(event);
}

void AnalyticsLog::Destroy() {
    std::unique_lock lock(State().Mutex);
    const auto manager = std::exchange(State().Manager, nullptr);
    State().PreInitMessages.clear();
    // Stop runs without the lock, so other threads can go on writing events meanwhile; these go to
    // the waiting list.
    lock.unlock();
    if (manager) manager->Stop();
}

}  // namespace Quorvel
