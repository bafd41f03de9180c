#include "engine/Module.h"

#include "engine/bridge/EngineBridge.h"
#include "engine/scenes/GameObjectFactory.h"
#include "engine/scenes/SceneHelpers.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RegisterEngine() {
    RegisterTypes<BaseBehaviour, EngineBridge, GameObjectFactory, ScreenshotManager, ScreenshotManagerEditor>();
}

}  // namespace Quorvel
