/*
 * Passes the engine layer's types to RegisterTypes in one call. Plain asset data such as AssetData
 * and AssetGroup stands in the list beside behaviours such as AssetGroupManager and
 * ReferencesHolder.
 */
#include "engine/Module.h"

#include "engine/assets/AssetGroups.h"
#include "engine/bridge/EngineBridge.h"
#include "engine/pooling/Pooling.h"
#include "engine/scenes/GameObjectFactory.h"
#include "engine/scenes/SceneHelpers.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RegisterEngine() {
    RegisterTypes<BaseBehaviour, EngineBridge, GameObjectFactory, ScreenshotManager, ScreenshotManagerEditor,
                  Engine::PoolObjectContainer, Engine::PoolObjectInfo, Engine::PoolEntryCollection, Engine::AssetData,
                  Engine::AssetGroup, Engine::AssetGroupPlatformSpecific, Engine::AssetGroupManager,
                  Engine::ReferencesHolder>();
}

}  // namespace Quorvel
