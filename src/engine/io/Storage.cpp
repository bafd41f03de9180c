/*
 * Maps section names to scrambled files and runs the blocking reads and writes on the thread pool.
 * The text calls take the semaphore and go through the internal coroutines to ReadWhole or
 * WriteWhole, which check the folder and apply the scrambling; the byte calls reach those two
 * directly, without the semaphore. A path is worked out before its file work goes to the pool, so
 * a ChangeSubfolder after that doesn't redirect it.
 */
#include "engine/io/Storage.h"

#include <filesystem>

#include "framework/core/CryptoHelper.h"
#include "framework/logging/Log.h"
#include "runtime/AsyncLock.h"
#include "runtime/Files.h"
#include "runtime/FolderLock.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view TypeName = "Quorvel.Frameworks.Engine.IO.Storage";

/// The process-wide lock of the text operations and removals.
AsyncSemaphore& Semaphore() {
    // Allocated once and not deleted, so it stays valid for tasks that are still running while
    // static objects are destroyed at exit.
    static auto& semaphore = *new AsyncSemaphore(1);
    return semaphore;
}

constexpr LogSite Site(const char* member) {
    return {member, "Storage"};
}

/// Malformed sequences read as U+FFFD.
std::string DecodeUtf8(std::string_view bytes) {
    // Valid text is copied as it is; only malformed input pays for the loop below, where
    // NextCodePoint moves the position on.
    if (Text::IsValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    text.reserve(bytes.size());
    for (size_t position = 0; position < bytes.size();)
        Text::AppendCodePoint(text, Text::NextCodePoint(bytes, position));
    return text;
}

// Nothing on the read or write path makes folders: a section "a/b" needs the folder "a" to exist
// already. With the error_code overload a path that can't be examined counts as no folder, so
// callers see one exception type instead of a filesystem_error.
void RequireFolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw DirectoryNotFoundException(Format("Could not find a part of the path '{0}'.", path));
    }
}

int64_t ElapsedMs(const Stopwatch& stopwatch) {
    return static_cast<int64_t>(stopwatch.Elapsed().TotalMilliseconds());
}

}  // namespace

Storage::Storage(std::string rootFolder)
    : originalPersistentDataPath(std::move(rootFolder)), persistentDataPath(originalPersistentDataPath) {}

Storage::Storage(std::string rootFolder, const std::string& subfolder) : Storage(std::move(rootFolder)) {
    ChangeSubfolder(subfolder);
}

void Storage::ChangeSubfolder(const std::string& name) {
    subfolder = name;
    // With the root "/data", changing to "u1" and then to "u2" gives "/data/u2", not
    // "/data/u1/u2". PathOf("profile") is then "/data/u2/profile.dat".
    persistentDataPath = originalPersistentDataPath + "/" + name;
    // In a folder that another copy of the game holds, nothing is made; every write there is refused as well.
    if (!FolderLock::IsClaimedElsewhere(persistentDataPath)) fs::create_directories(persistentDataPath);
}

std::string Storage::PathOf(const std::string& section) const {
    return persistentDataPath + "/" + section + "." + std::string(FILE_EXTENSION);
}

// Works in place over the whole span. Reading and writing both use KEY, so files written under one
// key can't be read after it changes. The length is passed as an int, which bounds a section to
// 2147483647 bytes.
void Storage::Scramble(std::span<uint8_t> bytes) {
    CryptoHelper::Encode(KEY, bytes, 0, static_cast<int>(bytes.size()));
}

ByteArray Storage::ReadWhole(const std::string& path) {
    // Checked before the read, so that a missing folder fails instead of passing for an empty
    // section.
    RequireFolderOf(path);
    std::optional<std::string> content = Files::TryRead(path);
    if (!content) {
        // A missing section reads as empty, and from now on it exists.
        Files::Write(path, {});
        content.emplace();
    }
    ByteArray bytes(content->begin(), content->end());
    Scramble(bytes);
    return bytes;
}

// The bytes come by value, so the scrambling changes only this copy and the caller's data stays
// readable.
void Storage::WriteWhole(const std::string& path, ByteArray bytes) {
    RequireFolderOf(path);
    Scramble(bytes);
    Files::Write(path, std::string(bytes.begin(), bytes.end()));
}

bool Storage::ContainsSection(const std::string& section) const {
    return Files::Exists(PathOf(section));
}

// The caller must already hold the semaphore. Taking it here as well would block for good, since
// its count is 1 and the caller frees it only after this task ends.
Task<std::string> Storage::LoadInternalAsync(std::string section) {
    const Stopwatch stopwatch = Stopwatch::StartNew();
    const std::string path = PathOf(section);
    const ByteArray bytes = co_await ThreadPool::Run([path] { return ReadWhole(path); });
    std::string text = DecodeUtf8(AsText(bytes));
    if (Log::IsDebugEnabled()) {
        Log::Debug(Format("{0}.LoadDataAsync({1}) done in {2}ms!", TypeName, section, ElapsedMs(stopwatch)), {}, {},
                   Site("LoadInternalAsync"));
    }
    co_return text;
}

// Needs the semaphore held by the caller, as LoadInternalAsync does. The result is true whenever
// the write returns; a failure leaves as an exception, never as false.
Task<bool> Storage::SaveInternalAsync(std::string section, std::string text) {
    const Stopwatch stopwatch = Stopwatch::StartNew();
    const std::string path = PathOf(section);
    co_await ThreadPool::Run([path, bytes = ToByteArray(text)] { WriteWhole(path, bytes); });
    if (Log::IsDebugEnabled()) {
        Log::Debug(
            Format("{0}.SaveAsync({1}) done in {2}ms! Data:\r\n{3}", TypeName, section, ElapsedMs(stopwatch), text), {},
            {}, Site("SaveInternalAsync"));
    }
    co_return true;
}

Task<std::string> Storage::LoadAsync(std::string section) {
    // Held until the coroutine ends, by result or by exception, so the next operation starts only
    // after the file work and any error logging here are done.
    const auto held = co_await Semaphore().Acquire();
    try {
        co_return co_await LoadInternalAsync(std::move(section));
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, Site("LoadAsync"));
        throw;
    }
}

Task<> Storage::LoadConverted(std::string section, std::function<void(const std::string&)> convert) {
    const auto held = co_await Semaphore().Acquire();
    try {
        // The conversion finishes before this task does. The typed LoadAsync relies on that: its
        // lambda writes through a reference into its own frame, which is waiting for this task.
        convert(co_await LoadInternalAsync(std::move(section)));
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, Site("LoadAsync"));
        throw;
    }
}

Task<ByteArray> Storage::LoadBytesAsync(std::string section) {
    try {
        co_return co_await ThreadPool::Run([path = PathOf(section)] { return ReadWhole(path); });
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, Site("LoadBytesAsync"));
        throw;
    }
}

Task<bool> Storage::SaveAsync(std::string section, std::string text) {
    const auto held = co_await Semaphore().Acquire();
    try {
        co_return co_await SaveInternalAsync(std::move(section), std::move(text));
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, Site("SaveAsync"));
        throw;
    }
}

Task<bool> Storage::SaveConverted(std::string section, std::function<std::string()> convert) {
    const auto held = co_await Semaphore().Acquire();
    try {
        // convert() is evaluated before SaveInternalAsync is entered, so when it throws nothing
        // has been written and the old file stays.
        co_return co_await SaveInternalAsync(std::move(section), convert());
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, Site("SaveAsync"));
        throw;
    }
}

// Unlike SaveAsync, which logs and rethrows, this reports a failure only through its result, so
// the caller has to look at it.
Task<bool> Storage::SaveBytesAsync(std::string section, ByteArray bytes) {
    try {
        co_await ThreadPool::Run([path = PathOf(section), bytes = std::move(bytes)] { WriteWhole(path, bytes); });
        co_return true;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, Site("SaveBytesAsync"));
    }
    co_return false;
}

Task<bool> Storage::RemoveAsync(std::string section) {
    const auto held = co_await Semaphore().Acquire();
    try {
        const std::string path = PathOf(section);
        if (Log::IsDebugEnabled()) {
            const auto thread = std::hash<std::thread::id>()(std::this_thread::get_id());
            Log::Debug(Format("{0}.RemoveAsync({1}) path={2} threadId={3}", TypeName, section, path, thread), {}, {},
                       Site("RemoveAsync"));
        }
        // The inner catch turns a failed deletion into false, so false means either that there was
        // nothing to delete or that deleting failed. The outer catch handles the other failures,
        // such as one in building the path, and rethrows them.
        co_return co_await ThreadPool::Run([path] {
            try {
                return Files::Delete(path);
            } catch (const std::exception& error) {
                Log::Error(error, {}, {}, {}, Site("RemoveAsync"));
                return false;
            }
        });
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, Site("RemoveAsync"));
        throw;
    }
}

// Lists only the folder itself, in no particular order, so a section saved as "a/b" doesn't
// appear. "profile.dat" gives "profile", while a file named just ".dat" is skipped: its 4
// characters aren't more than the suffix's 4. A missing folder throws.
std::vector<std::string> Storage::EnumerateSections() const {
    const std::string suffix = "." + std::string(FILE_EXTENSION);
    std::vector<std::string> sections;
    for (const auto& entry : fs::directory_iterator(persistentDataPath)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > suffix.size() && name.ends_with(suffix)) {
            sections.push_back(name.substr(0, name.size() - suffix.size()));
        }
    }
    return sections;
}

}  // namespace Quorvel
