// The pipeline from Log to the log processors, and its options. Log::Create makes the one collector.
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/logging/LogMessage.h"
#include "framework/threading/PubSub.h"

namespace Quorvel {

/// Built in code and registered with the application context. Safe on any thread.
class DiagnosticsOptions : public PubSubOptions {
public:
    using Sections = std::vector<std::string>;

    /// What the host uses when none are registered: 200 ms, 1 s, and every section.
    DiagnosticsOptions();
    DiagnosticsOptions(TimeSpan interval, TimeSpan durationThreshold, int32_t batchSize = 100,
                       PubSubFlags flags = PubSubFlags::None, bool perfCounter = true,
                       const Sections& traceSections = {}, std::set<LogMessageType> traceStackForTypes = {});

    bool PerfCounter() const { return Read(&Values::PerfCounter); }
    TimeSpan DurationThreshold() const { return Read(&Values::DurationThreshold); }
    /// Empty also when every section is enabled.
    Sections TraceSections() const { return Read(&Values::TraceSections); }
    /// The record types that get the current call stack when they are written without a trace.
    std::set<LogMessageType> TraceStackForTypes() const { return Read(&Values::TraceStackForTypes); }
    /// Whether records of the type get it, asked with no copy of the set.
    bool TracesStackFor(LogMessageType type) const {
        const std::lock_guard lock(mutex);
        return values.TraceStackForTypes.contains(type);
    }
    /// Exact and case-sensitive.
    bool SectionExists(std::string_view section) const;

    /// A section "*" enables all. It also switches the performance counters to match the flag.
    void Update(TimeSpan durationThreshold, const Sections& traceSections, bool perfCounter);
    void Update(const Sections& traceSections) { Update(DurationThreshold(), traceSections, PerfCounter()); }
    void Update(const DiagnosticsOptions& other);

private:
    struct Values {
        bool PerfCounter = false;
        TimeSpan DurationThreshold;
        std::set<LogMessageType> TraceStackForTypes;
        Sections TraceSections;
        bool TraceSectionsAll = false;
    };

    template <class T>
    T Read(T Values::* member) const {
        const std::lock_guard lock(mutex);
        return values.*member;
    }

    mutable std::mutex mutex;
    Values values;
};

/// A processor's failure is reported as unhandled, since logging it would feed the same processor again.
class DiagnosticsCollector : public PubSub<LogMessage, DiagnosticsOptions> {
public:
    DiagnosticsCollector(Ref<DiagnosticsOptions> options, const std::vector<Ref<ILogProcessor>>& processors);
};

}  // namespace Quorvel
