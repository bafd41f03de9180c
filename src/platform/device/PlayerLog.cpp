#include "platform/device/PlayerLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/device/Console.h"
#include "runtime/FolderLock.h"
#include "runtime/Scheduler.h"

namespace Quorvel::PlayerLog {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* Labels[] = {"error", "assert", "warning", "log", "exception"};
/// A crash loses at most this much of the plain lines; warnings and errors are written out at once. The plain lines
/// are written out on the pool, so that the disk, which another program may keep busy, holds up no frame.
constexpr auto FlushEvery = std::chrono::seconds(1);

struct Log {
    std::mutex mutex;
    std::FILE* file = nullptr;
    fs::path folder;
    int64_t written = 0;
    int64_t maxBytes = MaxBytes;
    Clock::time_point flushed;
    /// The lines not yet handed to the file, and whether the pool is to write them out.
    std::string pending;
    bool writeOutPosted = false;
    int listener = 0;
    std::vector<std::string> skippedPrefixes;
    std::vector<std::string> skippedWrittenPrefixes;
};

Log& Shared() {
    static auto& log = *new Log;
    return log;
}

/// The current log becomes the previous one, and a new one begins. The lock is held.
bool Begin(Log& log) {
    std::error_code ignored;
    fs::rename(log.folder / FileName, log.folder / PreviousFileName, ignored);
    // Opened without waiting, so that a pipe that nobody reads, left where the log goes, holds up no start: the game
    // then goes on without a log.
    const int file = open((log.folder / FileName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    log.file = file < 0 ? nullptr : fdopen(file, "w");
    if (file >= 0 && !log.file) close(file);
    log.written = 0;
    log.flushed = Clock::now();
    return log.file != nullptr;
}

/// The local time to the millisecond, as "2025-01-06 12:00:00.250".
void AppendStamp(std::string& line) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    const int fraction = std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
    line.append(text, length + static_cast<size_t>(std::max(fraction, 0)));
}

/// Hands the pending lines to the file and flushes it. The lock is held.
void WriteOut(Log& log) {
    log.flushed = Clock::now();
    if (!log.file || log.pending.empty()) return;
    log.written += static_cast<int64_t>(std::fwrite(log.pending.data(), 1, log.pending.size(), log.file));
    log.pending.clear();
    std::fflush(log.file);
}

void WriteOutOnPool() {
    Log& log = Shared();
    const std::lock_guard lock(log.mutex);
    log.writeOutPosted = false;
    WriteOut(log);
}

void Append(std::string_view label, std::string_view message, std::string_view stackTrace, bool flush) {
    Log& log = Shared();
    bool post = false;
    {
        const std::lock_guard lock(log.mutex);
        if (!log.file) return;
        if (log.written + static_cast<int64_t>(log.pending.size()) >= log.maxBytes) {
            WriteOut(log);
            std::fclose(log.file);
            if (!Begin(log)) return;
        }
        // Written into the pending text itself, which keeps its room from one writing out to the next.
        AppendStamp(log.pending);
        log.pending.append(" [").append(label).append("] ").append(message).append("\n");
        if (!stackTrace.empty()) {
            log.pending += stackTrace;
            if (!stackTrace.ends_with('\n')) log.pending += '\n';
        }
        if (flush) return WriteOut(log);
        post = !log.writeOutPosted && Clock::now() - log.flushed >= FlushEvery;
        log.writeOutPosted = log.writeOutPosted || post;
    }
    // Outside the lock: the pool may log as it takes the job.
    if (post) ThreadPool::Post(&WriteOutOnPool);
}

bool BeginsWithAny(std::string_view message, const std::vector<std::string> Log::* prefixes) {
    Log& log = Shared();
    const std::lock_guard lock(log.mutex);
    return std::ranges::any_of(log.*prefixes, [&](const std::string& prefix) { return message.starts_with(prefix); });
}

void Hear(const std::string& message, const std::string& stackTrace, Console::LineType type) {
    if (BeginsWithAny(message, &Log::skippedPrefixes)) return;
    const bool plain = type == Console::LineType::Log;
    Append(Labels[static_cast<int>(type)], message, plain ? std::string_view{} : stackTrace, !plain);
}

}  // namespace

bool Open(const fs::path& dataFolder, int64_t maxBytes) {
    Close();
    if (FolderLock::IsClaimedElsewhere(dataFolder.string())) return false;
    Log& log = Shared();
    {
        const std::lock_guard lock(log.mutex);
        std::error_code failed;
        log.folder = dataFolder / FolderName;
        fs::create_directories(log.folder, failed);
        log.maxBytes = maxBytes;
        if (failed || !Begin(log)) return false;
    }
    log.listener = Console::AddListener(&Hear);
    return true;
}

void Write(std::string_view label, std::string_view message) {
    if (BeginsWithAny(message, &Log::skippedWrittenPrefixes)) return;
    Append(label, message, {}, label != "info");
}

void SkipConsoleLinesBeginningWith(std::vector<std::string> prefixes) {
    Log& log = Shared();
    const std::lock_guard lock(log.mutex);
    log.skippedPrefixes = std::move(prefixes);
}

void SkipWrittenLinesBeginningWith(std::vector<std::string> prefixes) {
    Log& log = Shared();
    const std::lock_guard lock(log.mutex);
    log.skippedWrittenPrefixes = std::move(prefixes);
}

void Close() {
    Log& log = Shared();
    if (log.listener) Console::RemoveListener(std::exchange(log.listener, 0));
    const std::lock_guard lock(log.mutex);
    WriteOut(log);
    if (log.file) std::fclose(std::exchange(log.file, nullptr));
    log.skippedPrefixes.clear();
    log.skippedWrittenPrefixes.clear();
}

}  // namespace Quorvel::PlayerLog
