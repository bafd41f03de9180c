#include "platform/device/Console.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "runtime/Errors.h"

namespace Quorvel::Console {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::pair<int, Listener>> listeners;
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
    std::vector<std::pair<int, Listener>> listeners;
    {
        const std::lock_guard lock(state.mutex);
        listeners = state.listeners;
    }
    const std::string text(message);
    const std::string trace(stackTrace);
    for (const auto& [id, listener] : listeners) {
        try {
            listener(text, trace, type);
        } catch (...) {
            // A listener that fails must not silence the others, nor the writer.
        }
    }
}

void LogException(const std::exception_ptr& error) {
    if (error) Write(LineType::Exception, DescribeError(error));
}

void WriteFormat(LineType type, std::string_view format) {
    std::string text;
    text.reserve(format.size());
    for (size_t index = 0; index < format.size(); ++index) {
        const char character = format[index];
        text += character;
        if ((character == '{' || character == '}') && index + 1 < format.size() && format[index + 1] == character) {
            ++index;
        }
    }
    Write(type, text);
}

int AddListener(Listener listener) {
    const std::lock_guard lock(Shared().mutex);
    Shared().listeners.emplace_back(++Shared().lastId, std::move(listener));
    return Shared().lastId;
}

void RemoveListener(int id) {
    const std::lock_guard lock(Shared().mutex);
    std::erase_if(Shared().listeners, [id](const auto& entry) { return entry.first == id; });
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
