// Times nested sections of code, and keeps the latest run of each in a tree:
//
//     const auto section = PerformanceMonitor::Start("OnPrepare");
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "framework/logging/Log.h"
#include "framework/texts/Trie.h"
#include "runtime/Scheduler.h"

namespace Quorvel {

struct PerformanceReportNode {
    /// Drops the fraction of a millisecond, also when writing.
    void OnSerialize(auto& serializer) {
        int64_t milliseconds = Duration.Ticks() / TimeSpan::TicksPerMillisecond;
        serializer.String("name", Name);
        serializer.Int64("ms", milliseconds);
        if (!serializer.IsWriting() || !Children.empty()) serializer.List("ch", Children);
        Duration = TimeSpan::FromMilliseconds(static_cast<double>(milliseconds));
    }

    std::string Name;
    TimeSpan Duration;
    /// 1 at the top.
    int32_t Depth = -1;
    std::vector<PerformanceReportNode> Children;
};

class IPerformanceMonitor : public virtual Object {
public:
    static constexpr int64_t MIN_REPORT_DURATION_MS = 20;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual std::string ID() const = 0;
    /// How many sections are open.
    virtual int32_t Depth() const = 0;

    virtual void StartSegment(const std::string& name) = 0;
    /// Closes the innermost section; throws InvalidOperationException when none is open.
    virtual void EndSegment() = 0;
    virtual void Clear() = 0;

    /// Every top-level section, and beneath it those that took at least `minDurationMs`.
    virtual std::vector<PerformanceReportNode> GetReport(int64_t minDurationMs = MIN_REPORT_DURATION_MS) const = 0;
    /// A line for each section; `pretty` lines the milliseconds up in column 80.
    virtual std::string GetVisualReport(bool pretty = false, int64_t minDurationMs = MIN_REPORT_DURATION_MS) const = 0;
};

/// One level of the tree: a section and the time it has taken since it began.
struct PerformanceNode {
    void Stop() { Sw.Stop(); }

    std::string Name;
    Stopwatch Sw = Stopwatch::StartNew();
};

/// Any thread may use it, but the nesting means something only for one flow at a time.
class PerformanceTree : public IPerformanceMonitor {
public:
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    /// The calling thread's id.
    std::string ID() const override;
    int32_t Depth() const override;

    void StartSegment(const std::string& name) override;
    void EndSegment() override;
    void Clear() override;

    std::vector<PerformanceReportNode> GetReport(int64_t minDurationMs = MIN_REPORT_DURATION_MS) const override;
    std::string GetVisualReport(bool pretty = false, int64_t minDurationMs = MIN_REPORT_DURATION_MS) const override;

private:
    std::atomic<bool> enabled{true};
    mutable std::mutex mutex;
    Trie<std::string, PerformanceNode> sections;
    /// The names of the open sections, outermost first.
    std::vector<std::string> currentPrefix;
};

class PerformanceMonitor {
public:
    /// Keeps a section open.
    class [[nodiscard]] Guard {
    public:
        Guard(Ref<IPerformanceMonitor> target, const std::string& name);
        Guard(Guard&&) noexcept = default;
        ~Guard();

    private:
        Ref<IPerformanceMonitor> monitor;
    };

    /// The process's monitor: a PerformanceTree unless another was set.
    static Ref<IPerformanceMonitor> Monitor();
    static void SetMonitor(Ref<IPerformanceMonitor> monitor);

    /// The section is named like a log record's header: "File::Member.suffix".
    static Guard Start(std::string_view nameSuffix = {}, LogSite site = LogSite::Current());
    /// If that monitor fails, this is logged and the process's monitor used.
    static Guard Start(const Ref<IPerformanceMonitor>& monitor, std::string_view nameSuffix = {},
                       LogSite site = LogSite::Current());
};

}  // namespace Quorvel
