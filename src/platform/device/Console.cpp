#include "platform/device/Console.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/FewCharacters.h"

namespace Quorvel::Console {
namespace {

using Listeners = std::vector<std::pair<int, Listener>>;

struct State {
    std::mutex mutex;
    /// Replaced whole when a listener comes or goes, never changed in place: a line being written holds the list that
    /// stood when it began, even while one of its listeners adds or removes another.
    std::shared_ptr<const Listeners> listeners = std::make_shared<const Listeners>();
    int lastId = 0;
    std::atomic<bool> echo = true;
    std::atomic<bool> echoLogs = true;
    std::vector<std::string> unechoedPrefixes;
};

State& Shared() {
    static auto& state = *new State;
    return state;
}

constexpr const char* Labels[] = {"error", "assert", "warning", "log", "exception"};

/// A line's text as its listeners take it, in strings that each thread keeps from line to line. A listener may write a
/// line of its own: each depth of writing has its strings, and past the deepest kept, the line has new ones.
struct Line {
    std::string text;
    std::string trace;
};
constexpr size_t KeptDepths = 4;
thread_local std::array<Line, KeptDepths> keptLines;
thread_local size_t writingDepth = 0;

bool IsEchoed(State& state, LineType type, std::string_view message) {
    if (!state.echo || (type == LineType::Log && !state.echoLogs)) return false;
    const std::lock_guard lock(state.mutex);
    return std::ranges::none_of(state.unechoedPrefixes,
                                [&](const std::string& prefix) { return message.starts_with(prefix); });
}

}  // namespace

void Write(LineType type, std::string_view message, std::string_view stackTrace) {
    State& state = Shared();
    if (IsEchoed(state, type, message)) {
        std::fprintf(stderr, "[%s] %.*s\n", Labels[static_cast<int>(type)], static_cast<int>(message.size()),
                     message.data());
    }
    std::shared_ptr<const Listeners> listeners;
    {
        const std::lock_guard lock(state.mutex);
        listeners = state.listeners;
    }
    if (listeners->empty()) return;
    Line fresh;
    Line& line = writingDepth < KeptDepths ? keptLines[writingDepth] : fresh;
    line.text.assign(message);
    line.trace.assign(stackTrace);
    ++writingDepth;
    for (const auto& [id, listener] : *listeners) {
        try {
            listener(line.text, line.trace, type);
        } catch (...) {
            // A listener that fails must not silence the others, nor the writer.
        }
    }
    --writingDepth;
}

void LogException(const std::exception_ptr& error) {
    if (error) Write(LineType::Exception, DescribeError(error));
}

void WriteFormat(LineType type, std::string_view format) {
    // Kept with its room by the thread: the write copies it before any listener can write again.
    thread_local std::string text;
    // One huge line does not pin its room.
    if (text.capacity() > 1 << 20) std::string().swap(text);
    text.clear();
    // A doubled brace stands for one; the runs between braces go in whole.
    FewCharacters braces(format, "{}");
    for (size_t position = 0; position < format.size();) {
        const size_t brace = braces.Next(position);
        text.append(format.substr(position, brace - position));
        if (brace == format.size()) break;
        text += format[brace];
        const bool doubled = brace + 1 < format.size() && format[brace + 1] == format[brace];
        position = brace + (doubled ? 2 : 1);
    }
    Write(type, text);
}

int AddListener(Listener listener) {
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    auto listeners = std::make_shared<Listeners>(*state.listeners);
    listeners->emplace_back(++state.lastId, std::move(listener));
    state.listeners = std::move(listeners);
    return state.lastId;
}

void RemoveListener(int id) {
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    const auto matches = [id](const auto& entry) { return entry.first == id; };
    if (std::ranges::none_of(*state.listeners, matches)) return;
    auto listeners = std::make_shared<Listeners>(*state.listeners);
    std::erase_if(*listeners, matches);
    state.listeners = std::move(listeners);
}

void SetEcho(bool echo) {
    Shared().echo = echo;
}

void SetEchoLogs(bool echo) {
    Shared().echoLogs = echo;
}

void SkipEchoOfLinesBeginningWith(std::vector<std::string> prefixes) {
    const std::lock_guard lock(Shared().mutex);
    Shared().unechoedPrefixes = std::move(prefixes);
}

}  // namespace Quorvel::Console
