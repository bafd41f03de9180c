// Facts about the machine and the installation, and the few things that the game asks of the desktop. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Event.h"

namespace Quorvel::Device {

inline constexpr std::string_view AppName = "Tarnwick";
/// Part of the key of stored tokens: it must never change.
inline constexpr std::string_view AppId = "com.quorvel.tarnwick";
inline constexpr std::string_view AppVersion = "1.0.0";

/// Where everything that is saved goes; it exists. Until one is set it is a temporary folder, so that no test or tool
/// touches a player's files.
const std::string& DataFolder();
/// Forgets the preferences in memory. An empty path goes back to a new temporary folder.
void SetDataFolder(const std::string& folder);
/// $XDG_DATA_HOME/tarnwick, or its default.
std::string PlayerDataFolder();

/// 32 hexadecimal digits, made once and kept in the data folder.
std::string UniqueId();
/// "en" and "US" for en_US.UTF-8, and in a stepped run.
std::string Language();
std::string Region();
std::string Model();
std::string OperatingSystem();
/// The machine's own name on its network.
std::string Name();
/// The processor's model as the system names it, else its architecture.
std::string ProcessorType();
int ProcessorCount();
int64_t MemoryBytes();
int64_t HeapBytes();
/// Gives the whole pages that the heap holds free back to the system, wherever they lie in it. The heap keeps what it
/// frees for its next blocks, and what is freed between blocks still in use stays resident however long it is unused:
/// for a moment just after much was freed, as the end of a battle. It takes a few milliseconds for a large heap.
void ReturnFreeHeap();
/// Maps every page that the heap spans, its blocks' and its free room alike, without changing what they hold: what is
/// made in it afterwards touches no page for the first time, which costs the system a fault of a few microseconds each
/// and now and then some hundreds. For the moment before a stretch that must run evenly, as a battle's start; it takes
/// about a millisecond for a heap of 100 MB that is mostly in use.
void MapHeapPages();
/// Since the machine started, sleep included; never 0. A stepped run follows its own clock.
int64_t UptimeMilliseconds();

const std::vector<std::string>& CommandLine();
void SetCommandLine(std::vector<std::string> arguments);
/// The address that the program was opened with, the command line's "--url=ADDRESS"; empty when none.
std::string LaunchAddress();
/// Raised with the address when a link opens the running program.
Event<std::string>& OnDeepLink();

/// What the window can do for the game. Without one, the clipboard is private and addresses are only logged.
struct Desktop {
    std::function<std::string()> GetClipboard;
    std::function<void(const std::string&)> SetClipboard;
    std::function<void(const std::string&)> OpenAddress;
    std::function<void(bool)> KeepScreenAwake;
};
void SetDesktop(Desktop desktop);

std::string GetClipboard();
void SetClipboard(const std::string& text);
/// Opens a web or mail address; any other kind is refused with a warning.
void OpenAddress(const std::string& address);
void KeepScreenAwake(bool awake);

}  // namespace Quorvel::Device
