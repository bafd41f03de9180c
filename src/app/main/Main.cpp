// tarnwick [--data DIR]
#include <fmt/core.h>

#include <algorithm>

#include "app/Modules.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/device/Device.h"
#include "platform/window/MainLoop.h"

namespace Tarnwick {
namespace {

constexpr std::string_view BootScene = "Boot";

void Start() {
    RegisterModules();
    Content::GetOptions().BakedFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "baked";
    if (!Assets::LoadScene(BootScene, Assets::SceneLoad::Replace)) {
        throw ContentException(fmt::format("{} holds no template \"{}\".", Content::Root().string(), BootScene));
    }
}

int Run(const std::vector<std::string>& arguments) {
    const auto option = std::ranges::find(arguments, "--data");
    if (option != arguments.end() && option + 1 == arguments.end()) {
        fmt::print(stderr, "Usage: tarnwick [--data DIR]\n");
        return 2;
    }
    Device::SetCommandLine(arguments);
    Device::SetDataFolder(option == arguments.end() ? Device::PlayerDataFolder() : option[1]);
    return RunInWindow(std::string(Device::AppName), Start);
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
