/*
 * Counts each report by severity, then hands it to the current sink, or to standard error when the
 * sink is empty or throws. The other reporting calls all end in Report, so counting and fallback
 * happen in one place. One mutex guards both the sink and the reports a Capture collects; it is
 * held to copy or swap the sink, but not while the sink runs.
 */
#include "runtime/Diagnostics.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "runtime/Errors.h"

namespace Quorvel::Diagnostics {
namespace {

struct State {
    std::mutex mutex;
    Sink sink;
    // Indexed by the numeric value of Severity, so a new severity needs a larger array here and
    // another entry in Labels.
    std::array<std::atomic<int64_t>, 3> counts{};
};

/// Never destroyed, as destructors of other statics may report.
State& Shared() {
    static auto* state = new State;
    return *state;
}

// Returns a copy so that the sink can run after the lock is released. The sink of a Capture takes
// this same mutex and would deadlock if called under it.
Sink CurrentSink() {
    const std::lock_guard lock(Shared().mutex);
    return Shared().sink;
}

void WriteToStandardError(Severity severity, std::string_view message) {
    static constexpr std::array Labels{"info", "warning", "error"};
    // A string_view need not end in a null character, which %s relies on, hence the copy.
    std::fprintf(stderr, "[%s] %s\n", Labels[static_cast<size_t>(severity)], std::string(message).c_str());
}

}  // namespace

void Report(Severity severity, std::string_view message) {
    ++Shared().counts[static_cast<size_t>(severity)];
    const Sink sink = CurrentSink();
    if (!sink) return WriteToStandardError(severity, message);
    try {
        sink(severity, message);
    } catch (...) {
        WriteToStandardError(severity, message);
    }
}

void Info(std::string_view message) {
    Report(Severity::Info, message);
}

void Warning(std::string_view message) {
    Report(Severity::Warning, message);
}

void Error(std::string_view message) {
    Report(Severity::Error, message);
}

void ReportException(const std::exception_ptr& error, std::string_view context) {
    if (!error || IsCancellation(error)) return;
    Error(context.empty() ? DescribeError(error) : std::string(context) + ": " + DescribeError(error));
}

bool RunGuarded(const std::function<void()>& action, std::string_view context) {
    try {
        action();
        return true;
    } catch (...) {
        // A cancelled action goes unreported, yet the caller still gets false.
        ReportException(std::current_exception(), context);
        return false;
    }
}

Sink SetSink(Sink sink) {
    const std::lock_guard lock(Shared().mutex);
    return std::exchange(Shared().sink, std::move(sink));
}

int64_t Count(Severity severity) {
    return Shared().counts[static_cast<size_t>(severity)];
}

Capture::Capture() {
    previous = SetSink([this](Severity severity, std::string_view message) {
        const std::lock_guard lock(Shared().mutex);
        reports.emplace_back(severity, message);
    });
}

Capture::~Capture() {
    // Puts back what was current at construction, so nested captures must end in the reverse order
    // of their creation.
    SetSink(std::move(previous));
}

std::vector<std::string> Capture::Messages(Severity severity) const {
    const std::lock_guard lock(Shared().mutex);
    std::vector<std::string> messages;
    for (const auto& [reported, message] : reports) {
        if (reported == severity) messages.push_back(message);
    }
    return messages;
}

bool Capture::Contains(std::string_view text) const {
    const std::lock_guard lock(Shared().mutex);
    return std::ranges::any_of(reports,
                               [text](const auto& report) { return report.second.find(text) != std::string::npos; });
}

}  // namespace Quorvel::Diagnostics
