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

private:
    std::string folder;
    int descriptor = -1;
};

}  // namespace Quorvel
