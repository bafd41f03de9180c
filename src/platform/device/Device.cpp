/*
 * Answers questions about the machine from the C library, /proc and environment variables, and
 * keeps the data folder, the command line and the desktop's callbacks. Those are plain globals
 * without a lock, so they rest on being used from one thread. The first call that needs a data
 * folder makes a temporary one unless SetDataFolder has named another, and the device id is stored
 * inside it. Desktop requests look up their callback at each call, so a window may be set at any
 * time. In a stepped run the locale and the uptime do not depend on the machine.
 */
#include "platform/device/Device.h"

#include <fmt/format.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/device/Preferences.h"
#include "runtime/Diagnostics.h"
#include "runtime/Entropy.h"
#include "runtime/Files.h"
#include "runtime/FolderLock.h"
#include "runtime/Scheduler.h"

namespace Quorvel::Device {
namespace {

namespace fs = std::filesystem;

struct Folder {
    ~Folder() { Leave(); }

    // Deletes only a folder that DataFolder made itself; one given to SetDataFolder is left alone.
    // The empty path makes the next DataFolder call create a new one. Errors are swallowed because
    // the destructor runs this too, at exit.
    void Leave() {
        std::error_code ignored;
        if (std::exchange(IsTemporary, false)) fs::remove_all(Path, ignored);
        Path.clear();
    }

    std::string Path;
    bool IsTemporary = false;
};

Folder dataFolder;
Desktop desktop;
std::string privateClipboard;
std::vector<std::string> commandLine;

// Unset and empty look the same to the callers, which fall back in both cases.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// Of the form "en_US".
std::string Locale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = Variable(name);
        if (value.empty() || Clock::IsStepped()) continue;
        // A value such as "C" ends the search: with LC_ALL=C and LANG=de_DE.UTF-8 the answer is
        // "en_US", since the stronger variable has spoken.
        if (value.find('_') == value.npos) break;
        // "de_DE.UTF-8" gives "de_DE"; without a suffix the whole value is taken.
        return value.substr(0, value.find_first_of(".@"));
    }
    return "en_US";
}

utsname SystemNames() {
    utsname names{};
    uname(&names);
    return names;
}

/// An id that cannot be read, a folder or a pipe in its place among them, is kept beside it; a new one then takes its
/// place, as it does an empty one's. Returns whether it was moved: what could not be is never written over.
bool SetAsideUnreadableId(const std::string& path, const std::string& reason) {
    try {
        const auto aside = Files::SetAside(path);
        Diagnostics::Warning("The device id cannot be read (" + reason + "). " +
                             (aside ? "It is kept as " + *aside + ", and a new one is made."
                                    : "It cannot be moved, and a new one lasts for this run."));
        return aside.has_value();
    } catch (const FolderInUseException&) {
        // Another copy of the game has the folder: the id made below lasts for this run.
        return false;
    }
}

}  // namespace

const std::string& DataFolder() {
    if (dataFolder.Path.empty()) {
        std::string pattern = fs::temp_directory_path() / "tarnwick-XXXXXX";
        // Replaces the X's in place, so the string afterwards holds the real path.
        if (!mkdtemp(pattern.data())) throw IOException("No temporary folder could be made.");
        dataFolder.Path = pattern;
        dataFolder.IsTemporary = true;
    }
    return dataFolder.Path;
}

void SetDataFolder(const std::string& folder) {
    // Both come before the path changes: the flush while the old folder still stands, the unload
    // so that the next preference asked for is read from the new folder.
    Files::Flush();
    Preferences::Unload();
    // Naming the current folder again must not reach Leave, which would delete it if it is
    // temporary.
    if (folder == dataFolder.Path && !folder.empty()) return;
    dataFolder.Leave();
    if (folder.empty()) return;
    fs::create_directories(folder);
    // Absolute, so that a later change of working directory does not move it.
    dataFolder.Path = fs::absolute(folder);
}

std::string PlayerDataFolder() {
    const std::string base = Variable("XDG_DATA_HOME");
    return (base.empty() ? fs::path(Variable("HOME")) / ".local/share" : fs::path(base)) / "tarnwick";
}

std::string UniqueId() {
    const std::string path = DataFolder() + "/device_id";
    bool mayStore = true;
    try {
        if (const auto stored = Files::TryRead(path); stored && !stored->empty()) return *stored;
    } catch (const IOException& error) {
        mayStore = SetAsideUnreadableId(path, error.Message);
    }
    // Until it can be stored, the id lasts for the run and is stored by the first call after.
    static std::mutex unsaved;
    static std::string pending;
    const std::lock_guard lock(unsaved);
    // Each half is padded to 16 digits, so leading zeros do not shorten the id.
    if (pending.empty()) pending = fmt::format("{:016x}{:016x}", Entropy::Next(), Entropy::Next());
    if (!mayStore) return pending;
    try {
        Files::Write(path, pending);
    } catch (const FolderInUseException&) {
        return pending;
    } catch (const IOException& error) {
        // A folder that cannot be written, say: the start goes on.
        Diagnostics::Warning("The device id cannot be saved (" + error.Message + "). It lasts for this run.");
        return pending;
    }
    // Emptied once stored: the file is now the source, and another data folder gets an id of its
    // own.
    return std::exchange(pending, {});
}

std::string Language() {
    return Locale().substr(0, Locale().find('_'));
}
std::string Region() {
    return Locale().substr(Locale().find('_') + 1);
}
std::string Model() {
    return fmt::format("Desktop ({})", SystemNames().machine);
}
std::string OperatingSystem() {
    return fmt::format("{} {}", SystemNames().sysname, SystemNames().release);
}
std::string Name() {
    return SystemNames().nodename;
}
std::string ProcessorType() {
    std::ifstream cpus("/proc/cpuinfo");
    for (std::string line; std::getline(cpus, line);) {
        if (!line.starts_with("model name")) continue;
        const size_t colon = line.find(':');
        // Skips the colon and the space after it. The size check keeps substr from throwing on a
        // line that ends at the colon.
        if (colon != std::string::npos && colon + 2 <= line.size()) return line.substr(colon + 2);
    }
    return SystemNames().machine;
}
int ProcessorCount() {
    // The library answers 0 when it does not know the count.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
int64_t MemoryBytes() {
    return int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE);
}

int64_t HeapBytes() {
    const auto heap = mallinfo2();
    // Blocks in use within the heap, plus the large ones that malloc maps separately; free room is
    // not counted.
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

void ReturnFreeHeap() {
    malloc_trim(0);
}

void MapHeapPages() {
    // The heap's span as the system lists it; a system that cannot map ahead leaves the pages to their first touch.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (!line.ends_with("[heap]")) continue;
        uintptr_t from = 0;
        uintptr_t to = 0;
        // A line starting "55d0c000-55d2d000" gives 0x21000 bytes, 33 pages of 4 KiB.
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &from, &to) == 2 && to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        return;
    }
}

int64_t UptimeMilliseconds() {
    if (Clock::IsStepped()) return 1 + Clock::BootElapsed().Ticks() / TimeSpan::TicksPerMillisecond;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // 12 s and 345,678,901 ns give 12,346; the added 1 keeps the result above 0.
    return 1 + now.tv_sec * 1000 + now.tv_nsec / 1'000'000;
}

const std::vector<std::string>& CommandLine() {
    return commandLine;
}
void SetCommandLine(std::vector<std::string> arguments) {
    commandLine = std::move(arguments);
}
std::string LaunchAddress() {
    constexpr std::string_view Prefix = "--url=";
    for (const std::string& argument : commandLine) {
        // The first match wins.
        if (argument.starts_with(Prefix)) return argument.substr(Prefix.size());
    }
    return {};
}
Event<std::string>& OnDeepLink() {
    static auto& event = *new Event<std::string>;
    return event;
}
void SetDesktop(Desktop value) {
    desktop = std::move(value);
}

std::string GetClipboard() {
    return desktop.GetClipboard ? desktop.GetClipboard() : privateClipboard;
}

void SetClipboard(const std::string& text) {
    // Kept even with a desktop, so GetClipboard has the last text set here if the callback is
    // missing later.
    privateClipboard = text;
    if (desktop.SetClipboard) desktop.SetClipboard(text);
}

void OpenAddress(const std::string& address) {
    if (!address.starts_with("https://") && !address.starts_with("http://") && !address.starts_with("mailto:")) {
        Diagnostics::Warning("\"" + address + "\" is no web or mail address, and was not opened.");
    } else if (desktop.OpenAddress) {
        desktop.OpenAddress(address);
    } else {
        Diagnostics::Info("There is no desktop to open " + address + " on.");
    }
}

void KeepScreenAwake(bool awake) {
    if (desktop.KeepScreenAwake) desktop.KeepScreenAwake(awake);
}

}  // namespace Quorvel::Device
