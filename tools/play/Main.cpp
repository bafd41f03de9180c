// tarnwick-play [--data DIR] [--seed N] [--size WxH] [--context] [--free-purchases] [--no-emoji] [SCRIPT]: plays the
// game with no window, one command a line from SCRIPT or standard input. The first command that fails, or an error that
// the game logs, ends the run with exit code 1.
#include <fmt/core.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "Player.h"
#include "app/Startup.h"
#include "engine/diagnostics/EngineLogCollector.h"
#include "platform/device/Device.h"
#include "platform/device/PlayerLog.h"
#include "platform/render/gpu/Context.h"
#include "platform/scene/Display.h"
#include "platform/scene/FrameLoop.h"
#include "platform/window/MainLoop.h"
#include "runtime/Diagnostics.h"
#include "runtime/FolderLock.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"

namespace Tarnwick {
namespace {

constexpr std::string_view Usage =
    "Usage: tarnwick-play [--data DIR] [--seed N] [--size WxH] [--benchmark] [--context] [--free-purchases] "
    "[--no-emoji] [SCRIPT]\n";

struct Options {
    std::optional<std::string> DataFolder;
    uint64_t Seed = 1;
    std::optional<std::string> Script;
    /// The benchmark scene in place of the game.
    bool Benchmark = false;
    /// The screen in pixels, as a window of that size would show the game.
    Vector2Int Size = Display::DefaultSize;
    /// A drawing context from the start, as a window has, so that the game prepares what it draws as it does there.
    bool Context = false;
    /// The real-money offers shown and sold at no price, as the developer's setting developer.free_purchases does.
    bool FreePurchases = false;
    /// An emoji on the screen fails the run.
    bool NoEmoji = false;
};

/// "1280x720"; none unless both are whole numbers from 100 to 8192.
std::optional<Vector2Int> ParseSize(std::string_view text) {
    const size_t by = text.find('x');
    if (by == std::string_view::npos) return std::nullopt;
    const auto width = TryParse<int32_t>(text.substr(0, by));
    const auto height = TryParse<int32_t>(text.substr(by + 1));
    const auto fits = [](const std::optional<int32_t>& side) { return side && *side >= 100 && *side <= 8192; };
    if (!fits(width) || !fits(height)) return std::nullopt;
    return Vector2Int{*width, *height};
}

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (size_t index = 1; index < arguments.size(); ++index) {
        const std::string& option = arguments[index];
        if (option == "--data" && index + 1 < arguments.size()) {
            options.DataFolder = arguments[++index];
        } else if (option == "--seed" && index + 1 < arguments.size()) {
            const auto seed = TryParse<uint64_t>(arguments[++index]);
            if (!seed) return std::nullopt;
            options.Seed = *seed;
        } else if (option == "--size" && index + 1 < arguments.size()) {
            const auto size = ParseSize(arguments[++index]);
            if (!size) return std::nullopt;
            options.Size = *size;
        } else if (option == "--benchmark") {
            options.Benchmark = true;
        } else if (option == "--context") {
            options.Context = true;
        } else if (option == "--free-purchases") {
            options.FreePurchases = true;
        } else if (option == "--no-emoji") {
            options.NoEmoji = true;
        } else if (!option.starts_with("--") && !options.Script) {
            options.Script = option;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

/// A folder of its own in the system's temporary folder, removed again at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-play-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw IOException("No temporary folder could be made.");
        path = pattern;
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

/// Shows warnings and errors as they come, and counts the errors.
class ErrorWatch {
public:
    ErrorWatch() {
        previous = Diagnostics::SetSink([this](Diagnostics::Severity severity, std::string_view message) {
            static constexpr std::string_view Labels[] = {"info", "warning", "error"};
            PlayerLog::Write(Labels[static_cast<size_t>(severity)], message);
            if (severity == Diagnostics::Severity::Info) return;
            if (severity == Diagnostics::Severity::Error) ++errors;
            // The console has shown its own lines already.
            if (EngineLogCollector::IsConsoleReport(message)) return;
            fmt::print(stderr, "{}: {}\n", severity == Diagnostics::Severity::Error ? "error" : "warning", message);
        });
    }
    ErrorWatch(const ErrorWatch&) = delete;
    ~ErrorWatch() { Diagnostics::SetSink(previous); }
    int Errors() const { return errors; }

private:
    Diagnostics::Sink previous;
    std::atomic<int> errors = 0;
};

int Play(const Options& options, std::istream& script) {
    std::optional<TemporaryFolder> temporary;
    if (!options.DataFolder) temporary.emplace();
    const ErrorWatch errors;
    // Before the game's services are made, whose payment service it chooses.
    std::optional<Settings::Override> freePurchases;
    if (options.FreePurchases) freePurchases.emplace("developer.free_purchases", "true");
    const SteppedRun run(options.Seed);
    Device::SetDataFolder(options.DataFolder.value_or(temporary ? temporary->Path().string() : std::string()));
    // The first thing in the folder, before the player log: of two copies started together, the second then finds it
    // held and writes nothing there, and its server tells the player that another copy has it.
    FolderLock::ClaimForProcess(Device::DataFolder());
    // Warnings and errors are shown as they come; every line goes to the data folder's player log.
    EngineLogCollector::KeepPlayerLog(Device::DataFolder());
    FrameLoop::Reset(options.Seed);
    // After the reset, which brings back the default.
    Display::SetSize(options.Size);

    Player player(options.Seed);
    if (options.NoEmoji) player.ForbidEmoji();
    int exitCode = 0;
    int lineNumber = 0;
    try {
        if (options.Context) Gpu::EnsureContext();
        if (options.Benchmark) {
            StartGame(BenchmarkScene);
        } else {
            StartGame();
        }
        for (std::string line; std::getline(script, line);) {
            ++lineNumber;
            player.Run(line);
            if (errors.Errors() > 0) throw PlayFailure("An error was logged.");
        }
        if (options.NoEmoji) Player::CheckNoEmoji();
    } catch (const std::exception& error) {
        fmt::print(stderr, "line {}: {}\n{}", lineNumber, error.what(), Player::DescribeScreen());
        exitCode = 1;
    }
    Shutdown();
    if (exitCode == 0 && errors.Errors() > 0) {
        fmt::print(stderr, "An error was logged while the game ended.\n");
        exitCode = 1;
    }
    PlayerLog::Close();
    return exitCode;
}

int Run(const std::vector<std::string>& arguments) {
    const auto options = ParseOptions(arguments);
    if (!options) {
        fmt::print(stderr, "{}", Usage);
        return 2;
    }
    Device::SetCommandLine(arguments);
    if (!options->Script) return Play(*options, std::cin);
    std::ifstream file(*options->Script);
    if (!file) {
        fmt::print(stderr, "{} cannot be read.\n", *options->Script);
        return 1;
    }
    return Play(*options, file);
}

}  // namespace
}  // namespace Tarnwick

int main(int count, char** arguments) {
    try {
        return Tarnwick::Run({arguments, arguments + count});
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
