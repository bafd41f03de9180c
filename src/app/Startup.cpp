#include "app/Startup.h"

#include <fmt/core.h>

#include "app/Modules.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "runtime/Recycler.h"

namespace Tarnwick {
namespace {

constexpr std::string_view BootScene = "Boot";

}  // namespace

std::filesystem::path BakedContentFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "baked";
}

void StartGame() {
    StartGame(BootScene);
}

void StartGame(std::string_view firstScene) {
    // The tasks' memory is set aside before anything runs, so that no battle has to grow it.
    Recycler::ReserveForTasks();
    RegisterModules();
    Content::GetOptions().BakedFolder = BakedContentFolder();
    if (!Assets::LoadScene(firstScene, Assets::SceneLoad::Replace)) {
        throw ContentException(fmt::format("{} holds no template \"{}\".", Content::Root().string(), firstScene));
    }
}

}  // namespace Tarnwick
