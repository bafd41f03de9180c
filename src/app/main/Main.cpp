// tarnwick [--data DIR] [--settings FILE] [--screenshot FILE SECONDS] [--report] [--benchmark]
#include <fmt/core.h>

#include <algorithm>

#include "app/Startup.h"
#include "app/main/StateReport.h"
#include "engine/diagnostics/EngineLogCollector.h"
#include "platform/device/Device.h"
#include "platform/device/PlayerLog.h"
#include "platform/render/gpu/Frame.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "platform/window/MainLoop.h"
#include "runtime/Diagnostics.h"
#include "runtime/FolderLock.h"
#include "runtime/Format.h"
#include "runtime/Settings.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

/// Saves one picture of the game so many seconds after the start, and quits.
class TimedScreenshot final : public Behaviour {
public:
    static void Describe(TypeBuilder<TimedScreenshot> type) { type.Base<Behaviour>(); }

    std::string File;
    float Seconds = 0;

private:
    void OnUpdate() override {
        if (FrameTime::UnscaledNow() < Seconds) return;
        const Vector2Int size = Display::GetSize();
        Gpu::SaveScreenshot(File, {size.x, size.y});
        FrameLoop::RequestQuit();
        SetEnabled(false);
    }
};

struct Options {
    std::optional<std::string> DataFolder;
    std::optional<std::string> ScreenshotFile;
    float ScreenshotSeconds = 0;
    bool Report = false;
    /// The benchmark scene in place of the game.
    bool Benchmark = false;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (size_t index = 1; index < arguments.size(); ++index) {
        const std::string& option = arguments[index];
        if (option == "--data" && index + 1 < arguments.size()) {
            options.DataFolder = arguments[++index];
        } else if (option == "--screenshot" && index + 2 < arguments.size()) {
            options.ScreenshotFile = arguments[++index];
            const auto seconds = TryParse<float>(arguments[++index]);
            if (!seconds) return std::nullopt;
            options.ScreenshotSeconds = *seconds;
        } else if (option == "--report") {
            options.Report = true;
        } else if (option == "--settings" && index + 1 < arguments.size()) {
            // Another settings file, with the settings.local.yaml beside it, as a test gives a developer's own.
            Settings::Load(arguments[++index]);
        } else if (option == "--benchmark") {
            options.Benchmark = true;
        } else if (option.size() > 1 && option.starts_with('-') && !option.starts_with("--")) {
            // A switch of the test lab, such as "-testlab 2", which reads the command line itself.
            if (index + 1 < arguments.size() && !arguments[index + 1].starts_with('-')) ++index;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

Options startOptions;

void Start() {
    if (startOptions.Benchmark) {
        StartGame(BenchmarkScene);
    } else {
        StartGame();
    }
    RegisterTypes<TimedScreenshot, StateReport>();
    if (startOptions.Report) SceneObject::Create("StateReport")->AddComponent<StateReport>();
    if (startOptions.ScreenshotFile) {
        const auto shooter = SceneObject::Create("Screenshot")->AddComponent<TimedScreenshot>();
        shooter->File = *startOptions.ScreenshotFile;
        shooter->Seconds = startOptions.ScreenshotSeconds;
    }
}

int Run(const std::vector<std::string>& arguments) {
    const auto options = ParseOptions(arguments);
    if (!options) {
        fmt::print(
            stderr,
            "Usage: tarnwick [--data DIR] [--settings FILE] [--screenshot FILE SECONDS] [--report] [--benchmark] "
            "[-testlab SCENARIO]\n");
        return 2;
    }
    startOptions = *options;
    Device::SetCommandLine(arguments);
    Device::SetDataFolder(options->DataFolder.value_or(Device::PlayerDataFolder()));
    // The first thing in the folder, before the player log: of two copies started together, the second then finds it
    // held and writes nothing there, and its server tells the player that another copy has it.
    FolderLock::ClaimForProcess(Device::DataFolder());
    // The terminal shows warnings and errors; the player log keeps every line.
    EngineLogCollector::KeepPlayerLog(Device::DataFolder());
    const Diagnostics::Sink previous = Diagnostics::SetSink([](Diagnostics::Severity severity, std::string_view text) {
        static constexpr std::string_view Labels[] = {"info", "warning", "error"};
        const std::string_view label = Labels[static_cast<size_t>(severity)];
        if (severity != Diagnostics::Severity::Info && !EngineLogCollector::IsConsoleReport(text))
            fmt::print(stderr, "[{}] {}\n", label, text);
        PlayerLog::Write(label, text);
    });
    const int code = RunInWindow(std::string(Device::AppName), Start);
    Diagnostics::SetSink(previous);
    PlayerLog::Close();
    return code;
}

}  // namespace
}  // namespace Tarnwick

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The desktop's message bus library keeps a buffer for the whole run and never frees it, with or without our help.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
#endif

int main(int count, char** arguments) {
    try {
        return Tarnwick::Run({arguments, arguments + count});
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
