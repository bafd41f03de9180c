#include "runtime/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Quorvel {

namespace {

/// The file exists only to be locked; it holds nothing.
constexpr const char* LockName = ".lock";

}  // namespace

FolderLock::FolderLock(const std::string& folder) : folder(folder) {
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
}

FolderLock::~FolderLock() {
    if (descriptor >= 0) close(descriptor);
}

}  // namespace Quorvel
