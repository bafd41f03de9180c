/*
 * Times nested code sections and turns them into a report. A Guard opens a section when it is made
 * and closes it when it goes. The tree keeps the names of the open sections as a path, which is
 * also the key of the timing in a trie, so sections must close in reverse order. Callers that name
 * no monitor share one for the process, made on first use.
 */
#include "framework/threading/PerformanceMonitor.h"

#include <unistd.h>

#include "runtime/Diagnostics.h"
#include "runtime/Format.h"

namespace Quorvel {
namespace {

using Section = TrieNode<std::string, PerformanceNode>;

constexpr size_t DurationColumn = 80;

constinit std::mutex monitorMutex;
[[clang::no_destroy]] Ref<IPerformanceMonitor> processMonitor;

std::vector<PerformanceReportNode> ReportChildren(const Section& parent, int64_t minDurationMs) {
    std::vector<PerformanceReportNode> nodes;
    for (const auto& child : parent.Children) {
        // A section below the minimum takes its whole subtree with it, while one of length 1 stays
        // however short: with a minimum of 10, a 4 ms section at length 2 is dropped.
        if (child->Length > 1 && child->Record.Sw.ElapsedMilliseconds() < minDurationMs) continue;
        nodes.push_back(
            {child->Record.Name, child->Record.Sw.Elapsed(), child->Length, ReportChildren(*child, minDurationMs)});
    }
    return nodes;
}

void AppendLines(std::string& text, const std::vector<PerformanceReportNode>& nodes, bool pretty) {
    for (const PerformanceReportNode& node : nodes) {
        // Depth must be at least 1, as 0 would wrap round to a huge count. At depth 3 a pretty
        // line starts with 4 spaces, is padded to 80 characters and shows 12.7 ms as 12.
        std::string line = std::string((node.Depth - 1) * (pretty ? 2 : 1), ' ') + node.Name + ' ';
        if (pretty && line.size() < DurationColumn) line.resize(DurationColumn, ' ');
        if (!text.empty()) text += '\n';
        text += line + std::to_string(node.Duration.Ticks() / TimeSpan::TicksPerMillisecond);
        AppendLines(text, node.Children, pretty);
    }
}

}  // namespace

std::string PerformanceTree::ID() const {
    return std::to_string(gettid());
}

int32_t PerformanceTree::Depth() const {
    const std::lock_guard lock(mutex);
    return static_cast<int32_t>(currentPrefix.size());
}

void PerformanceTree::StartSegment(const std::string& name) {
    if (!enabled) return;
    const std::lock_guard lock(mutex);
    currentPrefix.push_back(name);
    // Entering the same path again replaces its node, so the report shows the last run and not a
    // sum.
    if (!sections.UpdateWord(currentPrefix, PerformanceNode{name})) sections.Add(currentPrefix, PerformanceNode{name});
}

void PerformanceTree::EndSegment() {
    if (!enabled) return;
    const std::lock_guard lock(mutex);
    if (currentPrefix.empty()) throw InvalidOperationException("No section is open.");
    PerformanceNode node = sections[currentPrefix];
    node.Stop();
    sections.UpdateWord(currentPrefix, node);
    currentPrefix.pop_back();
}

void PerformanceTree::Clear() {
    const std::lock_guard lock(mutex);
    currentPrefix.clear();
    sections.Clear();
}

std::vector<PerformanceReportNode> PerformanceTree::GetReport(int64_t minDurationMs) const {
    const std::lock_guard lock(mutex);
    return ReportChildren(sections.Root(), minDurationMs);
}

std::string PerformanceTree::GetVisualReport(bool pretty, int64_t minDurationMs) const {
    std::string text;
    AppendLines(text, GetReport(minDurationMs), pretty);
    return text;
}

PerformanceMonitor::Guard::Guard(Ref<IPerformanceMonitor> target, const std::string& name)
    : monitor(std::move(target)) {
    // If this throws, the destructor does not run, so a section that failed to open is not closed.
    monitor->StartSegment(name);
}

PerformanceMonitor::Guard::~Guard() {
    // EndSegment throws when no section is open, for instance after Clear, and an exception must
    // not leave a destructor.
    if (monitor) Diagnostics::RunGuarded([this] { monitor->EndSegment(); }, "Could not close a timed section");
}

Ref<IPerformanceMonitor> PerformanceMonitor::Monitor() {
    const std::lock_guard lock(monitorMutex);
    if (!processMonitor) processMonitor = Make<PerformanceTree>();
    return processMonitor;
}

void PerformanceMonitor::SetMonitor(Ref<IPerformanceMonitor> monitor) {
    const std::lock_guard lock(monitorMutex);
    // The parameter now holds the old monitor, which is released after the mutex. Passing null
    // makes the next Monitor call build a new tree.
    std::swap(processMonitor, monitor);
}

PerformanceMonitor::Guard PerformanceMonitor::Start(std::string_view nameSuffix, LogSite site) {
    return Start(Monitor(), nameSuffix, site);
}

PerformanceMonitor::Guard PerformanceMonitor::Start(const Ref<IPerformanceMonitor>& monitor,
                                                    std::string_view nameSuffix, LogSite site) {
    const std::string name = Log::GetHeader(site.Member, site.File, nameSuffix);
    try {
        return Guard(monitor, name);
    } catch (const std::exception& error) {
        Log::Error(error, Format("Error during PerformanceMonitor.Start for monitor {0} '{1}'!",
                                 monitor ? monitor->ID() : "", name));
        // The section is timed on the process's monitor instead; a failure here reaches the
        // caller.
        return Guard(Monitor(), name);
    }
}

}  // namespace Quorvel
