/*
 * Registers the managers together with the components and assets they work with, the pool's
 * settings asset and MadePlacement included.
 */
#include "data/assets/Module.h"

#include "data/assets/AssetManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "data/assets/PoolManager.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RegisterAssetManagers() {
    RegisterTypes<AssetManager, CatalogsManager, CatalogsConfig, PoolManager, Poolable,
                  PoolableSettingsScriptableObject, MadePlacement>();
}

}  // namespace Quorvel
