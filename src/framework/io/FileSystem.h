// Paths, folders and whole files. Every path is first given the system's delimiters. Failures raise IOException or one
// of its kinds, and writes have the guarantees of runtime/Files.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Encoding.h"
#include "runtime/Task.h"

namespace Quorvel {

class BinaryStream;

enum class SearchOption { TopDirectoryOnly, AllDirectories };

namespace PathHelper {

inline constexpr char UNIX_STYLE_DELIMITER = '/';
inline constexpr char WINDOWS_STYLE_DELIMITER = '\\';

/// Backslashes become slashes, but only in a path that has a slash: otherwise they may be part of a name.
std::string ConvertToOsDelimiters(std::string_view path);
std::string RemoveForwardSlash(std::string_view path);
/// An absolute `addedPath` takes the place of `path`.
std::string Combine(std::string_view path, std::string_view addedPath);
/// At both kinds of delimiter, keeping empty parts.
std::vector<std::string> Split(std::string_view path);

}  // namespace PathHelper

namespace DirectoryHelper {

/// Fixed at first use: the deployment's root folder, or else the current one.
std::string AppPath();
/// For start-up and tests, to keep the data elsewhere. The empty path returns to the default.
void SetAppPath(std::string path);

/// The folder "data" under AppPath, or a path inside it.
std::string GetData(std::string_view postfixPath = {}, bool createIfNotExists = false);
void CreateData();

/// A path with an extension means the folder that holds that file.
void Create(std::string_view dirOrFilePath);
void Copy(std::string_view fromDir, std::string_view toDir, bool overwrite = false);
/// Moves a file, making the target's folder. With no such file, nothing happens.
void Move(std::string_view from, std::string_view to, bool overrideExisting = false);
/// With everything in it.
void Delete(std::string_view path);

bool Exists(std::string_view path);
inline bool IsDirectory(std::string_view path) {
    return Exists(path);
}
/// Whether the second path lies in the first, or is it, ignoring case. A path that is no folder means its parent.
bool IsInside(std::string_view mainPath, std::string_view checkInsidePath);

std::string GetName(std::string_view path);
/// The full path of the folder that holds the file.
std::optional<std::string> GetDirectory(std::string_view path);
/// What follows `directoryPath`, which must occur in `filePath` in some case.
std::string GetRelativeToDirectoryPath(std::string_view directoryPath, std::string_view filePath);

/// Sorted. The pattern, with * and ?, applies to the last segment.
std::vector<std::string> GetDirectories(std::string_view path, SearchOption option = SearchOption::AllDirectories,
                                        const std::string& searchPattern = "*");
inline std::vector<std::string> GetDirectoriesRecursive(std::string_view path, const std::string& searchPattern = "*") {
    return GetDirectories(path, SearchOption::AllDirectories, searchPattern);
}

}  // namespace DirectoryHelper

namespace FileHelper {

bool Exists(std::string_view path);
std::string GetName(std::string_view path);
/// With its dot.
std::string GetExtension(std::string_view path);
/// -1 when there is no such file.
int64_t GetSize(std::string_view path);
/// As DirectoryHelper::GetDirectories.
std::vector<std::string> GetFiles(std::string_view path, SearchOption option = SearchOption::AllDirectories,
                                  const std::string& searchPattern = "*");

void Copy(std::string_view source, std::string_view destination, bool overwrite = false);
/// Fails if the destination exists.
void Move(std::string_view source, std::string_view destination);
/// Returns whether the file was there.
bool Delete(std::string_view path);
/// Deletes the files directly in a folder, then the folder. An error stops it, and is at most logged.
void DeleteFiles(std::string_view path, bool removeDir = true, bool logError = true);

// With `catchIfNotExists`, a missing file reads as none or 0 instead of failing.
Task<std::optional<std::string>> ReadStringAsync(std::string path, bool catchIfNotExists = false);
Task<std::optional<ByteArray>> ReadBytesAsync(std::string path, bool catchIfNotExists = false);
/// Makes the file the stream's content, without moving its position. Gives the number of bytes.
Task<int> ReadStreamAsync(std::string path, Ref<BinaryStream> stream, bool catchIfNotExists = false);

Task<> WriteStringAsync(std::string path, std::string content, bool withBom = true);
Task<> WriteBytesAsync(std::string path, ByteArray bytes);
/// With `catchIfNotExists`, only replaces a file that is there.
Task<> WriteStreamAsync(std::string path, Ref<BinaryStream> stream, bool catchIfNotExists = false);

}  // namespace FileHelper
}  // namespace Quorvel
