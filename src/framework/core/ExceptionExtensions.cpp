#include "framework/core/ExceptionExtensions.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/StackWalk.h"
#include "framework/texts/Searchers.h"

namespace Quorvel {

ParameterException::ParameterException(std::string_view argument, std::source_location site)
    : Exception(Format("Parameter '{0}' is null or empty!", argument), nullptr, site) {}

ParameterException::ParameterException(std::string_view argument, std::string_view property, std::source_location site)
    : Exception(Format("Parameter '{0}' property '{1}' is null or empty!", argument, property), nullptr, site) {}

namespace ExceptionExtensions {
namespace {

constexpr std::string_view TraceKey = "TRACE";

/// The lines that a trace drops: the frames of the task machinery and of event dispatch.
constexpr std::string_view ExcludedFramePatterns[] = {
    // As peers write them in the traces they send.
    "Quorvel.Frameworks.Messaging.DispatchContext",
    "Quorvel.Frameworks.Messaging.EventGroupQueue",
    "Quorvel.Frameworks.Messaging.EventQueue",
    "Quorvel.Frameworks.Tasks.TaskExtensions+ContinueAwaiter",
    "Quorvel.Frameworks.Tasks.TaskExtensions.ContinueAwaiter",
    "Quorvel.Frameworks.Tasks.TaskExtensions+MainThreadAwaiter",
    "Quorvel.Frameworks.Tasks.TaskExtensions.MainThreadAwaiter",
    "End of stack trace from previous location",
    // As they are named here.
    "at Quorvel::Detail::",
    "at Quorvel::MainThread::",
    "at Quorvel::ThreadPool::",
    "std::_Function_handler",
    "std::__invoke",
    "std::__n4861::coroutine_handle",
    "std::rethrow_exception",
    "std::thread::_",
    "__libc_start",
};

/// The empty placeholders that a trace cuts out of its lines.
constexpr std::string_view ExcludedSectionPatterns[] = {"[0x00000]", "in <00000000000000000000000000000000>:0"};

/// Never freed, since errors are still logged while statics are destroyed.
const IStringSearcher<None>* MakeSearcher(std::span<const std::string_view> patterns) {
    auto* searcher = new AhoCorasickStringSearcher<None>();
    for (const auto pattern : patterns) searcher->Add(pattern, {});
    return searcher;
}

const IStringSearcher<None>& ExcludedFrames() {
    static const auto* searcher = MakeSearcher(ExcludedFramePatterns);
    return *searcher;
}

const IStringSearcher<None>& ExcludedSections() {
    static const auto* searcher = MakeSearcher(ExcludedSectionPatterns);
    return *searcher;
}

/// Whether the default filter can change the single line `line` in any way but end it. A line in which no pattern
/// occurs passes whole, so that a search of each pattern on its own, a few bytes' scan, answers for the whole filter.
bool DefaultFilterMayChange(std::string_view line) {
    if (line.empty() || line.find_first_of("\r\n") != std::string_view::npos) return true;
    const auto occurs = [&](std::string_view pattern) { return line.find(pattern) != std::string_view::npos; };
    return std::ranges::any_of(ExcludedFramePatterns, occurs) || std::ranges::any_of(ExcludedSectionPatterns, occurs);
}

std::string TypeName(const std::exception& error) {
    return Detail::ShortNameOf(typeid(error));
}

/// "Channel.Send" of "void Quorvel::Channel::Send(int) const".
std::string ClassAndMethod(std::string_view signature) {
    std::string name;
    int templateDepth = 0;
    for (const char symbol : Text::Replace(signature, "(anonymous namespace)::", "")) {
        if (symbol == '(' && templateDepth == 0) break;
        if (symbol == '<') ++templateDepth;
        if (templateDepth == 0) name += symbol;
        if (symbol == '>' && templateDepth > 0) --templateDepth;
    }
    const auto scopes = Text::Split(Text::SplitAny(name, " *&").back(), "::");
    return (scopes.size() > 1 ? scopes[scopes.size() - 2] : "Unknown") + "." + scopes.back();
}

std::string MessageOf(const std::exception& error) {
    std::string text = error.what();
    if (const auto* known = dynamic_cast<const Exception*>(&error)) {
        for (const auto& [key, value] : known->Data) {
            if (!Text::EqualsIgnoreCase(key, TraceKey)) text += Format("\n{0}: {1}", key, value);
        }
    }
    return text;
}

std::string TraceOf(const std::exception& error) {
    std::string trace;
    if (const auto* known = dynamic_cast<const Exception*>(&error)) {
        const std::string* attached = known->Data.Find("trace");
        if (!attached) attached = known->Data.Find(TraceKey);
        trace = attached ? *attached : known->StackTrace();
    }
    return FilterStackTrace(Format("{0}\n{1}\n", TypeName(error), trace));
}

std::string JoinChain(const std::exception& outermost, std::string (*describe)(const std::exception&), bool html) {
    std::vector<std::string> texts;
    for (const std::exception* error = &outermost; error;) {
        texts.insert(texts.begin(), describe(*error));
        const auto* known = dynamic_cast<const Exception*>(error);
        error = known ? ErrorAs<std::exception>(known->InnerException) : nullptr;
    }
    for (size_t i = 0; texts.size() > 1 && i < texts.size(); ++i) texts[i] = Format("#{0} {1}", i + 1, texts[i]);
    const std::string text = Text::Join("\n", texts);
    return html ? Text::Replace(text, "\n", "<br/>") : text;
}

template <class Describe>
std::string OfStored(const std::exception_ptr& error, Describe describe) {
    if (!error) return {};
    if (const auto* standard = ErrorAs<std::exception>(error)) return describe(*standard);
    return describe(Exception(ErrorMessage(error), nullptr, std::source_location()));
}

/// A function that the program does not export shows as its offset, which llvm-symbolizer resolves.
std::string DescribeFrameAnew(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info)) return "at ?";
    const auto offset = static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase);
    if (!info.dli_sname) {
        const std::string_view path = info.dli_fname;
        const size_t slash = path.rfind('/');
        const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
        std::array<char, 24> digits{};
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), offset, 16);
        std::string text;
        text.reserve(3 + file.size() + 3 + static_cast<size_t>(written.ptr - digits.data()));
        text.append("at ").append(file).append("+0x").append(digits.data(), written.ptr);
        return text;
    }

    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, nullptr), std::free);
    return std::string("at ").append(readable ? readable.get() : info.dli_sname);
}

/// The frame's line as a filtered trace shows it, with its line end; empty for a frame that the filter drops.
std::string FilteredFrameAnew(const void* address) {
    std::string line = DescribeFrameAnew(address);
    if (DefaultFilterMayChange(line)) return FilterStackTrace(line);
    line += '\n';
    return line;
}

/// The filtered line of each code address, worked out once: an address stays what it is while the program runs, and
/// the same few places log again and again. Any thread may ask; the text is worked out outside the lock, and the
/// first one kept.
class FrameTexts {
public:
    FrameTexts() { known.reserve(MostExpected); }

    /// Appends the address's line to `text`.
    void AppendTo(const void* address, std::string& text) {
        {
            const std::lock_guard lock(mutex);
            const auto found = known.find(address);
            if (found != known.end()) {
                text += found->second;
                return;
            }
        }
        std::string line = FilteredFrameAnew(address);
        const std::lock_guard lock(mutex);
        text += known.emplace(address, std::move(line)).first->second;
    }

private:
    /// More places than a long session logs from, so that a new one never rehashes the table in a frame.
    static constexpr size_t MostExpected = 8192;

    std::mutex mutex;
    std::unordered_map<const void*, std::string> known;
};

FrameTexts& FilteredFrames() {
    static auto& filtered = *new FrameTexts;
    return filtered;
}

}  // namespace

std::string ToHeader(const std::exception& error) {
    const auto* known = dynamic_cast<const Exception*>(&error);
    const bool hasSite = known && known->Site.line() != 0;
    return Format("{0} [{1}]", hasSite ? ClassAndMethod(known->Site.function_name()) : "?.?", TypeName(error));
}

std::string ToMessage(const std::exception& error, bool html) {
    return JoinChain(error, MessageOf, html);
}

std::string ToTrace(const std::exception& error, bool html) {
    return JoinChain(error, TraceOf, html);
}

std::string ToHeader(const std::exception_ptr& error) {
    return OfStored(error, [](const std::exception& stored) { return ToHeader(stored); });
}

std::string ToMessage(const std::exception_ptr& error, bool html) {
    return OfStored(error, [&](const std::exception& stored) { return ToMessage(stored, html); });
}

std::string ToTrace(const std::exception_ptr& error, bool html) {
    return OfStored(error, [&](const std::exception& stored) { return ToTrace(stored, html); });
}

const Exception& IncludeTrace(const Exception& error) {
    if (error.Data.Contains(TraceKey)) return error;
    return Include(error, std::string(TraceKey), error.StackTrace() + "\n" + GetStackTrace(1));
}

std::exception_ptr Include(std::exception_ptr error, std::string name, std::string value) {
    if (const auto* known = ErrorAs(error)) Include(*known, std::move(name), std::move(value));
    return error;
}

std::exception_ptr IncludeTrace(std::exception_ptr error) {
    if (const auto* known = ErrorAs(error)) IncludeTrace(*known);
    return error;
}

[[gnu::noinline]] std::string GetStackTrace(int skipFrames) {
    return DescribeStack(CaptureStack(std::max(skipFrames, 0) + 1));
}

[[gnu::noinline]] CallStack CaptureStack(int skipFrames) {
    void* frames[64];
    const int count = WalkStack(frames, std::size(frames));
    CallStack stack;
    for (int i = std::max(skipFrames, 0) + 1; i < count; ++i) stack.Frames[stack.Count++] = frames[i];
    return stack;
}

std::string DescribeStack(const CallStack& stack) {
    std::string text;
    DescribeStack(stack, text);
    return text;
}

void DescribeStack(const CallStack& stack, std::string& text) {
    // The same few places log again and again, and mostly by the same calls: each such stack is described and
    // filtered once. The addresses themselves are the key; a program that logs from ever new stacks starts afresh.
    // A stack is looked up by its addresses as they stand, so that asking takes nothing from the heap.
    struct Frames {
        size_t operator()(const CallStack& key) const {
            return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(key.Frames.data()),
                                                                  sizeof(void*) * static_cast<size_t>(key.Count)));
        }
        bool operator()(const CallStack& left, const CallStack& right) const {
            return std::equal(left.Frames.begin(), left.Frames.begin() + left.Count, right.Frames.begin(),
                              right.Frames.begin() + right.Count);
        }
    };
    constexpr size_t MostStacksKept = 512;
    static std::mutex& mutex = *new std::mutex;
    static auto& known = *[] {
        auto* stacks = new std::unordered_map<CallStack, std::string, Frames, Frames>;
        stacks->reserve(MostStacksKept);
        return stacks;
    }();
    {
        const std::lock_guard lock(mutex);
        const auto found = known.find(stack);
        if (found != known.end()) {
            text.assign(found->second);
            return;
        }
    }
    // The filter works line by line, so a stack that differs from a known one in a few frames costs only those.
    // Put together in the caller's own room, grown once: a line of the program's own code takes some 30 bytes.
    constexpr size_t UsualLine = 48;
    text.clear();
    text.reserve(UsualLine * static_cast<size_t>(stack.Count));
    auto& frames = FilteredFrames();
    for (int i = 0; i < stack.Count; ++i) frames.AppendTo(stack.Frames[i], text);
    const std::lock_guard lock(mutex);
    if (known.size() >= MostStacksKept) known.clear();
    known.emplace(stack, text);
}

std::string FilterStackTrace(std::string_view trace, const IStringSearcher<None>* skipFrames,
                             const IStringSearcher<None>* skipSections) {
    const auto& frames = skipFrames ? *skipFrames : ExcludedFrames();
    const auto& sections = skipSections ? *skipSections : ExcludedSections();
    std::string filtered;
    for (const std::string& line : Text::SplitLines(trace)) {
        if (frames.FindFirst(line).IsValid()) continue;
        size_t position = 0;
        for (const auto& match : sections.Find(line)) {
            if (match.Index <= position) continue;
            filtered.append(line, position, match.Index - position);
            position = match.Index + match.WordLength();
        }
        filtered.append(line, position).append("\n");
    }
    return filtered;
}

}  // namespace ExceptionExtensions
}  // namespace Quorvel
