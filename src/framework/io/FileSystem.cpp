/*
 * Works on paths, folders and files for the rest of the program, taking paths as text and turning
 * them into the system's form with OsPath. Operations of the standard library run through OnDisk,
 * which first flushes the saves that Files has queued, so that they see the files as last written.
 * Reading and saving whole files goes through Files instead, and the asynchronous forms build on
 * ReadBytesAsync and WriteStringAsync. The application's folder is the one piece of shared state,
 * guarded by its own mutex.
 */
#include "framework/io/FileSystem.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "framework/core/KeysManager.h"
#include "framework/io/BinaryStream.h"
#include "framework/io/BytesExtensions.h"
#include "framework/logging/Log.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/FolderLock.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

namespace fs = std::filesystem;

// Guards appPath, which stays empty until it is set or first asked for.
constinit std::mutex appPathMutex;
std::string appPath;

fs::path OsPath(std::string_view path) {
    return PathHelper::ConvertToOsDelimiters(path);
}

/// Runs an operation of the standard library once the queued saves are on disk, and raises our kinds of error.
template <class Operation>
auto OnDisk(Operation operation) {
    Files::Flush();
    try {
        return operation();
    } catch (const fs::filesystem_error& error) {
        // Told apart so that callers can treat a missing file differently from other failures.
        // Exceptions that are not filesystem errors pass through unchanged.
        if (error.code() == std::errc::no_such_file_or_directory) throw FileNotFoundException(error.what());
        throw IOException(error.what());
    }
}

/// Absolute, and with no delimiter at its end.
fs::path FullPath(std::string_view path) {
    // Appending an empty name forces a closing delimiter, normalizing resolves the dots, and
    // parent_path then drops the delimiter. In /srv, "a/../b" and "b/" both become /srv/b.
    return (fs::absolute(OsPath(path.empty() ? "." : path)) / "").lexically_normal().parent_path();
}

std::vector<std::string> List(std::string_view path, SearchOption option, const std::string& pattern, bool folders) {
    return OnDisk([&] {
        std::vector<std::string> found;
        if (!DirectoryHelper::Exists(path)) return found;
        for (fs::recursive_directory_iterator entry(OsPath(path)), end; entry != end; ++entry) {
            // Has to be repeated for each entry, since it only stops the descent into the current
            // one.
            if (option == SearchOption::TopDirectoryOnly) entry.disable_recursion_pending();
            // The pattern is held against the bare name. A folder that does not match is still
            // searched, so "*.txt" finds sub/a.txt.
            const bool matches = fnmatch(pattern.c_str(), entry->path().filename().c_str(), 0) == 0;
            if (matches && entry->is_directory() == folders) found.push_back(entry->path());
        }
        // The iterator promises no order, so sorting makes the result repeatable.
        std::ranges::sort(found);
        return found;
    });
}

void MoveFile(const fs::path& from, const fs::path& to, bool overwrite) {
    // A rename silently replaces an existing file, so this has to be checked beforehand.
    if (!overwrite && fs::exists(to)) throw IOException(Format("The file '{0}' already exists.", to.string()));
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return;
    if (error != std::errc::cross_device_link) throw fs::filesystem_error("cannot move", from, to, error);
    // A rename cannot cross file systems, so the content is copied. The source is removed only
    // after the write has returned, and survives if that throws.
    Files::Write(to, Files::Read(from));
    fs::remove(from);
}

fs::copy_options CopyOptions(bool overwrite) {
    // With `none`, a file that already exists at the target raises an error instead of being
    // skipped.
    return overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
}

}  // namespace

namespace PathHelper {

std::string ConvertToOsDelimiters(std::string_view path) {
    std::string converted(path);
    // A path without "/" comes back unchanged; only one that mixes both styles is altered.
    if (Text::Contains(path, "/")) std::ranges::replace(converted, WINDOWS_STYLE_DELIMITER, UNIX_STYLE_DELIMITER);
    return converted;
}

std::string RemoveForwardSlash(std::string_view path) {
    return std::string(path.substr(path.starts_with(UNIX_STYLE_DELIMITER) ? 1 : 0));
}

std::string Combine(std::string_view path, std::string_view addedPath) {
    // An added path that is absolute replaces the first one: "/a" and "/b" give "/b".
    return OsPath(addedPath.empty() ? std::string(path) : (fs::path(path) / addedPath).string());
}

std::vector<std::string> Split(std::string_view path) {
    return Text::SplitAny(path, "/\\");
}

}  // namespace PathHelper

namespace DirectoryHelper {

std::string AppPath() {
    const std::lock_guard lock(appPathMutex);
    // The first folder found is kept for later calls. DirRoot runs under the lock, so it must not
    // call back into AppPath or SetAppPath.
    if (appPath.empty()) appPath = KeysManager::DirRoot();
    if (appPath.empty()) appPath = fs::current_path();
    return appPath;
}

void SetAppPath(std::string path) {
    const std::lock_guard lock(appPathMutex);
    appPath = std::move(path);
}

std::string GetData(std::string_view postfixPath, bool createIfNotExists) {
    const std::string path = PathHelper::Combine(PathHelper::Combine(AppPath(), "data"), postfixPath);
    if (createIfNotExists) Create(path);
    return path;
}

void CreateData() {
    Create(GetData());
}

void Create(std::string_view dirOrFilePath) {
    const fs::path path = OsPath(dirOrFilePath);
    // A last name with an extension is taken for a file: "saves/a.json" creates saves, and
    // "saves/a" creates both. After a closing delimiter the last name is empty, so the whole path
    // counts as a folder.
    const fs::path folder = FileHelper::GetExtension(dirOrFilePath).empty() ? path : path.parent_path();
    // The folder of another copy of the game gets nothing, not even an empty folder; its writes are refused too.
    if (folder.empty() || FolderLock::IsClaimedElsewhere(folder)) return;
    OnDisk([&] { fs::create_directories(folder); });
}

void Copy(std::string_view fromDir, std::string_view toDir, bool overwrite) {
    OnDisk([&] {
        fs::create_directories(OsPath(toDir));
        fs::copy(OsPath(fromDir), OsPath(toDir), CopyOptions(overwrite) | fs::copy_options::recursive);
    });
}

void Move(std::string_view from, std::string_view to, bool overrideExisting) {
    if (!FileHelper::Exists(from)) return;
    OnDisk([&] {
        // Moving a file onto itself succeeds and changes nothing; without this it would fail
        // because the target exists.
        if (fs::exists(OsPath(to)) && fs::equivalent(OsPath(from), OsPath(to))) return;
        fs::create_directories(FullPath(to).parent_path());
        MoveFile(OsPath(from), OsPath(to), overrideExisting);
    });
}

void Delete(std::string_view path) {
    OnDisk([&] {
        // Tested after the flush, so a folder that a queued save has just created is found too. A
        // path to a file is left alone.
        if (Exists(path)) fs::remove_all(OsPath(path));
    });
}

bool Exists(std::string_view path) {
    std::error_code ignored;
    // The error code keeps this from throwing: a path that cannot be examined counts as no folder.
    return fs::is_directory(OsPath(path), ignored);
}

bool IsInside(std::string_view mainPath, std::string_view checkInsidePath) {
    if (mainPath.empty() || checkInsidePath.empty()) return false;
    const auto folderOf = [](std::string_view path) {
        const bool isFolder = Exists(path) || path.ends_with(PathHelper::UNIX_STYLE_DELIMITER);
        // The closing delimiter keeps "/data/ab" from counting as inside "/data/a". A path that is
        // neither an existing folder nor ends in a delimiter is taken for a file, and its parent
        // is compared. A folder is inside itself.
        return ((isFolder ? FullPath(path) : FullPath(path).parent_path()) / "").string();
    };
    return Text::StartsWithIgnoreCase(folderOf(checkInsidePath), folderOf(mainPath));
}

std::string GetName(std::string_view path) {
    return FullPath(path).filename();
}

std::optional<std::string> GetDirectory(std::string_view path) {
    const fs::path full = FullPath(path);
    // The root has no parent to return.
    if (!full.has_relative_path()) return std::nullopt;
    return full.parent_path();
}

std::string GetRelativeToDirectoryPath(std::string_view directoryPath, std::string_view filePath) {
    const std::string folder = OsPath(directoryPath);
    const std::string file = OsPath(filePath);
    const size_t start = Text::FindIgnoreCase(file, folder);
    if (start == std::string::npos) throw ArgumentException("The file does not lie in that folder.", "directoryPath");
    // Upper and lower case may differ in byte length, so the cut is counted in code points. The
    // delimiter stays: "/data" and "/data/x.txt" give "/x.txt".
    return Text::Substring(std::string_view(file).substr(start), Text::CodePointCount(folder));
}

std::vector<std::string> GetDirectories(std::string_view path, SearchOption option, const std::string& searchPattern) {
    return List(path, option, searchPattern, true);
}

}  // namespace DirectoryHelper

namespace FileHelper {

bool Exists(std::string_view path) {
    return Files::Exists(OsPath(path));
}

std::string GetName(std::string_view path) {
    return OsPath(path).filename();
}

std::string GetExtension(std::string_view path) {
    const std::string name = GetName(path);
    const size_t dot = name.rfind('.');
    // Only the last dot counts: "a.tar.gz" gives ".gz", "a." gives nothing, and ".profile" is all
    // extension.
    return dot == std::string::npos || name.ends_with('.') ? "" : name.substr(dot);
}

int64_t GetSize(std::string_view path) {
    return Exists(path) ? OnDisk([&] { return static_cast<int64_t>(fs::file_size(OsPath(path))); }) : -1;
}

std::vector<std::string> GetFiles(std::string_view path, SearchOption option, const std::string& searchPattern) {
    return List(path, option, searchPattern, false);
}

void Copy(std::string_view source, std::string_view destination, bool overwrite) {
    OnDisk([&] { fs::copy_file(OsPath(source), OsPath(destination), CopyOptions(overwrite)); });
}

void Move(std::string_view source, std::string_view destination) {
    // Unlike DirectoryHelper::Move, this creates no folders and refuses an existing target.
    OnDisk([&] { MoveFile(OsPath(source), OsPath(destination), false); });
}

bool Delete(std::string_view path) {
    return Files::Delete(OsPath(path));
}

void DeleteFiles(std::string_view path, bool removeDir, bool logError) {
    try {
        for (const std::string& file : GetFiles(path, SearchOption::TopDirectoryOnly)) Files::Delete(file);
        // Removes only an empty folder. If subfolders remain, this raises an error, which is
        // caught below, and the files already deleted stay deleted.
        if (removeDir && DirectoryHelper::Exists(path)) OnDisk([&] { fs::remove(OsPath(path)); });
    } catch (const std::exception& error) {
        if (logError) Log::Error(error);
    }
}

Task<std::optional<ByteArray>> ReadBytesAsync(std::string path, bool catchIfNotExists) {
    co_await SwitchToThreadPool();
    const auto content = catchIfNotExists ? Files::TryRead(OsPath(path)) : Files::Read(OsPath(path));
    if (!content) co_return std::nullopt;
    co_return ToByteArray(*content);
}

Task<std::optional<std::string>> ReadStringAsync(std::string path, bool catchIfNotExists) {
    const auto bytes = co_await ReadBytesAsync(std::move(path), catchIfNotExists);
    if (!bytes) co_return std::nullopt;
    co_return BytesExtensions::ToTextByMark(*bytes);
}

Task<int> ReadStreamAsync(std::string path, Ref<BinaryStream> stream, bool catchIfNotExists) {
    const auto bytes = co_await ReadBytesAsync(std::move(path), catchIfNotExists);
    if (!bytes) co_return 0;
    // Sizing comes first, because growing the stream invalidates spans taken earlier. The file
    // replaces the old content; a missing file leaves the stream as it was.
    stream->SetLength(std::ssize(*bytes));
    std::ranges::copy(*bytes, stream->Content().begin());
    co_return stream->Length32();
}

Task<> WriteStringAsync(std::string path, std::string content, bool withBom) {
    // The UTF-8 mark, which ReadStringAsync drops again.
    if (withBom) content.insert(0, "\xEF\xBB\xBF");
    co_await Files::SaveAsync(OsPath(path), std::move(content));
}

Task<> WriteBytesAsync(std::string path, ByteArray bytes) {
    return WriteStringAsync(std::move(path), std::string(AsText(bytes)), false);
}

Task<> WriteStreamAsync(std::string path, Ref<BinaryStream> stream, bool catchIfNotExists) {
    // Here the flag means that only an existing file is overwritten, and a missing one is not
    // created.
    if (catchIfNotExists && !Exists(path)) co_return;
    co_await WriteBytesAsync(std::move(path), stream->ToArray());
}

}  // namespace FileHelper
}  // namespace Quorvel
