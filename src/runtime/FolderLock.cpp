#include "runtime/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Quorvel {

namespace {

namespace fs = std::filesystem;

/// The file exists only to be locked; it holds nothing.
constexpr const char* LockName = ".lock";

/// The folders that FolderLocks of this process hold, one entry for each.
struct Held {
    std::mutex mutex;
    std::vector<fs::path> folders;
    /// The folder that the process claimed at its start, if any, and the claim, which is never released.
    std::optional<fs::path> processClaim;
    const FolderLock* processLock = nullptr;
};

Held& HeldHere() {
    static Held& held = *new Held;  // A pool job may save after the statics are gone.
    return held;
}

fs::path Spelling(const std::string& folder) {
    std::error_code ignored;
    const fs::path absolute = fs::absolute(folder.empty() ? "." : folder, ignored);
    return absolute.lexically_normal() / "";
}

}  // namespace

bool FolderLock::IsClaimedElsewhere(const std::string& folder) {
    std::error_code ignored;
    fs::path claimed = Spelling(folder);
    while (!fs::exists(claimed / LockName, ignored)) {
        const fs::path parent = claimed.parent_path().parent_path() / "";
        if (parent == claimed) return false;
        claimed = parent;
    }
    {
        const std::lock_guard lock(HeldHere().mutex);
        if (std::ranges::count(HeldHere().folders, claimed) > 0) return false;
    }
    // A shared claim, given back at once, fails only while somebody holds the folder.
    // Opened without waiting, as it would for a writer if a pipe stood in the lock file's place.
    const int probe = open((claimed / LockName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return false;
    const bool isHeld = flock(probe, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(probe);
    return isHeld;
}

FolderLock::FolderLock(const std::string& folder) : folder(folder) {
    {
        const std::lock_guard lock(HeldHere().mutex);
        sharesProcessClaim = HeldHere().processClaim == Spelling(folder);
    }
    if (sharesProcessClaim) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (std::filesystem::path(folder) / LockName).string();
    descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        throw IOException(Format("Could not open '{0}': {1}.", path, std::system_category().message(errno)));
    }
    // An open file description holds the lock, so a second claim fails in this process as well as in another.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(descriptor);
        descriptor = -1;
        if (error == EWOULDBLOCK) {
            throw FolderInUseException(
                Format("Another copy of the game is already using the data folder '{0}'.", folder));
        }
        throw IOException(Format("Could not lock '{0}': {1}.", path, std::system_category().message(error)));
    }
    const std::lock_guard lock(HeldHere().mutex);
    HeldHere().folders.push_back(Spelling(folder));
}

bool FolderLock::ClaimForProcess(const std::string& folder) {
    try {
        // Never released: the system gives the claim back when the process ends, however it ends.
        auto claim = std::make_unique<FolderLock>(folder);
        const std::lock_guard lock(HeldHere().mutex);
        if (claim->sharesProcessClaim) return true;
        HeldHere().processClaim = Spelling(folder);
        HeldHere().processLock = claim.release();
        return true;
    } catch (const IOException&) {
        // Another copy has it, or the folder cannot be written at all: what would write there finds that out itself.
        return false;
    }
}

FolderLock::~FolderLock() {
    if (descriptor < 0) return;
    {
        const std::lock_guard lock(HeldHere().mutex);
        auto& folders = HeldHere().folders;
        if (const auto entry = std::ranges::find(folders, Spelling(folder)); entry != folders.end())
            folders.erase(entry);
    }
    close(descriptor);
}

}  // namespace Quorvel
