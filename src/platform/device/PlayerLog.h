// The player log: every line of the console, with its time, in a file of the data folder, as a phone keeps one for a
// player to send with a report. The terminal shows only warnings and errors; the whole story is here. Any thread may
// write; Open and Close belong to the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::PlayerLog {

/// The folder of the logs, below the data folder.
inline constexpr const char* FolderName = "logs";
inline constexpr const char* FileName = "Player.log";
/// The run before this one, or the part of this run that came before the last roll-over.
inline constexpr const char* PreviousFileName = "Player-prev.log";
/// A log that grows past this rolls over to the previous one, so the two never hold more than twice it.
inline constexpr int64_t MaxBytes = 4 * 1024 * 1024;

/// Begins the log in FOLDER/logs: the last run's log becomes the previous one. Writes nothing, and keeps no log, where
/// another copy of the game holds the folder or the folder cannot be written. Returns whether a log is kept.
bool Open(const std::filesystem::path& dataFolder, int64_t maxBytes = MaxBytes);
/// A line that did not come through the console, such as the runtime's own reports, under its label.
void Write(std::string_view label, std::string_view message);
/// Console lines that begin with one of these also reach the log through Write, as a log that writes its records to the
/// console and reports them to the runtime does; they are not written a second time. Until the log is closed.
void SkipConsoleLinesBeginningWith(std::vector<std::string> prefixes);
/// The other way round: lines given to Write that begin with one of these are console lines that a log took in and
/// reported again, and the log holds them already. Until the log is closed.
void SkipWrittenLinesBeginningWith(std::vector<std::string> prefixes);
/// Writes out what is buffered and stops listening.
void Close();

}  // namespace Quorvel::PlayerLog
