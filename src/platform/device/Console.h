// The engine's console: the lines that the engine, the platform and the program write, on standard error, and a
// callback that hears each of them on the writing thread. Any thread may call.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::Console {

enum class LineType { Error, Assert, Warning, Log, Exception };

/// Hears every line, on the thread that wrote it, with the writer's stack trace where there is one.
using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LineType type)>;

void Write(LineType type, std::string_view message, std::string_view stackTrace = {});
inline void Log(std::string_view message) {
    Write(LineType::Log, message);
}
inline void Warning(std::string_view message) {
    Write(LineType::Warning, message);
}
inline void Error(std::string_view message) {
    Write(LineType::Error, message);
}
void LogException(const std::exception_ptr& error);
/// A formatted write with no arguments: "{{" and "}}" stand for single braces.
void WriteFormat(LineType type, std::string_view format);

/// Returns an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);

/// Whether lines also go to standard error; on by default, off in tests that count them.
void SetEcho(bool echo);
/// Whether plain log lines are among them; warnings, errors and exceptions always are. On by default: the game and the
/// scripted player turn it off, and keep the whole story in the player log.
void SetEchoLogs(bool echo);
/// Lines that begin with one of these are not echoed, as those that the program shows on standard error in its own way;
/// the listeners still hear them. None by default.
void SkipEchoOfLinesBeginningWith(std::vector<std::string> prefixes);

}  // namespace Quorvel::Console
