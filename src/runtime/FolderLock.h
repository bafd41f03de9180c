// Claims a folder for one user of it at a time, across processes: two games must never write one player's files.
// The claim ends with the object, or with the process, however it ends.
#pragma once

#include <string>

#include "runtime/Errors.h"

namespace Quorvel {

/// Another holder has the folder; it may let it go.
QUORVEL_EXCEPTION(FolderInUseException, IOException, "The folder is in use.");

class FolderLock {
public:
    /// Throws FolderInUseException, naming the folder, when another holder has it, and IOException when it cannot be
    /// claimed at all.
    explicit FolderLock(const std::string& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    const std::string& Folder() const { return folder; }

    /// Whether the nearest folder at or above `folder` that has a lock file is claimed, and not by a FolderLock of this
    /// process: another copy of the game has it, and nothing may change in it.
    static bool IsClaimedElsewhere(const std::string& folder);

    /// Claims `folder` until the process ends: the first thing that a start does, before any file there is opened for
    /// writing, so that of two copies started together the second finds it held before it changes anything. A
    /// FolderLock of the same folder in this process then shares the claim. False, with nothing claimed, when another
    /// holder has the folder or it cannot be claimed at all.
    static bool ClaimForProcess(const std::string& folder);

private:
    std::string folder;
    int descriptor = -1;
    /// Stands for the process's claim of the folder, which outlives it.
    bool sharesProcessClaim = false;
};

}  // namespace Quorvel
