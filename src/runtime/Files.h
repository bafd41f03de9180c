// Whole files, read and written so that a crash or a full disk never leaves half of one. Changes reach the disk in the
// order they were asked for, and a read sees every change asked for before it. Any thread may call; failures raise
// IOException or one of its kinds. Only plain files of at most MaxReadBytes are read: a folder, a pipe, a device or a
// longer file in a file's place is refused with a message that names it and says what it is, and a pipe never holds a
// read up. A failed write removes what it had written; what a crash left is removed at the first write to the folder
// in the next process. Nothing is written in a folder whose lock another process holds (FolderLock.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/Task.h"

namespace Quorvel::Files {

/// How the message of a write that found no room on the disk begins, so that it is known where only the text travels.
inline constexpr std::string_view DiskFullMessage = "The disk is full.";
QUORVEL_EXCEPTION(DiskFullException, IOException, "The disk is full.");

/// Far above any file that the game reads (a saved table takes kilobytes, the longest baked sound some megabytes), and
/// far below what would run the machine out of memory.
inline constexpr int64_t MaxReadBytes = int64_t{256} << 20;

bool Exists(const std::string& path);
/// None when there is no such file.
std::optional<std::string> TryRead(const std::string& path);
std::string Read(const std::string& path);

/// Writes beside the target, flushes and renames. Missing folders are made.
void Write(const std::string& path, std::string content);
/// Returns whether the file was there.
bool Delete(const std::string& path);
/// Moves what stands at `path` out of the way, be it a damaged file or anything else that cannot be read as one: to the
/// path with ".damaged" after it, and a number from 2 on where an earlier one is kept. Returns where it went, or none
/// when it could not be moved. Raises FolderInUseException in a folder that another copy of the game holds.
std::optional<std::string> SetAside(const std::string& path);
/// Keeps a copy of the file at `path` under the name that SetAside would move it to, readable by its owner alone, as
/// the file may hold secrets. Returns where it went, or none when there is no such file. Raises FolderInUseException as
/// SetAside does.
std::optional<std::string> KeepCopyAside(const std::string& path);

enum class Readers { Anyone, OwnerOnly };

struct Change {
    /// A plain file name, with no folder in it.
    std::string Name;
    /// None deletes the file.
    std::optional<std::string> Content;
    Readers ReadBy = Readers::Anyone;
};

/// Changes several files of one folder together or not at all. If it is cut short after its point of no return, the
/// next use of that folder through this header completes it.
void WriteTogether(const std::string& folder, std::vector<Change> changes);

// The same off the main thread; in a stepped run, on it between frames. The task may be dropped: the save goes on, and
// a failure is logged.
Task<> SaveAsync(const std::string& path, std::string content, Readers readers = Readers::Anyone);
Task<> SaveTogetherAsync(const std::string& folder, std::vector<Change> changes);

/// Does what is still queued, here and now. Call it before the process ends.
void Flush();

enum class Step { Read, Write, Flush, Rename, Delete };

/// For tests: while it lives, `hook` is called before each step with the file concerned, and fails it by throwing.
/// A failed step is tidied up after as a real failure is, each removal a step of its own; failing every step from one
/// on stands for a crash there.
class FaultInjection {
public:
    using Hook = std::function<void(Step, const std::string& path)>;

    explicit FaultInjection(Hook hook);
    FaultInjection(const FaultInjection&) = delete;
    ~FaultInjection();
};

}  // namespace Quorvel::Files
