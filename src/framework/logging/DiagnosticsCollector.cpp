/*
 * Fills log records, holds the settings that decide what is traced, and prints records to the
 * console. A LogMessage is a list with fixed places: the constructor moves texts into a new
 * record, while Refill writes over a used one and reuses the memory of its strings. Both take the
 * trace's hash from a small cache kept by each thread. DiagnosticsOptions guards its values with a
 * mutex, so that they can be updated while other threads ask for them, and passes the counter
 * switch on to PerfCounter.
 */
#include "framework/logging/DiagnosticsCollector.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "framework/core/ApplicationManager.h"
#include "framework/texts/StringExtensions.h"
#include "framework/threading/PerfCounter.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

/// The hash of a trace. The same few places write their stacks again and again (the battle's pause and its end): each
/// thread keeps the latest few traces with their hashes, and a trace met again is compared with them, not hashed anew.
int32_t HashOfTrace(std::string_view trace) {
    struct Known {
        std::string Trace;
        int32_t Hash = 0;
    };
    constexpr size_t Kept = 4;
    // Room for a long described stack, taken with the first trace, so that keeping another one later mostly
    // takes nothing from the heap.
    constexpr size_t TraceRoom = 4096;
    // Being thread-local, the cache needs no lock.
    thread_local std::array<Known, Kept> known = [] {
        std::array<Known, Kept> made;
        for (Known& each : made) each.Trace.reserve(TraceRoom);
        return made;
    }();
    thread_local size_t next = 0;
    // A slot not yet used holds an empty trace with hash 0, which no caller can hit, since they
    // pass only traces that are not empty.
    for (const Known& each : known) {
        if (each.Trace == trace) return each.Hash;
    }
    // The slots are taken in turn: the fifth different trace goes to slot 4 % 4 = 0 and pushes out
    // the first, even if that one was met again since.
    Known& taken = known[next++ % Kept];
    taken.Trace.assign(trace);
    taken.Hash = StringExtensions::ToHashCode(trace, true);
    return taken.Hash;
}

}  // namespace

LogMessage::LogMessage(Values values) {
    // The new entries are null, and those whose text is empty or missing are to stay so.
    Items.resize(Size);
    SetClientTime(DateTime::Now());
    SetUserId(values.UserId);
    TakeText(VendorAt, std::move(values.Vendor));
    TakeText(SessionAt, std::move(values.Session));
    SetPlatform(Text::ToLower(values.Platform));
    SetType(values.Type);
    TakeText(IPAt, std::move(values.IP));
    TakeText(HeaderAt, std::move(values.Header));
    TakeText(MessageAt, std::move(values.Message));
    if (!values.Trace.empty()) {
        // The hash must come first, because the next line moves the trace away.
        SetHash(HashOfTrace(values.Trace));
        TakeText(TraceAt, std::move(values.Trace));
    }
    TakeText(ComponentAt, std::move(values.Component));
    TakeText(CountryAt, std::move(values.Country));
    TakeText(ServerAt, std::move(values.Server));
}

// Every place the constructor fills is written again here, empty values included, or the record
// would show remains of its last use. The texts are copied, since the values stay the caller's.
void LogMessage::Refill(const Values& values) {
    Items.resize(Size);
    // The server time is no entry of the list, so it has to be reset on its own.
    ServerTime = DateTime();
    SetClientTime(DateTime::Now());
    SetUserId(values.UserId);
    AssignText(VendorAt, values.Vendor);
    AssignText(SessionAt, values.Session);
    AssignText(PlatformAt, Text::ToLower(values.Platform));
    SetType(values.Type);
    AssignText(IPAt, values.IP);
    AssignText(HeaderAt, values.Header);
    AssignText(MessageAt, values.Message);
    // Set to null explicitly when there is no trace; otherwise the hash of the former trace would
    // remain.
    Set(HashAt, values.Trace.empty() ? CustomValue() : CustomValue(HashOfTrace(values.Trace)));
    AssignText(TraceAt, values.Trace);
    AssignText(ComponentAt, values.Component);
    AssignText(CountryAt, values.Country);
    AssignText(ServerAt, values.Server);
}

// Reserves in the string that the next trace will be written to: the entry's own text, or the
// spare one while the entry is null.
void LogMessage::KeepTraceRoom(size_t characters) {
    auto* text = const_cast<std::string*>(Items[TraceAt].If<std::string>());
    (text ? *text : spareTexts[TraceAt]).reserve(characters);
}

void LogMessage::AssignText(Place place, std::string_view value) {
    CustomValue& entry = Items[place];
    // The entry is the record's own, and only its text is written, in place.
    auto* text = const_cast<std::string*>(entry.If<std::string>());
    if (value.empty()) {
        // The string is put aside with its memory before the entry becomes null. Going from "abc"
        // to empty to "xy", the same string moves to the spare place and back.
        if (text) spareTexts[place] = std::move(*text);
        entry = CustomValue();
        return;
    }
    if (text) {
        text->assign(value);
        return;
    }
    // The spare may still hold an old text; assign replaces it and keeps the room.
    spareTexts[place].assign(value);
    entry = CustomValue(std::move(spareTexts[place]));
}

void LogMessage::SetTrace(std::string_view value) {
    SetText(TraceAt, value);
    // Uses the same hash function and flag as HashOfTrace, so a trace has one hash whichever way
    // it is set.
    SetHash(value.empty() ? 0 : StringExtensions::ToHashCode(value, true));
}

DiagnosticsOptions::DiagnosticsOptions()
    : DiagnosticsOptions(TimeSpan::FromMilliseconds(200), TimeSpan::FromSeconds(1), 100, PubSubFlags::None, true,
                         {"*"}) {
    // The counters run on until the first update.
    values.PerfCounter = false;
}

DiagnosticsOptions::DiagnosticsOptions(TimeSpan interval, TimeSpan durationThreshold, int32_t batchSize,
                                       PubSubFlags flags, bool perfCounter, const Sections& traceSections,
                                       std::set<LogMessageType> traceStackForTypes)
    : PubSubOptions(interval, batchSize, flags), values{.TraceStackForTypes = std::move(traceStackForTypes)} {
    // Leaves the rest to Update, so "*" is treated alike in both. Constructing options therefore
    // also switches the performance counters.
    Update(durationThreshold, traceSections, perfCounter);
}

bool DiagnosticsOptions::SectionExists(std::string_view section) const {
    const std::lock_guard lock(mutex);
    return values.TraceSectionsAll || std::ranges::count(values.TraceSections, section) > 0;
}

void DiagnosticsOptions::Update(TimeSpan durationThreshold, const Sections& traceSections, bool perfCounter) {
    // Removes duplicates and sorts: {"ui", "net", "ui"} becomes {"net", "ui"}. Done before locking
    // to hold the mutex only briefly.
    const std::set<std::string> distinct(traceSections.begin(), traceSections.end());
    {
        const std::lock_guard lock(mutex);
        values.PerfCounter = perfCounter;
        values.DurationThreshold = durationThreshold;
        values.TraceSectionsAll = distinct.contains("*");
        // With "*" among them the other names no longer matter: {"net", "*"} sets the flag and
        // leaves the list empty.
        values.TraceSections = values.TraceSectionsAll ? Sections() : Sections(distinct.begin(), distinct.end());
    }
    Quorvel::PerfCounter::SetEnabled(perfCounter);
}

void DiagnosticsOptions::Update(const DiagnosticsOptions& other) {
    // When all sections are on, the other's list is empty, and passing it as it is would turn
    // every section off; "*" sets the flag again.
    const Sections sections = other.Read(&Values::TraceSectionsAll) ? Sections{"*"} : other.TraceSections();
    Update(other.DurationThreshold(), sections, other.PerfCounter());
    // Read before the lock, so that no getter of the other object runs while this mutex is held.
    // The interval, batch size and flags are not taken over.
    auto stackForTypes = other.TraceStackForTypes();
    const std::lock_guard lock(mutex);
    values.TraceStackForTypes = std::move(stackForTypes);
}

DiagnosticsCollector::DiagnosticsCollector(Ref<DiagnosticsOptions> options,
                                           const std::vector<Ref<ILogProcessor>>& processors)
    : PubSub(std::move(options), processors) {
    // Errors given to this callback go to the application manager, not into a new record that
    // would pass through this pipeline again.
    subscriberExecutionExceptionReportingOverride = [](std::exception_ptr error) {
        ApplicationManager::WriteUnhandledException("DiagnosticsCollector", std::move(error));
    };
}

Task<> DiagnosticsConsoleWriter::OnProcessAsync(Batch entries) {
    for (const auto& record : entries) {
        // On a server the time of arrival is shown, elsewhere the time the record was made.
        const DateTime time = ApplicationManager::IsServer() ? record->ServerTime : record->ClientTime();
        const std::string type = Text::ToUpper(ToString(record->Type()));
        std::puts(
            Format("[Diagnostics] {0:s} ({1}) {2}: {3}", time, type, record->Header(), record->Message()).c_str());
    }
    std::fflush(stdout);
    return CompletedTask();
}

}  // namespace Quorvel
