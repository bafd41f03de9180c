#include "runtime/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "runtime/Errors.h"
#include "runtime/FolderLock.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"

namespace Quorvel::Files {
namespace {

namespace fs = std::filesystem;

/// Lists a commit's files, each as "+name" or "-name" on a line. Once it exists, the commit counts as made.
constexpr std::string_view JournalName = ".commit";
constexpr std::string_view StagedSuffix = ".staged";
constexpr std::string_view TemporarySuffix = ".writing";

struct Save {
    fs::path folder;
    std::vector<Change> changes;
    TaskCompletionSource<> done;
};

struct State {
    /// Held for as long as the disk is being changed. Taken before `mutex`.
    std::mutex disk;
    std::mutex mutex;
    /// A save stays at the front until it has ended.
    std::deque<Save> queue;
    FaultInjection::Hook hook;
    /// The folders cleared of what a crash left there, once in each process.
    std::set<fs::path> tidied;
};

/// Never freed, since a pool job may outlast the statics.
State& Shared() {
    static State& state = *new State;
    return state;
}

void Announce(Step step, const fs::path& path) {
    std::unique_lock lock(Shared().mutex);
    const auto hook = Shared().hook;
    lock.unlock();
    if (hook) hook(step, path);
}

[[noreturn]] void Fail(std::string_view action, const fs::path& path, int error = errno) {
    const auto message =
        Format("Could not {0} '{1}': {2}.", action, path.string(), std::system_category().message(error));
    if (error == ENOENT) throw FileNotFoundException(message);
    if (error == ENOSPC || error == EDQUOT) throw DiskFullException(Format("{0} {1}", DiskFullMessage, message));
    throw IOException(message);
}

class Descriptor {
public:
    Descriptor(const fs::path& path, int flags, mode_t mode = 0)
        : number(open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() {
        if (IsOpen()) close(number);
    }

    bool IsOpen() const { return number >= 0; }
    int Number() const { return number; }

private:
    int number;
};

/// What stands at a path that is no plain file, as the refusal names it.
std::string_view KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no plain file";
}

[[noreturn]] void Refuse(const fs::path& path, std::string_view why) {
    throw IOException(Format("Could not read '{0}': {1}.", path.string(), why));
}

[[noreturn]] void RefuseLength(const fs::path& path, int64_t length) {
    constexpr int64_t Megabyte = int64_t{1} << 20;
    Refuse(path, Format("it is {0} MB long, more than any file of the game", (length + Megabyte - 1) / Megabyte));
}

void RequireReadable(const fs::path& path, const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        struct stat link{};
        const bool isLink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        Refuse(path, Format("it is {0}{1}, not a file", isLink ? "a link to " : "", KindOf(status.st_mode)));
    }
    if (status.st_size > MaxReadBytes) RefuseLength(path, status.st_size);
}

std::optional<std::string> ReadFile(const fs::path& path) {
    Announce(Step::Read, path);
    // Looked at before it is opened, so that nothing but a plain file is ever opened; and again once it is open, as
    // something else may have taken its place in between, which the open does not wait for even if it is a pipe.
    struct stat status{};
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("open", path);
    }
    RequireReadable(path, status);
    const Descriptor file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!file.IsOpen() && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
    if (!file.IsOpen()) Fail("open", path);
    if (fstat(file.Number(), &status) != 0) Fail("read", path);
    RequireReadable(path, status);

    std::string content;
    content.reserve(static_cast<size_t>(status.st_size));
    char buffer[16 * 1024];
    while (const ssize_t count = TEMP_FAILURE_RETRY(read(file.Number(), buffer, sizeof buffer))) {
        if (count < 0) Fail("read", path);
        content.append(buffer, static_cast<size_t>(count));
        // A file that grows while it is read is held to the same bound.
        if (std::cmp_greater(content.size(), MaxReadBytes)) RefuseLength(path, static_cast<int64_t>(content.size()));
    }
    return content;
}

void WriteFile(const fs::path& path, std::string_view content, Readers readers) {
    Announce(Step::Write, path);
    const Descriptor file(path, O_WRONLY | O_CREAT | O_TRUNC, readers == Readers::OwnerOnly ? 0600 : 0666);
    if (!file.IsOpen()) Fail("create", path);
    while (!content.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(file.Number(), content.data(), content.size()));
        if (count < 0) Fail("write", path);
        content.remove_prefix(static_cast<size_t>(count));
    }
    Announce(Step::Flush, path);
    if (fsync(file.Number()) != 0) Fail("flush", path);
}

/// Makes the renames so far survive a power cut. Some file systems cannot, which is no reason to fail a save.
void FlushFolder(const fs::path& folder) {
    if (const Descriptor handle(folder, O_RDONLY | O_DIRECTORY); handle.IsOpen()) fsync(handle.Number());
}

void Rename(const fs::path& from, const fs::path& to) {
    Announce(Step::Rename, to);
    if (rename(from.c_str(), to.c_str()) != 0) Fail("replace", to);
}

void Remove(const fs::path& path) {
    Announce(Step::Delete, path);
    if (unlink(path.c_str()) != 0 && errno != ENOENT) Fail("delete", path);
}

bool IsFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    return path += suffix;
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\n\0", 3)) == name.npos;
}

/// Removes what a failed write left, as far as it can: the failure that is reported is the write's.
void RemoveLeftovers(const std::vector<fs::path>& paths) noexcept {
    for (const fs::path& path : paths) {
        try {
            Remove(path);
        } catch (...) {
            // What stays is removed at the first write in the next process.
        }
    }
}

void Replace(const fs::path& path, std::string_view content, Readers readers = Readers::Anyone) {
    const fs::path temporary = WithSuffix(path, TemporarySuffix);
    try {
        WriteFile(temporary, content, readers);
        Rename(temporary, path);
    } catch (...) {
        RemoveLeftovers({temporary});
        throw;
    }
    FlushFolder(path.parent_path());
}

/// Can be cut short and repeated any number of times.
void CompleteCommit(const fs::path& folder) {
    const fs::path journal = folder / JournalName;
    if (!IsFile(journal)) return;
    for (const std::string& line : Text::Split(ReadFile(journal).value_or(""), '\n', Text::SplitOptions::RemoveEmpty)) {
        if (!IsPlainName(line.substr(1))) continue;
        const fs::path target = folder / line.substr(1);
        const fs::path staged = WithSuffix(target, StagedSuffix);
        if (line.front() == '-') Remove(target);
        if (line.front() == '+' && IsFile(staged)) Rename(staged, target);
    }
    FlushFolder(folder);
    Remove(journal);
    FlushFolder(folder);  // A journal that came back would commit whatever is staged next.
}

/// Once in a process, before the first write in the folder: removes the staged and half-written files that a crash
/// left. Once a commit is completed, nothing in the folder can still need them.
void TidyOnce(const fs::path& folder) {
    {
        const std::lock_guard lock(Shared().mutex);
        if (!Shared().tidied.insert(folder).second) return;
    }
    std::vector<fs::path> leftovers;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.ends_with(StagedSuffix) || name.ends_with(TemporarySuffix)) leftovers.push_back(entry->path());
    }
    RemoveLeftovers(leftovers);
}

void Apply(const fs::path& folder, const std::vector<Change>& changes) {
    if (changes.empty()) return;
    if (FolderLock::IsClaimedElsewhere(folder)) {
        throw FolderInUseException(
            Format("Another copy of the game is using the folder '{0}'; nothing was written there.", folder.string()));
    }
    CompleteCommit(folder);
    TidyOnce(folder);
    if (changes.size() == 1 && !changes.front().Content) return Remove(folder / changes.front().Name);

    std::error_code error;
    fs::create_directories(folder, error);
    if (error) Fail("create", folder, error.value());
    if (changes.size() == 1)
        return Replace(folder / changes.front().Name, *changes.front().Content, changes.front().ReadBy);

    // Until the journal is in place nothing has changed, and a failure takes back what was staged.
    std::string journal;
    std::vector<fs::path> staged;
    try {
        for (auto change = changes.begin(); change != changes.end(); ++change) {
            const bool overtaken =
                std::ranges::find(change + 1, changes.end(), change->Name, &Change::Name) != changes.end();
            if (overtaken) continue;
            if (change->Content) {
                staged.push_back(WithSuffix(folder / change->Name, StagedSuffix));
                WriteFile(staged.back(), *change->Content, change->ReadBy);
            }
            journal += Format("{0}{1}\n", change->Content ? '+' : '-', change->Name);
        }
        FlushFolder(folder);
        Replace(folder / JournalName, journal);
    } catch (...) {
        RemoveLeftovers(staged);
        throw;
    }
    CompleteCommit(folder);
}

/// One spelling for each folder, so that a read finds the saves that are queued for it.
fs::path FolderPath(const fs::path& folder) {
    return (fs::absolute(folder.empty() ? "." : folder) / "").lexically_normal();
}

Task<> Enqueue(const fs::path& folder, std::vector<Change> changes) {
    for (const Change& change : changes) {
        if (!IsPlainName(change.Name))
            throw ArgumentException(Format("'{0}' is no file name.", change.Name), "changes");
    }
    Save save{FolderPath(folder), std::move(changes), {}};
    const std::lock_guard lock(Shared().mutex);
    return Shared().queue.emplace_back(std::move(save)).done.GetTask();
}

/// Returns false when nothing is queued.
bool RunNextSave() {
    State& state = Shared();
    std::unique_lock disk(state.disk);
    std::unique_lock lock(state.mutex);
    if (state.queue.empty()) return false;
    const Save& save = state.queue.front();
    const TaskCompletionSource<> done = save.done;
    lock.unlock();

    std::exception_ptr failure;
    try {
        Apply(save.folder, save.changes);
    } catch (...) {
        failure = std::current_exception();
    }

    lock.lock();
    state.queue.pop_front();
    lock.unlock();
    disk.unlock();  // Whoever waits for this save may go on at once, and save again.
    failure ? done.SetException(failure) : done.SetResult();
    return true;
}

bool IsQueued(const fs::path& folder, const std::string& name) {
    const std::lock_guard lock(Shared().mutex);
    return std::ranges::any_of(Shared().queue, [&](const Save& save) {
        return save.folder == folder && std::ranges::count(save.changes, name, &Change::Name) > 0;
    });
}

/// Brings one file up to date, without making the reader of an unrelated file wait for the disk.
void Settle(const fs::path& path) {
    const fs::path folder = FolderPath(path.parent_path());
    if (IsQueued(folder, path.filename())) Flush();
    if (!IsFile(folder / JournalName)) return;
    const std::lock_guard disk(Shared().disk);
    CompleteCommit(folder);
}

std::vector<Change> OneChange(const fs::path& path, std::optional<std::string> content,
                              Readers readers = Readers::Anyone) {
    std::vector<Change> changes;
    changes.push_back({path.filename(), std::move(content), readers});
    return changes;
}

}  // namespace

bool Exists(const std::string& path) {
    Settle(path);
    return IsFile(path);
}

std::optional<std::string> TryRead(const std::string& path) {
    Settle(path);
    return ReadFile(path);
}

std::string Read(const std::string& path) {
    if (auto content = TryRead(path)) return std::move(*content);
    throw FileNotFoundException(Format("Could not find file '{0}'.", path));
}

void Write(const std::string& path, std::string content) {
    WriteTogether(fs::path(path).parent_path(), OneChange(path, std::move(content)));
}

bool Delete(const std::string& path) {
    if (!Exists(path)) return false;
    WriteTogether(fs::path(path).parent_path(), OneChange(path, std::nullopt));
    return true;
}

namespace {

fs::path FolderNotClaimedElsewhere(const std::string& path) {
    const fs::path folder = FolderPath(fs::path(path).parent_path());
    if (FolderLock::IsClaimedElsewhere(folder)) {
        throw FolderInUseException(
            Format("Another copy of the game is using the folder '{0}'; '{1}' stays as it is.", folder.string(), path));
    }
    return folder;
}

/// The first of "path.damaged", "path.damaged2", ... at which nothing stands.
std::string AsideName(const std::string& path) {
    std::string aside = path + ".damaged";
    std::error_code error;
    for (int number = 2; fs::exists(fs::symlink_status(aside, error)); ++number) {
        aside = Format("{0}.damaged{1}", path, number);
    }
    return aside;
}

}  // namespace

std::optional<std::string> SetAside(const std::string& path) {
    const fs::path folder = FolderNotClaimedElsewhere(path);
    Settle(path);
    const std::lock_guard disk(Shared().disk);
    std::string aside = AsideName(path);
    if (rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
    FlushFolder(folder);
    return aside;
}

std::optional<std::string> KeepCopyAside(const std::string& path) {
    const fs::path folder = FolderNotClaimedElsewhere(path);
    auto content = TryRead(path);
    if (!content) return std::nullopt;
    std::string aside = AsideName(path);
    WriteTogether(folder, {Change{fs::path(aside).filename().string(), std::move(content), Readers::OwnerOnly}});
    return aside;
}

void WriteTogether(const std::string& folder, std::vector<Change> changes) {
    const Task<> saved = Enqueue(folder, std::move(changes));
    Flush();
    saved.Wait();
}

Task<> SaveAsync(const std::string& path, std::string content, Readers readers) {
    return SaveTogetherAsync(fs::path(path).parent_path(), OneChange(path, std::move(content), readers));
}

Task<> SaveTogetherAsync(const std::string& folder, std::vector<Change> changes) {
    const Task<> saved = Enqueue(folder, std::move(changes));
    ThreadPool::Post(Flush);
    return saved;
}

void Flush() {
    while (RunNextSave()) continue;
}

FaultInjection::FaultInjection(Hook hook) {
    const std::lock_guard lock(Shared().mutex);
    Shared().hook = std::move(hook);
}

FaultInjection::~FaultInjection() {
    const std::lock_guard lock(Shared().mutex);
    Shared().hook = nullptr;
}

}  // namespace Quorvel::Files
