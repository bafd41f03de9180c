// Builds each record and decides where it goes: to the runtime's sink, the start-up buffer or the running pipeline.
#include "framework/logging/Log.h"

#include <array>
#include <atomic>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "framework/core/ApplicationManager.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/Principal.h"
#include "framework/core/TimeExtensions.h"
#include "framework/logging/DiagnosticsCollector.h"
#include "framework/logging/ILogUserTexts.h"
#include "framework/logging/LogWriter.h"
#include "runtime/Diagnostics.h"
#include "runtime/Event.h"
#include "runtime/Format.h"
#include "runtime/Guards.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace {

constexpr std::string_view Sender = "Quorvel.Frameworks.Diagnostics.Log";
constexpr size_t BufferLimit = 100;

struct LogState {
    std::mutex Mutex;
    Ref<DiagnosticsCollector> Manager;
    /// What a starting application wrote before its pipeline existed.
    std::vector<Ref<LogMessage>> PreInitMessages;
    bool StartFailed = false;
    Diagnostics::Sink PreviousSink;
    Event<Ref<LogMessage>> MessageReceived;
};

/// Never destroyed, as destructors of other statics may log.
LogState& State() {
    static auto& state = *new LogState;
    return state;
}

/// Set while a report crosses between the log and the runtime's sink, so that it does not come back.
thread_local bool isCrossing = false;

void ReportWriteFailure();

/// Writes one of the runtime's plain reports, as the pool does for the main thread.
void WriteRuntimeText(const Diagnostics::Sink& previous, const std::string& text);

/// The runtime's plain reports of the main thread, which are handed on to the sink before the log's and written into
/// the log on the pool, after the frame, in the order of their calls: a frame that opens a window reports each of its
/// steps. They are lines of the runtime's sink, not records of the log, until the log writes them; a record written
/// at once lets them go first, so that the log keeps the order of the calls.
class PoolLines {
public:
    /// A report is kept as its text, with the sink that was there before the log's, in a line of the list that keeps
    /// the room of the texts it held before: a frame that opens or closes a window reports each of its steps.
    void AddRuntimeText(Diagnostics::Sink previous, std::string_view text) {
        bool post = false;
        {
            const std::lock_guard lock(mutex);
            if (used == waiting.size()) waiting.emplace_back();
            Line& line = waiting[used++];
            line.Previous = std::move(previous);
            line.Text.assign(text);
            post = !posted;
            posted = true;
        }
        if (post) ThreadPool::Post([this] { WriteAll(); });
    }

    /// On any thread; a line that logs as it is written adds to the same round.
    void WriteAll() {
        const std::lock_guard writing(writingMutex);
        const bool outermost = !std::exchange(isWriting, true);
        const Finally done([outermost] {
            if (outermost) isWriting = false;
        });
        // A round within the round (a line that waits, pumping the pool) writes from a line of its own.
        Line nested;
        Line& line = outermost ? current : nested;
        for (;;) {
            {
                const std::lock_guard lock(mutex);
                if (first == used) {
                    // Drained: the list keeps its lines, and each line the room of its text, for the next round.
                    first = used = 0;
                    posted = false;
                    return;
                }
                // The line written and the one in the list trade places, rooms and all.
                std::swap(line, waiting[first++]);
            }
            try {
                WriteRuntimeText(line.Previous, line.Text);
            } catch (const std::exception&) {
                ReportWriteFailure();
            }
        }
    }

    bool IsEmpty() const {
        const std::lock_guard lock(mutex);
        return first == used;
    }

    /// Set on the thread that writes the waiting lines while it does.
    static thread_local bool isWriting;

private:
    struct Line {
        Diagnostics::Sink Previous;
        std::string Text;
    };

    mutable std::mutex mutex;
    /// The lines before `used` wait, taken from `first` on; both go back to 0 once all are taken.
    std::vector<Line> waiting;
    size_t first = 0;
    size_t used = 0;
    bool posted = false;
    std::recursive_mutex writingMutex;
    /// The line that the outermost round writes, under `writingMutex`.
    Line current;
};

thread_local bool PoolLines::isWriting = false;

/// Never destroyed, as the pool may still hold its round.
PoolLines& Lines() {
    static auto& lines = *new PoolLines;
    return lines;
}

/// The lines waiting for the pool go first, so that the log keeps the order of the calls.
void WriteWaitingLines() {
    if (!PoolLines::isWriting && !Lines().IsEmpty()) Lines().WriteAll();
}

Ref<DiagnosticsOptions> RunningOptions() {
    const std::lock_guard lock(State().Mutex);
    return State().Manager ? State().Manager->Options() : nullptr;
}

void RunReportingFailure(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception&) {
        ApplicationManager::WriteUnhandledException(Sender, std::current_exception());
    }
}

/// Runs the action unless this thread is already inside one with the same flag.
void RunOutermost(bool& isInside, const std::function<void()>& action) {
    if (std::exchange(isInside, true)) return;
    const Finally leave([&] { isInside = false; });
    action();
}

void ReportToRuntime(const LogMessage& record) {
    // A report that crosses already does not cross again, so the text that this thread keeps, with its room, is free.
    if (isCrossing) return;
    thread_local std::string text;
    text.assign(record.HeaderText()).append(": ").append(record.MessageText());
    if (!record.TraceText().empty()) text.append("\n").append(record.TraceText());
    RunOutermost(isCrossing, [&] {
        if (record.Type() == LogMessageType::Error) return Diagnostics::Error(text);
        if (record.Type() == LogMessageType::Warning) return Diagnostics::Warning(text);
        Diagnostics::Info(text);
    });
}

/// The runtime's sink while the pipeline runs. A sink that was there before still sees everything. A plain report of
/// the main thread goes to both on the pool: a frame that opens a window reports its steps.
void ForwardFromRuntime(Diagnostics::Severity severity, std::string_view message) {
    std::unique_lock lock(State().Mutex);
    const Diagnostics::Sink previous = State().PreviousSink;
    const bool isRunning = State().Manager != nullptr;
    lock.unlock();
    if (isRunning && !isCrossing && severity == Diagnostics::Severity::Info && MainThread::IsCurrent()) {
        Lines().AddRuntimeText(previous, message);
        return;
    }
    if (!isCrossing) WriteWaitingLines();
    if (previous) previous(severity, message);
    if (!isRunning) {
        if (!previous) std::fprintf(stderr, "%s\n", std::string(message).c_str());
        return;
    }
    constexpr LogMessageType Types[] = {LogMessageType::Trace, LogMessageType::Warning, LogMessageType::Error};
    RunOutermost(isCrossing, [&] { Log::Write(Types[static_cast<size_t>(severity)], "Runtime", message); });
}

void WriteRuntimeText(const Diagnostics::Sink& previous, const std::string& text) {
    if (previous) previous(Diagnostics::Severity::Info, text);
    RunOutermost(isCrossing, [&] { Log::Write(LogMessageType::Trace, "Runtime", text); });
}

void AddError(LogMessage::Values& values, const std::exception& error) {
    values.Header += (values.Header.empty() ? "" : "-") + ExceptionExtensions::ToHeader(error);
    values.Message += (values.Message.empty() ? "" : "\n") + ExceptionExtensions::ToMessage(error);
    values.Trace = ExceptionExtensions::ToTrace(error);
}

bool WantsStackTrace(LogMessageType type, LogWriteOptions options) {
    if (HasFlag(options, LogWriteOptions::ForceIncludeStackTrace)) return true;
    const auto running = RunningOptions();
    return running && running->TracesStackFor(type);
}

/// The context's own way to its texts, if it has one. A cast across the context's virtual bases searches them all, so
/// the answer for the context met last is kept: an object at the same place and of the same class has it at the same
/// place too.
const ILogUserTexts* UserTextsOf(const IContext& user) {
    struct Known {
        const IContext* Context = nullptr;
        const std::type_info* Type = nullptr;
        const ILogUserTexts* Texts = nullptr;
    };
    thread_local Known known;
    const std::type_info& type = typeid(user);
    if (known.Context != &user || !known.Type || *known.Type != type) {
        known = {&user, &type, dynamic_cast<const ILogUserTexts*>(&user)};
    }
    return known.Texts;
}

void AddUser(LogMessage::Values& values, const IContext& user) {
    if (ApplicationManager::IsServer()) {
        values.Message += (values.Message.empty() ? "" : "\n\n") + user.ToString(values.Type != LogMessageType::Trace);
    }
    values.UserId = user.UserId();
    if (const auto* texts = UserTextsOf(user)) {
        texts->CopyLogTexts(values.Vendor, values.Session, values.Country, values.Component);
        return;
    }
    values.Vendor = user.Vendor();
    values.Session = user.SessionShortId();
    values.Country = user.Country();
    values.Component = user.ClientVersion();
}

void AddGameUser(LogMessage::Values& values) {
    // The game context may itself log while it is made or read.
    thread_local bool isAsking = false;
    RunOutermost(isAsking, [&] {
        if (const auto game = InstanceProvider::TryGet<IGameContext>()) AddUser(values, *game);
    });
}

void RaiseReceived(const Ref<LogMessage>& record) {
    // A callback that logs would otherwise be called for its own record without end.
    thread_local bool isRaising = false;
    RunOutermost(isRaising, [&] { RunReportingFailure([&] { State().MessageReceived(record); }); });
}

void Deliver(const Ref<LogMessage>& record) {
    const bool hasApplication = ApplicationManager::Main() != nullptr;
    std::unique_lock lock(State().Mutex);
    const auto manager = State().Manager;
    auto& buffer = State().PreInitMessages;
    if (manager || !hasApplication || State().StartFailed) {
        lock.unlock();
        if (manager) manager->Add(record);
        return ReportToRuntime(*record);
    }
    if (buffer.size() > BufferLimit) {
        throw InvalidOperationException(
            "There have been more than 100 log messages before a manager has been created!\nMessages:\n" +
            JoinValues("\n", buffer));
    }
    buffer.push_back(record);
}

void ReportWriteFailure() {
    // An unhandled-error handler that logs must not fail in here again and again.
    thread_local bool isReporting = false;
    RunOutermost(isReporting, [] { ApplicationManager::WriteUnhandledException(Sender, std::current_exception()); });
}

/// The records that this thread made, for it to make again once no one else holds them: the pipeline lets a record go
/// after its next round, a listener mostly at once. Each keeps the room of its texts, so that the lines of a frame,
/// as a pause's with its stack, take nothing from the heap.
class KeptRecords {
public:
    Ref<LogMessage> Take(const LogMessage::Values& values) {
        for (size_t looked = 0; looked < records.size(); ++looked) {
            const Ref<LogMessage>& record = records[next];
            next = (next + 1) % records.size();
            if (record->ReferenceCount() != 1) continue;
            // The last one who let it go did so on any thread: what it did with the record comes before the refill.
            std::atomic_thread_fence(std::memory_order_acquire);
            record->Refill(values);
            return record;
        }
        auto made = Make<LogMessage>(values);
        made->KeepTraceRoom(TraceRoom);
        if (records.size() < MostKept) records.push_back(made);
        return made;
    }

private:
    /// A pause's line carries its call stack, some two thousand characters deep in the battle: any record of the
    /// thread may come to hold one, and none grows for it in a frame.
    static constexpr size_t TraceRoom = 4096;
    /// About the lines of two rounds of the pipeline, as the frames around a level-up write them.
    static constexpr size_t MostKept = 64;

    std::vector<Ref<LogMessage>> records;
    size_t next = 0;
};

/// Makes the record of values whose trace is set, tells the listeners of it on this thread, and delivers it.
void Finish(LogMessage::Values& values, const IContext* context, LogWriteOptions options) {
    if (context) {
        AddUser(values, *context);
    } else {
        AddGameUser(values);
    }
    thread_local KeptRecords kept;
    const auto record = kept.Take(values);
    if (!HasFlag(options, LogWriteOptions::SkipMessageReceivedCallback)) RaiseReceived(record);
    Deliver(record);
}

/// The values that a write gathers, kept by the thread with the room of their texts. A write within a write (a
/// listener or a runtime line that logs) gathers in the next; deeper than those kept, in values of its own.
class Gathering {
public:
    Gathering() : values(depth < KeptDepths ? kept[depth] : own) { ++depth; }
    ~Gathering() { --depth; }
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;

    LogMessage::Values& Values() { return values; }

private:
    static constexpr int KeptDepths = 4;
    static thread_local std::array<LogMessage::Values, KeptDepths> kept;
    static thread_local int depth;

    LogMessage::Values own;
    LogMessage::Values& values;
};

thread_local std::array<LogMessage::Values, Gathering::KeptDepths> Gathering::kept;
thread_local int Gathering::depth = 0;

}  // namespace

void Log::Write(LogMessageType type, std::string header, std::string_view message, std::string_view trace,
                LoggedError error, LogExtras extras) {
    LogWriter::Write(type, header, message, trace, error, extras);
}

void LogWriter::Write(LogMessageType type, std::string_view header, std::string_view message, std::string_view trace,
                      LoggedError error, LogExtras extras) {
    try {
        Gathering gathering;
        LogMessage::Values& values = gathering.Values();
        const std::string name = ApplicationManager::Name();
        values.UserId = 0;
        values.Vendor.clear();
        values.Session.clear();
        values.Country.clear();
        values.Platform.assign(name);
        values.Type = type;
        values.IP.clear();
        values.Header.assign(header);
        values.Message.assign(message);
        values.Trace.assign(trace);
        values.Component.clear();
        values.Server.assign(name);
        if (error.Error) AddError(values, *error.Error);
        WriteWaitingLines();
        // A stack taken here comes filtered already. It begins where the stack that GetStackTrace(2) would take here
        // begins: at the caller of the member that the caller called.
        if (values.Trace.empty() && WantsStackTrace(type, extras.Options)) {
            ExceptionExtensions::DescribeStack(ExceptionExtensions::CaptureStack(2), values.Trace);
        } else if (!values.Trace.empty()) {
            values.Trace = ExceptionExtensions::FilterStackTrace(values.Trace);
        }
        Finish(values, extras.Context, extras.Options);
    } catch (const std::exception&) {
        ReportWriteFailure();
    }
}

bool Log::IsEnabled(std::string_view section) {
    const auto options = RunningOptions();
    return options && options->SectionExists(section);
}

void Log::SetOptions(const std::optional<std::vector<std::string>>& includeSections) {
    const auto options = RunningOptions();
    if (options && includeSections) options->Update(*includeSections);
}

bool Log::IsLimitedDuration(DateTime start) {
    const auto options = RunningOptions();
    return DateTimeExtensions::IsOver(start, options ? options->DurationThreshold() : TimeSpan::FromSeconds(1));
}

bool Log::IsLimitedDuration(TimeSpan duration) {
    const auto options = RunningOptions();
    return options && options->DurationThreshold() <= duration;
}

Event<Ref<LogMessage>>& Log::OnMessageReceived() {
    return State().MessageReceived;
}

std::string Log::GetState(std::string_view format) {
    const std::lock_guard lock(State().Mutex);
    return State().Manager ? State().Manager->GetState(format) : "";
}

void Log::Create(const std::vector<Ref<ILogProcessor>>& processors, Ref<DiagnosticsOptions> options) {
    if (RunningOptions()) Destroy();
    Ref<DiagnosticsCollector> started;
    RunReportingFailure([&] {
        const auto collector = Make<DiagnosticsCollector>(options, processors);
        collector->Start();
        started = collector;
    });

    std::unique_lock lock(State().Mutex);
    State().StartFailed = !started;
    if (!started) return;
    State().Manager = started;
    State().PreviousSink = Diagnostics::SetSink(ForwardFromRuntime);
    const auto waiting = std::exchange(State().PreInitMessages, {});
    for (const auto& record : waiting) started->Add(record);
    lock.unlock();
    for (const auto& record : waiting) ReportToRuntime(*record);
}

void Log::Destroy() {
    WriteWaitingLines();
    std::unique_lock lock(State().Mutex);
    const auto manager = std::exchange(State().Manager, nullptr);
    const auto undelivered = std::exchange(State().PreInitMessages, {});
    State().StartFailed = false;
    if (manager) Diagnostics::SetSink(std::exchange(State().PreviousSink, nullptr));
    lock.unlock();

    // What an application wrote before its start failed usually says why.
    for (const auto& record : undelivered) ReportToRuntime(*record);
    if (manager) RunReportingFailure([&] { manager->Stop(); });
}

}  // namespace Quorvel
